/*
 * Finds the preference entry for a page's address and applies it to the chrome: pull to refresh,
 * tab bar, navigation bar and, on address changes, orientation. atNavigationStart takes the first
 * matching entry and resetLastPage the last; both keep it in the container's preloadDic and reach
 * the bars through the container's jsDelegate. When no entry matches, restore brings back the look
 * that ChromeFlags and the command state hold. Both paths end with a navigation colour that is
 * still pending, read from the command state that the entry may just have changed.
 */
#include "web/PagePreferences.h"

#include "base/Colour.h"
#include "base/Notifications.h"
#include "base/Settings.h"
#include "base/Strings.h"
#include "ui/PhoneWindow.h"
#include "web/ChromeFlags.h"
#include "web/PWKWebView.h"

#include <QRegularExpression>

namespace {

// A missing key reads as empty text, and a number as its digits, so an entry may hold 1 or "1" for
// the same switch.
QString entryText(const QVariantMap& entry, const char* key) {
    return entry.value(QLatin1String(key)).toString();
}

/// The navigation-bar keys of an entry: line colour, then bar colour. A colour that does
/// not convert is skipped; the other keys still apply.
void applyBarColours(PWKWebView& container, PagePreferences& state, const QVariantMap& entry) {
    PWKJSDelegate* screen = container.jsDelegate();
    const QString line = entryText(entry, "before_Navbar_LineColor");
    if (colour::colorWithHexString(line, container.navAlpha)) {
        // Kept even when no screen is there to show it.
        state.beforeNavlineColor = line;
        if (screen) screen->jsChangeBeforeLineNavcolor(line, container.navAlpha);
    }
    const QString bar = entryText(entry, "NavbarColor");
    if (const auto colour = colour::colorWithHexString(bar, container.navAlpha)) {
        // reapplyPendingNavColour reads this text later, so the entry's colour replaces an earlier
        // one there too.
        container.commandState().navbarColorString = bar;
        if (screen) screen->jsChangeNabbarColor(*colour, false);
    }
}

} // namespace

// Tests each entry's "Url" as a regular expression against the address. Pick::First stops at the
// first hit; Pick::Last runs through the list, each hit replacing the one before. The result is
// empty when nothing matches.
std::optional<QVariantMap> PagePreferences::match(const QVariantList& entries,
                                                  const QString& address, Pick pick) {
    std::optional<QVariantMap> found;
    for (const QVariant& item : entries) {
        const QVariantMap entry = item.toMap();
        if (!entry.contains(QStringLiteral("Url"))) continue;
        QString pattern = entryText(entry, "Url");
        // A question mark in an entry stands for itself, as in a query. Left alone, "list?id=.*"
        // would make the "t" optional and miss "list?id=7"; escaped, it matches.
        pattern.replace(QLatin1Char('?'), QStringLiteral("\\?"));
        pattern.remove(QLatin1Char(' '));
        // The pattern has to cover the whole address, so an entry meant for everything under a
        // path needs its own ".*" at the end.
        const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
        // An entry whose pattern does not compile is passed over, and the rest of the list still
        // counts.
        if (!expression.isValid() || !expression.match(address).hasMatch()) continue;
        found = entry;
        if (pick == Pick::First) break;
    }
    return found;
}

// Applies the entry's tab bar keys, if the bottom menu is on at all. `colourFirst` sets the order:
// true sends the colour before the bar is shown, false shows the bar first. A "TabBarShow" other
// than "0" or "1" changes nothing, not even the colour.
void PagePreferences::applyTabBar(PWKWebView& container, const QVariantMap& entry,
                                  bool colourFirst) {
    if (!settings::isOn(QStringLiteral("is_bottom_menu"))) return;
    PWKJSDelegate* screen = container.jsDelegate();
    const QString show = entryText(entry, "TabBarShow");
    if (show == QLatin1String("0")) {
        if (screen) screen->jsHiddenTabbar(true);
        return;
    }
    if (show != QLatin1String("1")) return;
    if (!colourFirst && screen) screen->jsHiddenTabbar(false);
    // An entry that shows the bar without a colour leaves its colour alone.
    if (entry.contains(QStringLiteral("TabbarColor"))) {
        tabbarColorString = entryText(entry, "TabbarColor");
        const TabBarHost* tabs = screen ? screen->tabBarController() : nullptr;
        TabBarColourChange change;
        change.color = tabbarColorString;
        // The notification carries the alpha as text: the tab bar's present one, or 0 when the
        // host is outside the tabs.
        change.alpha = strings::formatFixed(tabs ? tabs->tabAlpha() : 0);
        change.forever = false;
        // Goes out as a notification, so it is sent even when the container has no screen
        // delegate.
        Q_EMIT NotificationCenter::instance().tabbarcolor(change);
    }
    if (colourFirst && screen) screen->jsHiddenTabbar(false);
}

