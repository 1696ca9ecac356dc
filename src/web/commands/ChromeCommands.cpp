/*
 * Carries out the page commands that change what surrounds the page. A handler reads its
 * parameters from the message and passes them on by one or more of four routes: the host's screen
 * delegate, the shared ChromeFlags, a notification, or the host's CommandState. Delegate, flags
 * and window are looked up at each call and may be null, in which case the part that needs them is
 * skipped. The navigation bar commands depend on one another: navbarColor leaves its colour text
 * in the CommandState, and navbarAlpha builds the next colour from it.
 */
#include "web/commands/ChromeCommands.h"

#include "base/Colour.h"
#include "base/Notifications.h"
#include "base/Settings.h"
#include "base/Strings.h"
#include "ui/PhoneWindow.h"
#include "ui/StatusBar.h"
#include "web/ChromeFlags.h"
#include "web/PWKWebView.h"
#include "web/bridge/JsonText.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"
#include "web/commands/CommandState.h"

namespace commands {

namespace {

// Absent text becomes empty, so receivers cannot tell a missing parameter from an empty one.
QString textOf(const CommandMessage& message, const char* key) {
    return message.text(QString::fromLatin1(key)).value_or(QString());
}

/// Absent `forever` means lasting for the two colour commands.
bool lastingUnlessSaid(const CommandMessage& message) {
    // A message without the key gives true; only a key that is there and reads as false makes the
    // change passing.
    return !message.has(QStringLiteral("forever")) || message.flag(QStringLiteral("forever"));
}

/// Shared by the tab bar and the navigation bar: no `show` toggles, else hide or show, and
/// `foreve` (pages send it without the r) keeps the choice for every later page.
template <typename Toggle, typename Set, typename Keep>
void showOrHideBar(const CommandMessage& message, Toggle toggle, Set set, Keep keep) {
    // The toggle returns before `foreve` is looked at, so a toggled state is never kept for later
    // pages.
    if (!message.has(QStringLiteral("show"))) {
        toggle();
        return;
    }
    // The two callbacks take opposite senses: `show` 1 calls set(false), meaning not hidden, but
    // keep(flags, true), meaning shown. Swapping them would make later pages do the reverse of
    // this one.
    const bool show = message.integer(QStringLiteral("show")) != 0;
    set(!show);
    if (message.flag(QStringLiteral("foreve")))
        if (ChromeFlags* flags = ChromeFlags::current()) keep(*flags, show);
}

QString varToText(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

} // namespace

void controlBottomTabLayout(CommandHost& host, const CommandMessage& message) {
    PWKJSDelegate* screen = host.jsDelegate();
    // Without a screen the whole command ends here, so the lasting flag is not written either.
    if (!screen) return;
    showOrHideBar(
        message, [screen] { screen->jsHiddenTabbarNonParametric(); },
        [screen](bool hidden) { screen->jsHiddenTabbar(hidden); },
        [](ChromeFlags& flags, bool show) { flags.setShowTabBarFlag(show); });
}

void controllNavigateLayout(CommandHost& host, const CommandMessage& message) {
    PWKJSDelegate* screen = host.jsDelegate();
    if (!screen) return;
    showOrHideBar(
        message, [screen] { screen->jsHiddenNavBarNonParametric(); },
        [screen](bool hidden) { screen->jsHiddenNavBar(hidden); },
        [](ChromeFlags& flags, bool show) { flags.setShowNavBarFlag(show); });
}

void controlLeftMenuLayout(CommandHost& host, const CommandMessage& message) {
    if (PWKJSDelegate* screen = host.jsDelegate())
        screen->jsShowLeftView(message.integer(QStringLiteral("show")) != 0);
}

void setScreenOrientation(CommandHost&, const CommandMessage& message) {
    ChromeFlags* flags = ChromeFlags::current();
    if (!flags) return;
    // The orientation is stored twice, as the text the page sent and as a number, and both come
    // from the same parameter.
    flags->setForeverOrientationCode(textOf(message, "orientation"));
    flags->setScreenOrientation(int(message.integer(QStringLiteral("orientation"))));
}

void ctrlNavLeftBtnFun(CommandHost& host, const CommandMessage& message) {
    if (PWKJSDelegate* screen = host.jsDelegate())
        screen->jsCtrlNavLeftBtnFun(textOf(message, "funcNum"), textOf(message, "buttonImage"),
                                    message.flag(QStringLiteral("forever")));
}

void ctrlNavRightBtnFun(CommandHost& host, const CommandMessage& message) {
    if (PWKJSDelegate* screen = host.jsDelegate())
        screen->jsCtrlNavRightBtnFun(textOf(message, "funcNum"), textOf(message, "buttonImage"),
                                     message.flag(QStringLiteral("forever")));
}

void setStatusBarHidden(CommandHost&, const CommandMessage& message) {
    // Pages mean "hidden: true" as "show it".
    const bool hidden = !message.flag(QStringLiteral("hidden"));
    // With ChromeFlags present the bar is not touched here; the window's status bar is set
    // directly only when there are no flags. A page sending `hidden` true ends up with false in
    // either place, so the bar shows.
    if (ChromeFlags* flags = ChromeFlags::current()) {
        if (message.flag(QStringLiteral("forever"))) flags->setStatusBarHiddenForever(hidden);
        flags->setStatusBarHiddenNow(hidden);
    } else if (auto* window = ui::PhoneWindow::current()) {
        window->statusBar()->setBarHidden(hidden);
    }
    // Sent on both routes, and also when there are neither flags nor a window.
    Q_EMIT NotificationCenter::instance().statusBarHidden(hidden);
}

void tabbarColor(CommandHost& host, const CommandMessage& message) {
    PWKJSDelegate* screen = host.jsDelegate();
    // Stays null without a screen or without a tab bar, and both branches below allow for that.
    const TabBarHost* tabs = screen ? screen->tabBarController() : nullptr;
    TabBarColourChange change;
    change.color = message.text(QStringLiteral("color"));
    change.forever = lastingUnlessSaid(message);
    const QString type = settings::text(QStringLiteral("tabBackgroundType"));
    // The setting decides where the alpha comes from: "1" takes the tab bar's own alpha, "0" the
    // alpha of its background colour. Any other value sends no notification at all.
    if (type == QLatin1String("1")) {
        const double alpha = tabs ? tabs->tabAlpha() : 0;
        // An alpha of 0 counts as not set, and a missing tab bar is treated the same way, so both
        // use the stored `TabbarAlpha`.
        change.alpha = alpha == 0 ? settings::text(QStringLiteral("TabbarAlpha"))
                                  : strings::formatFixed(alpha);
    } else if (type == QLatin1String("0")) {
        // Without a tab bar there is no colour to read the alpha from.
        if (tabs) change.alpha = QString::number(tabs->tabBarBackground().alphaF());
    } else {
        return;
    }
    Q_EMIT NotificationCenter::instance().tabbarcolor(change);
}

void tabbarAlpha(CommandHost&, const CommandMessage& message) {
    // Travels by the same notification as the colour, with only alpha and `forever` filled in.
    // `forever` is read directly here, without the lasting default that the colour commands apply.
    TabBarColourChange change;
    change.alpha = message.text(QStringLiteral("alpha"));
    change.forever = message.flag(QStringLiteral("forever"));
    Q_EMIT NotificationCenter::instance().tabbarcolor(change);
}

void navbarColor(CommandHost& host, const CommandMessage& message) {
    const QString text = textOf(message, "color");
    const std::optional<QColor> colour =
        colour::colorWithHexString(text, host.navigationBarAlpha());
    // Text that gives no colour changes nothing: the remembered colour and the bar both stay as
    // they were.
    if (!colour) return;
    // Kept even when there is no screen, because navbarAlpha needs the text rather than the
    // finished colour to apply another alpha.
    host.commandState().navbarColorString = text;
    if (PWKJSDelegate* screen = host.jsDelegate())
        screen->jsChangeNabbarColor(*colour, lastingUnlessSaid(message));
}

void navbarAlpha(CommandHost& host, const CommandMessage& message) {
    CommandState& state = host.commandState();
    // Before any page has coloured the bar, the configured colour serves as the base. It is
    // written into the state, so later calls start from it too.
    if (state.navbarColorString.isEmpty())
        state.navbarColorString = settings::text(QStringLiteral("NavBarBgColor"));
    const double alpha = message.number(QStringLiteral("alpha"));
    const std::optional<QColor> colour = colour::colorWithHexString(state.navbarColorString, alpha);
    // Leaving here also keeps changeNavBarColor and the host's alpha unchanged.
    if (!colour) return;
    if (PWKJSDelegate* screen = host.jsDelegate()) screen->jsChangeNavbarAlpha(*colour, alpha);
    // Pages send `foreve`, without the r.
    state.changeNavBarColor = !message.flag(QStringLiteral("foreve"));
    // Only a lasting change reaches the host's alpha, which navbarColor asks for when it builds a
    // colour. A passing alpha of 0.5 therefore recolours the bar once and leaves the host's value
    // alone.
    if (!state.changeNavBarColor) host.setNavigationBarAlpha(alpha);
}

void navbarTitle(CommandHost& host, const CommandMessage& message) {
    const QString text = textOf(message, "color");
    // Stays unset when the page sends no colour or an unreadable one; the title is passed on all
    // the same.
    std::optional<QColor> colour;
    if (!text.isEmpty()) colour = colour::colorWithHexString(text, 1.0);
    if (PWKJSDelegate* screen = host.jsDelegate())
        screen->jsChangeNavbarString(textOf(message, "title"), colour);
}

void downRefresh(CommandHost& host, const CommandMessage& message) {
    CommandState& state = host.commandState();
    const bool open = message.flag(QStringLiteral("open"));
    host.setCanRefresh(open);
    // changeRefresh is the reverse of `forever`. With `open` true and no lasting wish, the host
    // refreshes from now on but refState keeps its former value; with `forever` it takes over
    // `open`.
    state.changeRefresh = !message.flag(QStringLiteral("forever"));
    if (!state.changeRefresh) state.refState = open;
}

void changeTabbar(CommandHost& host, const CommandMessage& message) {
    PWKJSDelegate* screen = host.jsDelegate();
    if (!screen) return;
    // Text is read as JSON; a page that sends an object is taken at its word.
    QVariantMap content;
    if (const auto object = message.object(QStringLiteral("content"))) {
        content = *object;
    } else if (const auto text = message.text(QStringLiteral("content"))) {
        // Text that is not a JSON object gives an empty map, and the screen is then still called,
        // with empty texts.
        content = json_text::dictionaryWithJsonString(*text).value_or(QVariantMap());
    }
    // Wrapping the inner map as a message lets the same readers serve the nested keys.
    const CommandMessage keys(content);
    TabButtonChange change;
    // The title is converted from the raw value, so a number 5 arrives as "5".
    change.title = varToText(content.value(QStringLiteral("title")));
    change.fontSize = textOf(keys, "fontSize");
    change.colorDefault = textOf(keys, "colorDefault");
    change.colorSelect = textOf(keys, "colorSelect");
    change.num = int(keys.integer(QStringLiteral("itemId")));
    change.imageDefault = textOf(keys, "imageDefault");
    change.imageSelect = textOf(keys, "imageSelect");
    change.url = textOf(keys, "url");
    change.function = textOf(keys, "function");
    change.refreshMode = textOf(keys, "clickEvent");
    change.navTitle = textOf(keys, "name");
    change.selectId = int(keys.integer(QStringLiteral("selectId")));
    change.style = textOf(keys, "style");
    screen->jsChangeTabbarBtnTitle(change);
}

void tabbarForeverHidden(CommandHost& host, const CommandMessage&) {
    // The root's flag is what every later page applies; without it the bar came back.
    if (ChromeFlags* flags = ChromeFlags::current()) flags->setShowTabBarFlag(false);
    if (PWKJSDelegate* screen = host.jsDelegate()) screen->jscontrolTabbarForeverHidden();
}

void navbarForeverHidden(CommandHost& host, const CommandMessage&) {
    // Written before the screen is asked for, so the choice holds for later pages even when there
    // is no screen now.
    if (ChromeFlags* flags = ChromeFlags::current()) flags->setShowNavBarFlag(false);
    if (PWKJSDelegate* screen = host.jsDelegate()) screen->jscontrolNavbarForeverHidden();
}

void slideHideTab(CommandHost& host, const CommandMessage& message) {
    if (PWKJSDelegate* screen = host.jsDelegate())
        screen->jsSlideHideTab(message.flag(QStringLiteral("open")));
}

void slideHideNav(CommandHost& host, const CommandMessage& message) {
    if (PWKJSDelegate* screen = host.jsDelegate())
        screen->jsSlideHideNav(message.flag(QStringLiteral("open")));
}

void controlSlide(CommandHost&, const CommandMessage& message) {
    if (ChromeFlags* flags = ChromeFlags::current())
        flags->setSwipeMode(int(message.integer(QStringLiteral("funt"))));
}

void statusBarTextColor(CommandHost&, const CommandMessage& message) {
    auto* window = ui::PhoneWindow::current();
    if (!window) return;
    // Only the exact text "0" gives the light style; everything else, an absent `style` included,
    // gives the dark one.
    window->statusBar()->setStyle(textOf(message, "style") == QLatin1String("0")
                                      ? ui::StatusBar::Style::Light
                                      : ui::StatusBar::Style::Dark);
}

} // namespace commands
