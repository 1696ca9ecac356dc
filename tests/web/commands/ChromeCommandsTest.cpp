/*
 * Sends chrome commands, such as those for bars, colours, orientation and pull to refresh, through
 * the real dispatcher and checks where their effects land. A command can reach the screen
 * delegate, the app-wide ChromeFlags, the host's own state or the NotificationCenter, and the
 * fixture records all four. Many tests contrast a change for the current page with one that is
 * kept for later pages. The fixture must install its flags before a command is sent and take them
 * away again afterwards, because ChromeFlags::current is shared by the whole process.
 */
#include "CommandFixtures.h"
#include "base/Notifications.h"
#include "web/ChromeFlags.h"
#include "web/PWKWebView.h"
#include "web/commands/CommandDispatcher.h"

#include <gtest/gtest.h>

using namespace commands;
using commands_testing::CommandApp;
using commands_testing::FakeHost;
using commands_testing::pageMessage;

namespace {

/// Writes down every chrome change the container asks of its screen.
class RecordingScreen : public PWKJSDelegate {
public:
    // One text per call, in order. Booleans are written as 1 or 0, so jsHiddenTabbar(true) becomes
    // "tab 1", which means hidden.
    QStringList calls;
    // Overwritten by each colour, alpha and title call. A title sent without a usable colour sets
    // it back to empty.
    std::optional<QColor> lastColour;
    std::optional<TabButtonChange> tabButton;
    // Not owned. It stays null until a test points it at its own TabBarHost, which must then
    // outlive the commands sent.
    TabBarHost* tabs = nullptr;

    void jsHiddenTabbar(bool hidden) override { calls << QStringLiteral("tab %1").arg(hidden); }
    void jsHiddenTabbarNonParametric() override { calls << QStringLiteral("tab toggle"); }
    void jsHiddenNavBar(bool hidden) override { calls << QStringLiteral("nav %1").arg(hidden); }
    void jsHiddenNavBarNonParametric() override { calls << QStringLiteral("nav toggle"); }
    void jsShowLeftView(bool show) override { calls << QStringLiteral("left %1").arg(show); }
    void jsCtrlNavRightBtnFun(const QString& code, const QString& image, bool forever) override {
        calls << QStringLiteral("right %1 %2 %3").arg(code, image).arg(forever);
    }
    void jsChangeNabbarColor(const QColor& colour, bool forever) override {
        lastColour = colour;
        calls << QStringLiteral("navColour %1").arg(forever);
    }
    void jsChangeNavbarAlpha(const QColor& colour, double alpha) override {
        lastColour = colour;
        calls << QStringLiteral("navAlpha %1").arg(alpha);
    }
    void jsChangeNavbarString(const QString& title, const std::optional<QColor>& colour) override {
        lastColour = colour;
        calls << QStringLiteral("title %1").arg(title);
    }
    void jscontrolTabbarForeverHidden() override { calls << QStringLiteral("tab forever"); }
    void jsChangeTabbarBtnTitle(const TabButtonChange& change) override { tabButton = change; }
    TabBarHost* tabBarController() const override { return tabs; }
};

// Keeps flags in memory. The optionals tell "never set" apart from "set to the default": the
// getters fall back to shown bars and a visible status bar, while tests look at the fields
// directly to see whether a setter ran.
class RecordingFlags : public ChromeFlags {
public:
    std::optional<bool> showTabBar;
    std::optional<bool> showNavBar;
    bool hiddenNow = false;
    std::optional<bool> hiddenForever;
    std::optional<QString> orientation;
    QList<int> orientations;
    int swipe = 0;

    bool showNavBarFlag() const override { return showNavBar.value_or(true); }
    bool showTabBarFlag() const override { return showTabBar.value_or(true); }
    bool statusBarHiddenForever() const override { return hiddenForever.value_or(false); }
    bool statusBarHiddenNow() const override { return hiddenNow; }
    void setStatusBarHiddenNow(bool hidden) override { hiddenNow = hidden; }
    std::optional<QString> foreverOrientationCode() const override { return orientation; }
    void setScreenOrientation(int code) override { orientations << code; }
    // Answers at once, inside the call, and always with success.
    void hiddenLunchImageWithResult(std::function<void(bool)> done) override { done(true); }
    int swipeMode() const override { return swipe; }
    void setShowNavBarFlag(bool show) override { showNavBar = show; }
    void setShowTabBarFlag(bool show) override { showTabBar = show; }
    void setStatusBarHiddenForever(bool hidden) override { hiddenForever = hidden; }
    void setForeverOrientationCode(const QString& code) override { orientation = code; }
    void setSwipeMode(int mode) override { swipe = mode; }
};

/// A container whose screen records, with the bar alpha and pull switch of its own.
class ChromeHost : public FakeHost {
public:
    RecordingScreen screen;
    double alpha = 1;
    std::optional<bool> canRefresh;