void PagePreferences::atNavigationStart(PWKWebView& container, const QString& address) {
    const ChromeFlags* flags = ChromeFlags::current();
    // No flags or no list leads to the same path as no match: the chrome is restored.
    // resetLastPage differs here and leaves everything as it is.
    const std::optional<QVariantList> entries = flags ? flags->preloadEntries() : std::nullopt;
    container.preloadDic = entries ? match(*entries, address, Pick::First) : std::nullopt;
    if (const std::optional<QVariantMap>& entry = container.preloadDic) {
        container.setCanRefresh(setting::isOn(entry->value(QStringLiteral("Refresh"))));
        // Marks that a page has set the pull switch, so that restore knows to put the container's
        // own value, refState, back.
        container.commandState().changeRefresh = true;
        applyTabBar(container, *entry, false);
        if (settings::isOn(QStringLiteral("is_nav_menu"))) {
            PWKJSDelegate* screen = container.jsDelegate();
            const QString show = entryText(*entry, "NavBarShow");
            if (show == QLatin1String("1")) {
                if (screen) screen->jsHiddenNavBar(false);
                applyBarColours(container, *this, *entry);
            } else if (show == QLatin1String("0") && screen) {
                // A hidden bar gets no colours; the entry's colour keys count only with
                // "NavBarShow" at "1".
                screen->jsHiddenNavBar(true);
            }
        }
    } else {
        restore(container, false);
    }
    if (settings::isOn(QStringLiteral("is_bottom_menu"))) reapplyPendingNavColour(container);
}

void PagePreferences::resetLastPage(PWKWebView& container, const QString& address) {
    const ChromeFlags* flags = ChromeFlags::current();
    const std::optional<QVariantList> entries = flags ? flags->preloadEntries() : std::nullopt;
    // Without preferences nothing is applied and nothing restored on address changes.
    if (!entries || entries->isEmpty()) return;
    container.preloadDic = match(*entries, address, Pick::Last);
    if (const std::optional<QVariantMap>& entry = container.preloadDic) {
        container.setCanRefresh(setting::isOn(entry->value(QStringLiteral("Refresh"))));
        container.commandState().changeRefresh = true;
        if (settings::isOn(QStringLiteral("is_nav_menu"))) {
            PWKJSDelegate* screen = container.jsDelegate();
            const QString show = entryText(*entry, "NavBarShow");
            if (show == QLatin1String("1")) {
                // Colours go first here, so the bar already has them when it is shown;
                // atNavigationStart does it the other way round.
                applyBarColours(container, *this, *entry);
                if (screen) screen->jsHiddenNavBar(false);
            } else if (show == QLatin1String("0") && screen) {
                screen->jsHiddenNavBar(true);
            }
        }
        applyTabBar(container, *entry, true);
        const QString orientation = entryText(*entry, "ControlOrientation");
        // An entry without an orientation leaves the present one alone.
        if (!orientation.isEmpty())
            if (ChromeFlags* root = ChromeFlags::current())
                root->setScreenOrientation(int(setting::integer(orientation)));
    } else {
        restore(container, true);
    }
    reapplyPendingNavColour(container);
}

// Undoes what an earlier page's entry did to the chrome. `addressChange` adds the orientation and
// is passed on to the tab bar; at a navigation's start the orientation is not touched.
void PagePreferences::restore(PWKWebView& container, bool addressChange) {
    ChromeFlags* flags = ChromeFlags::current();
    if (addressChange && flags) {
        const auto* window = ui::PhoneWindow::current();
        // A lasting orientation wins over everything. Without one, code 0 is set only when the
        // window is not in portrait already, which spares a needless request.
        if (const std::optional<QString> forever = flags->foreverOrientationCode()) {
            flags->setScreenOrientation(int(setting::integer(*forever)));
        } else if (window && window->interfaceOrientation() != ui::InterfaceOrientation::Portrait) {
            flags->setScreenOrientation(0);
        }
    }
    commands::CommandState& state = container.commandState();
    // If no page has changed the pull switch, refState is not applied and the container keeps its
    // present setting.
    if (state.changeRefresh) container.setCanRefresh(state.refState);
    PWKJSDelegate* screen = container.jsDelegate();
    // The pull switch and the orientation do not need the screen and are already done; the bars
    // below do.
    if (!screen) return;
    // The flag says whether the bar shows, the call whether it hides, hence the negation.
    if (settings::isOn(QStringLiteral("is_nav_menu")) && flags)
        screen->jsHiddenNavBar(!flags->showNavBarFlag());
    if (settings::isOn(QStringLiteral("is_bottom_menu")) && flags)
        screen->jsHiddenTabbar(!flags->showTabBarFlag());
    if (TabBarHost* tabs = screen->tabBarController()) tabs->restoreTabBarLook(addressChange);
}

// Hands the host the stored navigation colour again with the container's current alpha, but only
// while the command state marks a colour change. It has to run after the entry is applied, since
// that may replace the stored colour. Text that does not convert to a colour leaves the bar as it
// is.
void PagePreferences::reapplyPendingNavColour(PWKWebView& container) {
    const commands::CommandState& state = container.commandState();
    if (!state.changeNavBarColor) return;
    const auto colour = colour::colorWithHexString(state.navbarColorString, container.navAlpha);
    if (!colour) return;
    if (PWKJSDelegate* screen = container.jsDelegate())
        screen->jsChangeNavbarAlpha(*colour, container.navAlpha);
}