    // The accessor is const but must hand out a delegate that can be changed, so the member's
    // constness is cast away.
    PWKJSDelegate* jsDelegate() const override { return const_cast<RecordingScreen*>(&screen); }
    double navigationBarAlpha() const override { return alpha; }
    void setNavigationBarAlpha(double value) override { alpha = value; }
    void setCanRefresh(bool on) override { canRefresh = on; }
};

// Tab bar with a settable alpha and background; the remaining methods give fixed answers or do
// nothing.
class FixedTabs : public TabBarHost {
public:
    double alpha = 0;
    // An alpha of 128 out of 255 is about 0.502, which differs from the 0.5 a test gives tabAlpha,
    // so the result shows which of the two was used.
    QColor background = QColor(0, 0, 0, 128);
    double tabAlpha() const override { return alpha; }
    QColor tabBarBackground() const override { return background; }
    bool isTabBarHidden() const override { return false; }
    void tabBarHidden(bool) override {}
    int tabCount() const override { return 2; }
    void selectedIndex(int) override {}
    void jsChangeTabbarWithIndex(int, const QString&) override {}
    void restyleTabButton(const TabButtonChange&) override {}
    void restoreTabBarLook(bool) override {}
};

class ChromeCommands : public testing::Test {
protected:
    void SetUp() override {
        // Turns on the settings the commands depend on. NavBarBgColor is the base colour that
        // navbarAlpha is expected to use as long as no page has set another one.
        app.writeSettings({{"JSControlTabBar", "1"},
                           {"JSControlNavBar", "1"},
                           {"is_nav_menu", "1"},
                           {"is_bottom_menu", "1"},
                           {"jsControlRefresh", "1"},
                           {"JSControlOrientation", "1"},
                           {"NavBarBgColor", "102030"},
                           {"Tabbar", QVariantList{QVariantMap(), QVariantMap()}}});
        ChromeFlags::setCurrent(&flags);
        // The notification centre outlives each test. With receiver as the context object, the
        // connections end when the fixture is destroyed and the lambdas are not called on a dead
        // fixture.
        QObject::connect(&NotificationCenter::instance(), &NotificationCenter::tabbarcolor,
                         &receiver, [this](const TabBarColourChange& c) { tabSignals << c; });
        QObject::connect(&NotificationCenter::instance(), &NotificationCenter::statusBarHidden,
                         &receiver, [this](bool hidden) { statusSignals << hidden; });
    }
    // The flags are a member of the fixture, so the global pointer must be cleared before they are
    // destroyed.
    void TearDown() override { ChromeFlags::setCurrent(nullptr); }

    // Takes the same route as a message from the page handler. The tests check results straight
    // after this call, without waiting for the event loop.
    void send(const QString& name, QVariantMap keys = {}) {
        dispatch(host, QStringLiteral("local_tarvix_obj"), pageMessage(name, std::move(keys)));
    }

    // Members are built in order of declaration, so the app exists before the host and is
    // destroyed after it.
    CommandApp app;
    ChromeHost host;
    RecordingFlags flags;
    QObject receiver;
    QList<TabBarColourChange> tabSignals;
    QList<bool> statusSignals;
};

TEST_F(ChromeCommands, ShowingAndHidingBarsKeepsTheChoiceOnlyWithForeve) {
    struct Case {
        const char* command;
        QVariantMap keys;
        const char* call;
        // The value expected in the lasting flag; nullopt means the command must leave it
        // untouched.
        std::optional<bool> kept;
    };
    // The page says "show" while the delegate is told "hidden", so show "0" gives "tab 1". The
    // lasting flag keeps the page's sense: show 0 with foreve stores false. The key "forever" has
    // no such effect on these two commands, as the third row shows, and a missing "show" toggles
    // the bar.
    const QList<Case> cases = {
        {"controlBottomTabLayout", {}, "tab toggle", std::nullopt},
        {"controlBottomTabLayout", {{"show", "0"}}, "tab 1", std::nullopt},
        {"controlBottomTabLayout", {{"show", 1}, {"forever", 1}}, "tab 0", std::nullopt},
        {"controlBottomTabLayout", {{"show", 0}, {"foreve", true}}, "tab 1", false},
        {"controllNavigateLayout", {}, "nav toggle", std::nullopt},
        {"controllNavigateLayout", {{"show", "1"}, {"foreve", "1"}}, "nav 0", true},
    };
    for (const Case& c : cases) {
        host.screen.calls.clear();
        // Assigning in place clears every flag but keeps the object's address, so the pointer
        // given to ChromeFlags::setCurrent still holds.
        flags = RecordingFlags();
        send(QString::fromLatin1(c.command), c.keys);
        EXPECT_EQ(host.screen.calls, QStringList{QString::fromLatin1(c.call)}) << c.command;
        // Picks the flag to check from the command's name: "controlBottomTabLayout" contains
        // "Tab", "controllNavigateLayout" does not.
        const bool tab = QByteArray(c.command).contains("Tab");
        EXPECT_EQ(tab ? flags.showTabBar : flags.showNavBar, c.kept) << c.command;
    }
}

TEST_F(ChromeCommands, ForeverHiddenBarsStayHiddenForLaterPages) {
    send(QStringLiteral("tabbarForeverHidden"));
    send(QStringLiteral("navbarForeverHidden"));
    // An empty optional does not equal false, so this passes only if the setter was really called.
    EXPECT_EQ(flags.showTabBar, false);
    EXPECT_EQ(flags.showNavBar, false);
    EXPECT_EQ(host.screen.calls.first(), QStringLiteral("tab forever"));
}

TEST_F(ChromeCommands, StatusBarHiddenMeansTheOppositeAndTellsTheScreens) {
    // The value is inverted on its way in: hidden false makes hiddenNow true. Without "forever"
    // the lasting flag is not written.
    send(QStringLiteral("setStatusBarHidden"), {{"hidden", false}});
    EXPECT_TRUE(flags.hiddenNow);
    EXPECT_FALSE(flags.hiddenForever.has_value());
    send(QStringLiteral("setStatusBarHidden"), {{"hidden", "1"}, {"forever", 1}});
    EXPECT_FALSE(flags.hiddenNow);
    EXPECT_EQ(flags.hiddenForever, false);
    // Both commands announce the inverted value, whether or not the choice is kept.
    EXPECT_EQ(statusSignals, (QList<bool>{true, false}));
}

TEST_F(ChromeCommands, TabBarColourCarriesTheAlphaOfTheBackgroundType) {
    FixedTabs tabs;
    host.screen.tabs = &tabs;
    // With type 1 the alpha comes from the TabbarAlpha setting while tabAlpha is 0, giving "0.8".
    // Once tabAlpha is 0.5 it wins and is written with six decimals, "0.500000".
    app.writeSettings({{"tabBackgroundType", "1"}, {"TabbarAlpha", "0.8"}});
    send(QStringLiteral("tabbarColor"), {{"color", "FF0000"}});
    tabs.alpha = 0.5;
    send(QStringLiteral("tabbarColor"), {{"color", "00FF00"}, {"forever", false}});
    // Type 0 takes the alpha from the tab bar's background colour instead, here 128 / 255.
    app.writeSettings({{"tabBackgroundType", "0"}});
    send(QStringLiteral("tabbarColor"), {{"color", "0000FF"}, {"forever", "1"}});
    app.writeSettings({{"tabBackgroundType", "2"}});
    // Type 2 sends no notification. That is why five commands yield four signals and the last
    // signal belongs to tabbarAlpha, which carries no colour.
    send(QStringLiteral("tabbarColor"), {{"color", "0000FF"}});
    send(QStringLiteral("tabbarAlpha"), {{"alpha", 0.25}, {"forever", "true"}});

    ASSERT_EQ(tabSignals.size(), 4);
    EXPECT_EQ(tabSignals[0].color, QStringLiteral("FF0000"));
    EXPECT_EQ(tabSignals[0].alpha, QStringLiteral("0.8"));
    // The message had no "forever" key, so for tabbarColor a missing key counts as true.
    EXPECT_TRUE(tabSignals[0].forever);
    EXPECT_EQ(tabSignals[1].alpha, QStringLiteral("0.500000"));
    EXPECT_FALSE(tabSignals[1].forever);
    EXPECT_EQ(tabSignals[2].alpha, QString::number(128 / 255.0));
    EXPECT_FALSE(tabSignals[3].color.has_value());
    EXPECT_EQ(tabSignals[3].alpha, QStringLiteral("0.25"));
    EXPECT_TRUE(tabSignals[3].forever);
}

TEST_F(ChromeCommands, NavigationBarColourAndAlpha) {
    host.alpha = 0.5;
    send(QStringLiteral("navbarColor"), {{"color", "11223344"}});
    EXPECT_TRUE(host.screen.calls.isEmpty()) << "a colour that does not convert changes nothing";

    // No page colour has been accepted so far, so the alpha is applied to NavBarBgColor, 102030.
    // Without "foreve" the change is only marked in the command state and the host keeps its alpha
    // of 0.5.
    send(QStringLiteral("navbarAlpha"), {{"alpha", "0.3"}});
    EXPECT_EQ(host.screen.calls.last(), QStringLiteral("navAlpha 0.3"));
    EXPECT_EQ(host.screen.lastColour,
              QColor::fromRgbF(0x10 / 255.0, 0x20 / 255.0, 0x30 / 255.0, 0.3));
    EXPECT_TRUE(host.commandState().changeNavBarColor);
    EXPECT_EQ(host.alpha, 0.5);

    // A leading # is accepted. The message leaves out the keep key, yet the delegate is told 1,
    // and the colour takes its alpha from the host, still 0.5.
    send(QStringLiteral("navbarColor"), {{"color", "#FF0000"}});
    EXPECT_EQ(host.screen.calls.last(), QStringLiteral("navColour 1"));
    EXPECT_EQ(host.screen.lastColour, QColor::fromRgbF(1, 0, 0, 0.5));
    send(QStringLiteral("navbarAlpha"), {{"alpha", 0.7}, {"foreve", 1}});
    // Red is 255 and not 0x10: the alpha now applies to the colour set by navbarColor. With
    // "foreve" the host takes over 0.7 and the page-only mark is cleared.
    EXPECT_EQ(host.screen.lastColour->red(), 255);
    EXPECT_FALSE(host.commandState().changeNavBarColor);
    EXPECT_EQ(host.alpha, 0.7);

    send(QStringLiteral("navbarTitle"), {{"title", "T"}, {"color", ""}});
    EXPECT_FALSE(host.screen.lastColour.has_value());
    send(QStringLiteral("navbarTitle"), {{"title", "T"}, {"color", "00FF00"}});
    EXPECT_EQ(host.screen.lastColour, QColor(0, 255, 0));
}

TEST_F(ChromeCommands, PullToRefreshForThisPageOrForGood) {
    // Starts as true so that the two commands can be told apart: the page-only one must leave
    // refState alone, the lasting one must write false into it.
    host.commandState().refState = true;
    send(QStringLiteral("downRefresh"), {{"open", 0}});
    EXPECT_EQ(host.canRefresh, false);
    EXPECT_TRUE(host.commandState().changeRefresh);
    EXPECT_TRUE(host.commandState().refState);
    send(QStringLiteral("downRefresh"), {{"open", "0"}, {"forever", true}});
    EXPECT_FALSE(host.commandState().changeRefresh);
    EXPECT_FALSE(host.commandState().refState);
}

TEST_F(ChromeCommands, ChangeTabbarReadsItsContent) {
    // The content is a JSON text inside the message, not a nested object. Its texts are turned
    // into typed fields, for example itemId "1" into num 1, clickEvent into refreshMode and name
    // into navTitle.
    send(QStringLiteral("ChangeTabbar"),
         {{"content", R"({"title":"Cart","itemId":"1","url":"https://site.test/u",
                          "clickEvent":"1","selectId":1,"style":"3","name":"N"})"}});
    ASSERT_TRUE(host.screen.tabButton);
    EXPECT_EQ(host.screen.tabButton->title, QStringLiteral("Cart"));
    EXPECT_EQ(host.screen.tabButton->num, 1);
    EXPECT_EQ(host.screen.tabButton->url, QStringLiteral("https://site.test/u"));
    EXPECT_EQ(host.screen.tabButton->refreshMode, QStringLiteral("1"));
    EXPECT_EQ(host.screen.tabButton->selectId, 1);
    EXPECT_EQ(host.screen.tabButton->navTitle, QStringLiteral("N"));

    // Content that cannot be parsed still reaches the delegate, as a change with an empty title
    // and num 0 that replaces the earlier one.
    send(QStringLiteral("ChangeTabbar"), {{"content", "not json"}});
    EXPECT_TRUE(host.screen.tabButton->title.isEmpty());
    EXPECT_EQ(host.screen.tabButton->num, 0);
}

TEST_F(ChromeCommands, OrientationSwipeAndButtonsGoWhereTheyBelong) {
    send(QStringLiteral("setScreenOrientation"), {{"orientation", "2"}});
    // The code is kept as text for later and also applied at once as a number.
    EXPECT_EQ(flags.orientation, QStringLiteral("2"));
    EXPECT_EQ(flags.orientations, QList<int>{2});
    send(QStringLiteral("ControlSlide"), {{"funt", "2"}});
    EXPECT_EQ(flags.swipe, 2);
    send(QStringLiteral("ctrlNavRightBtnFun"), {{"funcNum", "7"}, {"buttonImage", ""}});
    // The two spaces enclose the empty image name, and the final 0 is the keep value for a message
    // that does not ask for it.
    EXPECT_EQ(host.screen.calls.last(), QStringLiteral("right 7  0"));
}

} // namespace
