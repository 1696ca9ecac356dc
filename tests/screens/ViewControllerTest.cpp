/*
 * Runs one page screen as the root of a window, with fake web views, a fake device and fake flags,
 * and checks its frames, its addresses and the codes its buttons send. Each test first sets the
 * device and the settings, then calls start(), which waits for the view; from there it drives the
 * screen by direct calls, by signals of the fake views or through the notification hub. The fakes
 * record what they are asked to do, and the tests read those records. Since the view list keeps
 * growing, a test that starts a second window clears it first.
 */
#include "screens/ViewController.h"
#include "ScreenFixtures.h"
#include "base/Folders.h"
#include "base/Notifications.h"
#include "base/Plist.h"
#include "base/UserDefaults.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "screens/CustomNavBar.h"
#include "support/FakeDevice.h"
#include "support/Wait.h"
#include "ui/Alerts.h"
#include "ui/PhoneWindow.h"
#include "web/ChromeFlags.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace screens_testing;
using testing_support::waitUntil;

namespace {

// Serves as the start address and also as the address of the single tab in tabSettings().
const QString kStart = QStringLiteral("https://site.test/home");

// Reads Latin-1, so the Chinese titles and addresses in the tests are written as QStringLiteral
// instead.
QString key(const char* name) {
    return QString::fromLatin1(name);
}

// Stores the orientation codes without turning anything, so tests that need a turned window call
// setInterfaceOrientation() themselves.
class FakeFlags : public ChromeFlags {
public:
    bool statusBarHidden = false;
    // Empty stands for no lasting orientation, which is the state the orientation test runs in.
    std::optional<QString> forever;
    // Kept in the order of the calls, so a repeated or surplus request shows up as an extra entry.
    QList<int> orientations;

    bool showNavBarFlag() const override { return false; }
    bool showTabBarFlag() const override { return false; }
    bool statusBarHiddenForever() const override { return false; }
    bool statusBarHiddenNow() const override { return statusBarHidden; }
    void setStatusBarHiddenNow(bool hidden) override { statusBarHidden = hidden; }
    std::optional<QString> foreverOrientationCode() const override { return forever; }
    void setScreenOrientation(int code) override { orientations.append(code); }
    // Answers within the call, so a screen that waits for the launch image to go is not held up.
    void hiddenLunchImageWithResult(std::function<void(bool)> done) override { done(true); }
};

// A main page screen as the window's root, on fake web views.
class ViewControllerTest : public ::testing::Test {
protected:
    // The flags have to be current before start() creates a screen.
    void SetUp() override { ChromeFlags::setCurrent(&flags); }
    // The window is destroyed while the flags are still current, because its screen may ask them
    // up to the end.
    void TearDown() override {
        window.reset();
        ChromeFlags::setCurrent(nullptr);
    }

    // Has to run before start(). Without it the device is 375 × 812 with a bar of 88; with it the
    // bar is 64, made of a 20-point status strip and a 44-point button row.
    void unnotched() {
        device.screen.size = QSize(375, 667);
        device.screen.mode = QSize(750, 1334);
    }

    // The configure function runs after the default address is set and before the screen joins the
    // window. It can therefore replace the address, and whatever it sets is in place when the view
    // loads. A failed wait ends this helper but not the calling test.
    void start(QVariantMap settings, const std::function<void(ViewController*)>& configure = {}) {
        app.setSettings(settings);
        window = std::make_unique<ui::PhoneWindow>();
        screen = new ViewController();
        screen->setBeginUrl(kStart);
        if (configure) configure(screen);
        window->setRootScreen(screen);
        window->show();
        ASSERT_TRUE(waitUntil([this] { return screen->isViewLoaded(); }));
    }

    // Relies on the order of creation: the page's view comes first and the fail page second. An
    // entry that does not exist gives null. After a second start without clearing the list, this
    // would still name the first window's view.
    FakeWebView* page() const { return engine.views.value(0); }
    FakeWebView* failPage() const { return engine.views.value(1); }
    // The container's frame in the coordinates of the screen, which makes it comparable with the
    // bar's geometry.
    QRect containerFrame() const { return screen->myWebView()->geometry(); }

    FakeDevice device;
    FakeEngine engine;
    FakeFlags flags;
    TempApp app;
    std::unique_ptr<ui::PhoneWindow> window;
    ViewController* screen = nullptr;
};

// The alpha is the one value that tests vary: "1" puts the page below the bar, while "0.5" and "0"
// let it run underneath. The codes "1" and "2" are the configured ones that the button test
// expects to return.
QVariantMap barSettings(const char* alpha = "1") {
    return {{key("is_nav_menu"), key("1")},
            {key("isNavTitle"), key("1")},
            {key("NavBarAlpha"), key(alpha)},
            {key("NavBarLineColor"), key("dddddd")},
            {key("NavBarLeftBtnFunction"), key("1")},
            {key("LeftBtn"), key("backBtn.png")},
            {key("NavBarRightBtnFunction"), key("2")},
            {key("RightBtn"), key("menuBtn.png")}};
}

// Adds one tab to the bar settings. The number of tabs a FakeTabs reports is separate from this
// list.
QVariantMap tabSettings() {
    QVariantMap settings = barSettings();
    settings.insert(key("is_bottom_menu"), key("1"));
    settings.insert(key("Tabbar"), QVariantList{QVariantMap{{key("btn_url"), kStart}}});
    return settings;
}

} // namespace

// The address has a Chinese host and path, which must arrive as an ASCII host and percent-encoded
// UTF-8. The title uses the same characters and must stay readable.
TEST_F(ViewControllerTest, LoadsTheEncodedStartAddressUnderTheBar) {
    start(barSettings(), [](ViewController* s) {
        s->setBeginUrl(QStringLiteral("https://例子.测试/首页"));
        s->setTitle(QStringLiteral("首页"));
    });
    ASSERT_TRUE(page());
    // Checked before the entry is read, and it also shows that the start address is requested
    // once.
    ASSERT_EQ(page()->loads.size(), 1);
    EXPECT_EQ(page()->loads[0].toEncoded(),
              QByteArray("https://xn--fsqu00a.xn--0zwm56d/%E9%A6%96%E9%A1%B5"));
    // Notched portrait, single page, no inset kept: the page fills what the bar leaves.
    EXPECT_EQ(screen->navView()->geometry(), QRect(0, 0, 375, 88));
    EXPECT_EQ(containerFrame(), QRect(0, 88, 375, 812 - 88));
    EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("首页"));
    EXPECT_TRUE(screen->leftButton()->isVisible());
    EXPECT_FALSE(screen->leftButton()->image().isNull());
    EXPECT_TRUE(screen->rightBtn()->isVisible());
    EXPECT_TRUE(screen->navBarLineView()->isVisible());
    // Nothing is made before it is needed: no fail page yet.
    EXPECT_EQ(engine.views.size(), 1);
    EXPECT_FALSE(screen->errorWebView());
}

// In portrait the page gets what bar and tab area leave: 812 - 88 - 103 = 621. In landscape it is
// 242 of 375, with a bar of 44. Turning back has to give the first numbers again, so nothing may
// be added up from one layout to the next.
TEST_F(ViewControllerTest, TabPageHeightsInBothOrientations) {
    QVariantMap settings = tabSettings();
    settings.insert(key("is_copyrightBtn"), key("1"));
    settings.insert(key("TabbarAlpha"), key("1"));
    start(settings, [](ViewController* s) { s->setLoadUrl(true); });
    EXPECT_EQ(screen->tabBarNotHiddenHeight, 103);
    // The height that is still kept free when the tab bar is hidden, 49 less than the one above.
    EXPECT_EQ(screen->tabBarHiddenHeight, 54);
    EXPECT_EQ(containerFrame().height(), 621);

    window->setInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(screen->size(), QSize(812, 375));
    EXPECT_EQ(screen->navView()->height(), 44);
    EXPECT_EQ(containerFrame().height(), 242);
    // The landscape layout moves the left button in by 25 from its margin of 8.
    EXPECT_EQ(screen->leftButton()->geometry().left(), 8 + 25);

    window->setInterfaceOrientation(ui::InterfaceOrientation::Portrait);
    EXPECT_EQ(screen->navView()->height(), 88);
    EXPECT_EQ(containerFrame().height(), 621);
    // Back to the plain margin, so the shift belongs to the landscape layout and is not kept.
    EXPECT_EQ(screen->leftButton()->geometry().left(), 8);
}

// A page that belongs to a tab waits for its selection, and the flag that start() is not asked to
// set here is what allows the first request.
TEST_F(ViewControllerTest, TabPageWithoutLoadUrlStartsNoRequest) {
    QVariantMap settings = tabSettings();
    start(settings);
    for (FakeWebView* view : engine.views)
        EXPECT_TRUE(view->loads.isEmpty());
}

// With alpha 0 the bar lets presses through to the page, while its buttons still take theirs. The
// fake page counts presses, so the same number proves the first click arrived and the second did
// not.
TEST_F(ViewControllerTest, AClearBarPassesClicksToThePageButNotItsButtons) {
    start(barSettings("0"));
    EXPECT_FALSE(screen->navView()->canTouch());
    EXPECT_FALSE(screen->titleLabel()->isVisible());
    // The page runs under the bar.
    EXPECT_EQ(containerFrame().top(), 0);
    // The clicks go to the native window and not to a widget, so Qt itself has to find the
    // receiver. Sending them to the bar directly would skip the very thing this test is about.
    QWindow* handle = window->windowHandle();
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(187, 66));
    // The point (187, 66) lies inside the 88-point bar and away from its buttons.
    ASSERT_TRUE(waitUntil([this] { return page()->page()->presses == 1; }));

    QSignalSpy clicked(screen->leftButton(), &QAbstractButton::clicked);
    QTest::mouseClick(handle, Qt::LeftButton, {}, screen->leftButton()->geometry().center());
    ASSERT_TRUE(waitUntil([&] { return clicked.count() == 1; }));
    // Still one press, so the click on the button did not also reach the page beneath it.
    EXPECT_EQ(page()->page()->presses, 1);
}

// Alpha 0.5 lets the page run under the bar just as 0 does, but the bar keeps its clicks. The
// separating line is hidden in this state.
TEST_F(ViewControllerTest, ATranslucentBarStillTakesItsClicks) {
    start(barSettings("0.5"));
    EXPECT_TRUE(screen->navView()->canTouch());
    EXPECT_FALSE(screen->navBarLineView()->isVisible());
    EXPECT_EQ(containerFrame().top(), 0);
    // childAt() gives the topmost visible child at that point, here the empty middle of the bar.
    QWidget* hit = screen->childAt(187, 66);
    EXPECT_EQ(hit, screen->navView());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(187, 66));
    // Gives a press that was passed on a chance to arrive, so that the zero below is not just
    // early.
    QCoreApplication::processEvents();
    EXPECT_EQ(page()->page()->presses, 0);
}

// Goes through a failure, a second failure and both kinds of retry. The order counts: the fail
// page is created by the first failure, takes its texts after it has loaded, and is used again by
// the next failure.
TEST_F(ViewControllerTest, TheFailPageTellsWhyAndRetries) {
    // Keeps the first-launch handling out of the way, which would otherwise treat an offline
    // failure differently.
    UserDefaults::standard().setObject(key("firstOpen"), key("0"));
    start(barSettings());
    Q_EMIT page()->loadFailed({-1009, QStringLiteral("offline")});
    EXPECT_TRUE(screen->myWebView()->isHidden());
    ASSERT_TRUE(failPage());
    // The second view of the engine is the one the screen holds as its fail page.
    EXPECT_EQ(screen->errorWebView(), failPage());
    EXPECT_EQ(failPage()->loads,
              QList<QUrl>{QUrl(QStringLiteral("qrc:/shell/LoadFail/index.html"))});
    // The retry button reports through this one handler, and the messages further down use the
    // same name.
    EXPECT_EQ(failPage()->handlers, QStringList{QStringLiteral("local_tarvix_obj")});
    EXPECT_TRUE(failPage()->widget()->isVisible());
    // The fail page takes the place of the hidden container, down to the same frame.
    EXPECT_EQ(failPage()->widget()->geometry(), containerFrame());
    // The page hears the reason once it has loaded.
    EXPECT_TRUE(failPage()->scripts.isEmpty());
    Q_EMIT failPage()->loadFinished();
    EXPECT_EQ(failPage()->scripts,
              (QStringList{QStringLiteral("setErrorTitle(\"网络已断开\")"),
                           QStringLiteral("setErrorCode(\"错误码：-1009\")")}));

    // A later failure goes straight in.
    Q_EMIT page()->loadFailed({-1001, QString()});
    // Two scripts per failure make four, and no further loadFinished was needed for the last two.
    EXPECT_EQ(failPage()->scripts.size(), 4);
    EXPECT_EQ(failPage()->scripts[2], QStringLiteral("setErrorTitle(\"网络请求超时\")"));
    // The fail page is reused; a second failure creates no third view.
    EXPECT_EQ(engine.views.size(), 2);

    // Retry without history: the start page again, and a start shows the container.
    Q_EMIT failPage()->scriptMessage(key("local_tarvix_obj"),
                                     QVariantMap{{key("methodName"), key("other")}});
    // Messages with another method name have no effect, so the number of loads stays at one.
    EXPECT_EQ(page()->loads.size(), 1);
    Q_EMIT failPage()->scriptMessage(key("local_tarvix_obj"),
                                     QVariantMap{{key("methodName"), key("localReload")}});
    ASSERT_EQ(page()->loads.size(), 2);
    EXPECT_EQ(page()->loads[1], QUrl(kStart));
    Q_EMIT page()->loadStarted();
    // The retry alone does not bring the container back. It appears when the load has really
    // started, so the fail page stays until then.
    EXPECT_FALSE(screen->myWebView()->isHidden());
    // With history the current page reloads instead.
    page()->back = true;
    Q_EMIT failPage()->scriptMessage(key("local_tarvix_obj"),
                                     QVariantMap{{key("methodName"), key("localReload")}});
    // With history the start address must not be requested, since that would throw the visitor
    // back to the beginning.
    EXPECT_EQ(page()->reloads, 1);
    EXPECT_EQ(page()->loads.size(), 2);
}

// On a first launch the failure is expected, so no fail page is made and the container stays
// visible. The screen remembers that the network is missing and loads when it returns.
TEST_F(ViewControllerTest, AFirstLaunchOfflineLoadsWhenTheNetworkComes) {
    UserDefaults::standard().setObject(key("firstOpen"), key("1"));
    // Set before the start, because the screen asks for the state when its load fails.
    device.reachability.current = platform::NetworkStatus::NotReachable;
    start(barSettings());
    Q_EMIT page()->loadFailed({-1009, QString()});
    // One view means that no fail page was created.
    EXPECT_EQ(engine.views.size(), 1);
    EXPECT_FALSE(screen->isReachable);
    EXPECT_FALSE(screen->myWebView()->isHidden());
    // A second failure before anything loaded shows the fail page as usual.
    device.reachability.current = platform::NetworkStatus::ViaWiFi;
    // The signal carries no state of its own, so the value has to be changed before it is sent.
    Q_EMIT device.reachability.changed();
    // The failed request and the one after the network came back.
    ASSERT_EQ(page()->loads.size(), 2);
    EXPECT_EQ(page()->loads[1], QUrl(kStart));
    EXPECT_TRUE(screen->isReachable);
    Q_EMIT device.reachability.changed();
    // A repeated signal with the same state is no return of the network, so nothing is loaded
    // again.
    EXPECT_EQ(page()->loads.size(), 2);
}

// The file in the bundle stands in for the start address under two conditions: the switch is on
// and the network is missing. The second half runs the same settings online and expects the
// address.
TEST_F(ViewControllerTest, TheStartPageComesFromTheBundleOnlyOffline) {
    app.writeFile(QStringLiteral("LocalResource/a.html"), "<p>a</p>");
    // Maps the start address to a file name in the same folder. The address has to match the one
    // the screen uses, so it is filled in from kStart.
    app.writeFile(QStringLiteral("LocalResource/replace.txt"),
                  QStringLiteral(R"({"%1": "a.html"})").arg(kStart).toUtf8());
    QVariantMap settings = barSettings();
    settings.insert(key("isNoNetworkToReplace"), key("1"));
    device.reachability.current = platform::NetworkStatus::NotReachable;
    start(settings);
    EXPECT_TRUE(screen->isLocalHTML);
    EXPECT_EQ(page()->loads, QList<QUrl>{QUrl::fromLocalFile(
                                 app.bundleDir() + QStringLiteral("/LocalResource/a.html"))});
    // Back online, a retry takes the address.
    device.reachability.current = platform::NetworkStatus::ViaWiFi;
    screen->localReload();
    // The retry looks at the network again instead of repeating the earlier choice of the local
    // file.
    EXPECT_EQ(page()->loads.value(1), QUrl(kStart));

    window.reset();
    // Without this, page() would go on returning the view of the window that was just destroyed.
    engine.views.clear();
    start(settings);
    EXPECT_FALSE(screen->isLocalHTML);
    EXPECT_EQ(page()->loads, QList<QUrl>{QUrl(kStart)});
}

// Page preferences and script calls can change each button, and a mark on each side records
// whether there is something to undo. A change for one page sets the mark and a lasting change
// clears it. The next page without preferences then restores the marked sides alone.
TEST_F(ViewControllerTest, EachButtonComesBackOnItsOwn) {
    start(barSettings());
    PWKWebView* container = screen->myWebView();
    // The images are kept from the start, so that later checks can tell the configured picture
    // from an empty or different one.
    const QImage back = screen->leftButton()->image();
    const QImage menu = screen->rightBtn()->image();
    ASSERT_FALSE(back.isNull());
    ASSERT_FALSE(menu.isNull());

    // A page without both buttons, then a right button set for good.
    container->preloadDic = QVariantMap{{key("NavBarShow"), key("1")},
                                        {key("LeftBarFun"), key("-1")},
                                        {key("RightBarFun"), key("")}};
    // The preferences take effect when a load starts, so setting the map is not enough. Both "-1"
    // and an empty code take a button away.
    screen->webViewDidStartLoad(container);
    EXPECT_FALSE(screen->leftButton()->isShown());
    EXPECT_FALSE(screen->rightBtn()->isShown());
    EXPECT_TRUE(screen->changeLaftBtn);
    // The last argument makes the change lasting, and the mark for the right side goes out
    // although the page had just hidden that button.
    screen->jsCtrlNavRightBtnFun(key("5"), QString(), true);
    EXPECT_TRUE(screen->rightBtn()->isShown());
    EXPECT_FALSE(screen->changeRightBtn);

    // The next page without preferences: the left one returns, the lasting right one stays.
    container->preloadDic.reset();
    screen->webViewDidStartLoad(container);
    EXPECT_TRUE(screen->leftButton()->isShown());
    // The code returns together with the picture; a button with one and not the other would act
    // wrongly.
    EXPECT_EQ(screen->leftBtnStrFunction(), key("1"));
    EXPECT_EQ(screen->leftButton()->image(), back);
    EXPECT_EQ(screen->rightBtnStrFunction(), key("5"));
    EXPECT_TRUE(screen->rightBtn()->isShown());

    // A right button for one page only comes back with its configured code and image.
    screen->jsCtrlNavRightBtnFun(key("7"), QString(), false);
    // The return is to the configured "2" and not to the lasting "5" set before: the change for
    // one page put the mark back, and restoring reads the settings.
    screen->webViewDidStartLoad(container);
    EXPECT_EQ(screen->rightBtnStrFunction(), key("2"));
    EXPECT_EQ(screen->rightBtn()->image(), menu);
    EXPECT_TRUE(screen->rightBtn()->isShown());
}

// The flags record the requested codes and do not turn the window, so the test turns it by hand
// where the screen has to be in landscape.
TEST_F(ViewControllerTest, PagePreferencesTurnTheInterface) {
    start(barSettings());
    PWKWebView* container = screen->myWebView();
    // "Portrait" gives way only to a different lasting orientation; "landscape" always turns.
    container->preloadDic = QVariantMap{{key("ControlOrientation"), key("1")}};
    screen->webViewDidStartLoad(container);
    // No lasting orientation is set, so there is nothing for this preference to give way to and no
    // request is made.
    EXPECT_TRUE(flags.orientations.isEmpty());
    container->preloadDic = QVariantMap{{key("ControlOrientation"), key("2")}};
    screen->webViewDidStartLoad(container);
    EXPECT_EQ(flags.orientations, QList<int>{2});

    // A page without preferences in landscape, with no lasting choice: all orientations,
    // and the next layout takes the fixed heights.
    window->setInterfaceOrientation(ui::InterfaceOrientation::LandscapeRight);
    container->preloadDic.reset();
    screen->webViewDidStartLoad(container);
    // The earlier 2 is still in the list, and the page without preferences has added 0.
    EXPECT_EQ(flags.orientations, (QList<int>{2, 0}));
    // The mark waits for the next layout, which happens with the turn below and clears it.
    EXPECT_TRUE(screen->changeOri);
    window->setInterfaceOrientation(ui::InterfaceOrientation::Portrait);
    EXPECT_FALSE(screen->changeOri);
    EXPECT_EQ(screen->navBarHeight, 88);
    // Both the stored height and the real one are checked, since the first could be right while
    // the bar kept its landscape size.
    EXPECT_EQ(screen->navView()->height(), 88);
}

// Hiding the status bar takes its 20 points from the bar, 64 to 44, and moves the buttons from y =
// 20 to 0. The row of 44 points stays whole in both states.
TEST_F(ViewControllerTest, TheStatusBarSignalKeepsAWholeButtonRow) {
    unnotched();
    start(barSettings());
    screen->statusBarHidden(true);
    EXPECT_EQ(screen->navView()->height(), 44);
    EXPECT_EQ(screen->leftButton()->geometry().top(), 0);
    screen->statusBarHidden(false);
    EXPECT_EQ(screen->navView()->height(), 64);
    EXPECT_EQ(screen->leftButton()->geometry().top(), 20);
}

namespace {

/// A tab bar controller that keeps what it is told.
class FakeTabs : public TabBarHost {
public:
    // Zero acts as no lasting alpha: a signal's value then decides, while 0.5 overrules it in the
    // test below.
    double alpha = 0;
    bool hidden = false;
    // Lists each request in order, while the field above holds the state after the last one. The
    // screen's toggle reads that state back through isTabBarHidden().
    QList<bool> hides;
    QList<int> selections;
    QList<TabButtonChange> restyled;
    QStringList refreshModes;

    double tabAlpha() const override { return alpha; }
    QColor tabBarBackground() const override { return Qt::white; }
    bool isTabBarHidden() const override { return hidden; }
    void tabBarHidden(bool value) override {
        hidden = value;
        hides << value;
    }
    // Makes 0 and 1 the valid tab numbers, whatever the settings say.
    int tabCount() const override { return 2; }
    void selectedIndex(int index) override { selections << index; }
    // Joins index and mode into one string, such as "1:1", so that one comparison checks both.
    void jsChangeTabbarWithIndex(int index, const QString& mode) override {
        refreshModes << QStringLiteral("%1:%2").arg(index).arg(mode);
    }
    void restyleTabButton(const TabButtonChange& change) override { restyled << change; }
    // The look of the bar plays no part in the tests that use this fake, so the call is accepted
    // and ignored.
    void restoreTabBarLook(bool) override {}
};

// Fills in the alpha alone, as text, the way the signal carries it. The other fields keep their
// defaults.
TabBarColourChange alphaSignal(const char* alpha) {
    TabBarColourChange change;
    change.alpha = QString::fromLatin1(alpha);
    return change;
}

} // namespace

// A tab bar that can be seen through, or that is hidden, lets the page reach down to the lower
// edge used without tabs; an opaque visible one ends it above the bar. The steps change alpha and
// visibility in turn, so that neither is taken for the other.
TEST_F(ViewControllerTest, TheTabBarsAlphaDecidesWhetherThePageRunsUnderIt) {
    FakeTabs tabs;
    QVariantMap settings = tabSettings();
    settings.insert(key("TabbarAlpha"), key("1"));
    start(settings, [&](ViewController* s) {
        // The controller and the load flag are set before the view loads, as a tab page would have
        // them.
        s->setTabBarController(&tabs);
        s->setLoadUrl(true);
    });
    const int hiddenBottom = 812 - screen->tabBarHiddenHeight;
    const int shownBottom = 812 - screen->tabBarNotHiddenHeight;
    // If the two edges were the same, the checks below would prove nothing.
    ASSERT_NE(hiddenBottom, shownBottom);
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the added one.
    auto bottom = [this] { return containerFrame().bottom() + 1; };

    Q_EMIT NotificationCenter::instance().tabbarcolor(alphaSignal("0.5"));
    EXPECT_TRUE(screen->alphaHiddenTabbar);
    EXPECT_EQ(bottom(), hiddenBottom);
    Q_EMIT NotificationCenter::instance().tabbarcolor(alphaSignal("1.000000"));
    // The alpha is compared as a number: "1.000000" counts as opaque just like "1".
    EXPECT_FALSE(screen->alphaHiddenTabbar);
    EXPECT_EQ(bottom(), shownBottom);

    // Hidden, an opaque bar leaves no band; the toggle asks the bar for its state.
    screen->jsHiddenTabbarNonParametric();
    EXPECT_EQ(tabs.hides, QList<bool>{true});
    EXPECT_EQ(bottom(), hiddenBottom);
    Q_EMIT NotificationCenter::instance().tabbarcolor(alphaSignal("1"));
    // An opaque signal must not bring the free band back while the bar is hidden.
    EXPECT_EQ(bottom(), hiddenBottom);
    screen->jsHiddenTabbarNonParametric();
    // The second call shows the bar again, because the fake reported it as hidden after the first.
    EXPECT_EQ(tabs.hides, (QList<bool>{true, false}));
    EXPECT_EQ(bottom(), shownBottom);

    // The lasting alpha of the tab bar wins over the signal's.
    tabs.alpha = 0.5;
    Q_EMIT NotificationCenter::instance().tabbarcolor(alphaSignal("1"));
    EXPECT_EQ(bottom(), hiddenBottom);
}

// The opaque tab bar colour is configured, but there are no tabs. Neither the signal nor the
// request to hide may then move the lower edge, since no bar takes up space.
TEST_F(ViewControllerTest, WithoutTabsAnOpaqueSignalKeepsTheBottomFree) {
    QVariantMap settings = barSettings();
    settings.insert(key("TabbarAlpha"), key("1"));
    start(settings);
    const int before = containerFrame().bottom();
    Q_EMIT NotificationCenter::instance().tabbarcolor(alphaSignal("1"));
    EXPECT_EQ(containerFrame().bottom(), before);
    screen->jsHiddenTabbar(true);
    EXPECT_EQ(containerFrame().bottom(), before);
}

// Sends one change structure several times with different numbers and styles. The style picks
// which parts reach the tab bar: "3" passes the title without the pictures, "2" the pictures
// without the title.
TEST_F(ViewControllerTest, TabButtonChangesStayInRangeAndFollowTheStyle) {
    FakeTabs tabs;
    start(tabSettings(), [&](ViewController* s) { s->setTabBarController(&tabs); });
    TabButtonChange change;
    change.title = QStringLiteral("T");
    change.imageDefault = QStringLiteral("a.png");
    change.imageSelect = QStringLiteral("b.png");
    // With two tabs, 2 is the first number past the end and -1 lies before the start. Both have to
    // be dropped before the tab bar sees them.
    for (const int outside : {2, -1}) {
        change.num = outside;
        screen->jsChangeTabbarBtnTitle(change);
    }
    EXPECT_TRUE(tabs.restyled.isEmpty());

    change.num = 1;
    change.style = QStringLiteral("3");
    change.selectId = 1;
    change.refreshMode = QStringLiteral("1");
    screen->jsChangeTabbarBtnTitle(change);
    ASSERT_EQ(tabs.restyled.size(), 1);
    EXPECT_EQ(tabs.restyled[0].title, QStringLiteral("T"));
    // The pictures were filled in above and were taken out for style "3".
    EXPECT_TRUE(tabs.restyled[0].imageDefault.isEmpty());
    EXPECT_EQ(tabs.selections, QList<int>{1});
    // The mode is sent along with the number of the tab it belongs to.
    EXPECT_EQ(tabs.refreshModes, QStringList{QStringLiteral("1:1")});

    change.style = QStringLiteral("2");
    change.selectId = 0;
    change.refreshMode.clear();
    screen->jsChangeTabbarBtnTitle(change);
    // The title is still in the structure, so its absence here is the work of the style.
    EXPECT_TRUE(tabs.restyled[1].title.isEmpty());
    EXPECT_EQ(tabs.restyled[1].imageSelect, QStringLiteral("b.png"));
    EXPECT_EQ(tabs.selections.size(), 1) << "selectId 0 selects nothing";
}

// Hides and shows the bar on a device without a notch. The height goes from 64 to 20, the status
// strip that remains, and back. The page's top has to stay at 0 throughout, because a bar of alpha
// 0.5 covers the page in both states.
TEST_F(ViewControllerTest, AClearLineStillLetsATranslucentBarCoverThePage) {
    unnotched();
    QVariantMap settings = barSettings("0.5");
    settings.insert(key("NavBarLineColor"), QString());
    start(settings);
    EXPECT_EQ(containerFrame().top(), 0);
    screen->jsHiddenNavBarNonParametric();
    // The height is reached over time, so the constraint is polled before the container is
    // measured.
    ASSERT_TRUE(waitUntil([this] { return screen->constraints.navHight == 20; }));
    EXPECT_EQ(containerFrame().top(), 0);
    // Shown again, the page stays under the translucent bar instead of below it.
    screen->jsHiddenNavBarNonParametric();
    ASSERT_TRUE(waitUntil([this] { return screen->constraints.navHight == 64; }));
    EXPECT_EQ(containerFrame().top(), 0);
}

// The flag tells whether the bar's colour belongs to this page alone. A lasting change stores its
// colour and takes the flag back, so that a later page has nothing to undo.
TEST_F(ViewControllerTest, BarColourForThisPageOrForGood) {
    start(barSettings());
    screen->jsChangeNabbarColor(Qt::red, false);
    EXPECT_TRUE(screen->changeNavColor);
    // The colour for one page must not leak into the lasting one.
    EXPECT_NE(screen->navForeverColor, QColor(Qt::red));
    screen->jsChangeNabbarColor(Qt::green, true);
    EXPECT_FALSE(screen->changeNavColor);
    EXPECT_EQ(screen->navForeverColor, QColor(Qt::green));

    screen->jsChangeBeforeLineNavcolor(QStringLiteral("FF0000"), 0.5);
    // The line follows the alpha: it is hidden at 0.5 even though a colour was given, and shows
    // again at 1.
    EXPECT_TRUE(screen->navBarLineView()->isHidden());
    screen->jsChangeBeforeLineNavcolor(QStringLiteral("00ff00"), 1);
    EXPECT_FALSE(screen->navBarLineView()->isHidden());
    EXPECT_EQ(screen->navBarLineView()->colour(), QColor(0, 255, 0));

    screen->jsChangeNavbarString(QStringLiteral("New"), std::nullopt);
    EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("New"));
    // Without a colour the title keeps the current one, so the label must agree with what the
    // screen holds.
    EXPECT_EQ(screen->titleLabel()->palette().color(QPalette::WindowText), screen->titleColor());
    screen->jsChangeNavbarString(QStringLiteral("New"), QColor(Qt::blue));
    EXPECT_EQ(screen->titleColor(), QColor(Qt::blue));

    Q_EMIT NotificationCenter::instance().statusBarHidden(true);
    // Sent through the hub this time, which shows that the screen is connected to the signal.
    EXPECT_TRUE(screen->isStatusBarHidden);
}

// Answers the question with no and then with yes, and expects the exit after the second answer
// alone.
TEST_F(ViewControllerTest, CodeEightAsksBeforeClosingTheApp) {
    start(barSettings());
    QList<int> exits;
    // Takes the place of the real exit, which would end the test program. The handler holds a
    // reference to the local list, so it has to be removed before the test ends.
    ViewController::setCloseAppHandler([&exits](int status) { exits << status; });
    // Waits for the alert, then finds its button by the accessible name, so the text must match
    // exactly.
    auto press = [](const QString& title) {
        EXPECT_TRUE(waitUntil([] { return ui::shownAlert() != nullptr; }));
        for (QAbstractButton* button : ui::shownAlert()->findChildren<QAbstractButton*>())
            if (button->accessibleName() == title) {
                button->click();
                // Leaves at once, because the click may take the alert and its buttons away while
                // the loop still holds pointers to them.
                return;
            }
        // Without this a wrong title would pass quietly and show up later as a missing exit.
        ADD_FAILURE() << "no button " << title.toStdString();
    };
    screen->navBarFuntion(QStringLiteral("8"));
    press(QStringLiteral("取消"));
    // The first alert has to be gone before the second question, or the next press could find the
    // old one.
    ASSERT_TRUE(waitUntil([] { return ui::alertsWaiting() == 0; }));
    EXPECT_TRUE(exits.isEmpty());
    screen->navBarFuntion(QStringLiteral("8"));
    press(QStringLiteral("确定"));
    ASSERT_TRUE(waitUntil([&exits] { return !exits.isEmpty(); }));
    EXPECT_EQ(exits, QList<int>{0});
    // The handler belongs to the class and not to the screen, so it would outlive this test
    // together with its reference to the list.
    ViewController::setCloseAppHandler({});
}

// Codes "7" and "5" go to the page's view. The codes "12" and "-1" have nothing to do with these
// settings, so they must neither touch the view nor raise an alert.
TEST_F(ViewControllerTest, BarCodesMoveTheWebViews) {
    start(barSettings());
    screen->navBarFuntion(QStringLiteral("7"));
    screen->navBarFuntion(QStringLiteral("5"));
    EXPECT_EQ(page()->reloads, 1);
    EXPECT_EQ(page()->forwards, 1);
    screen->navBarFuntion(QStringLiteral("12"));
    screen->navBarFuntion(QStringLiteral("-1"));
    EXPECT_EQ(page()->reloads, 1);
    EXPECT_EQ(ui::alertsWaiting(), 0);
    screen->navBarFuntion(QStringLiteral("9"));
    EXPECT_EQ(ui::alertsWaiting(), 1) << "the left menu is switched off";
}

// Three pages watch the same network and hear the same signals, and each event may lead to one
// question. The alerts are left unanswered, so the expected number grows from 1 to 3 along the
// test.
TEST_F(ViewControllerTest, ANetworkLossAsksOnceWhateverTheNumberOfPages) {
    start(barSettings());
    QList<ViewController*> others;
    for (int i = 0; i < 2; ++i) {
        // These pages are not shown, so their views are loaded by hand to make them take part.
        auto* other = new ViewController(window.get());
        other->setBeginUrl(kStart);
        other->loadViewIfNeeded();
        others << other;
    }
    // The launch screen's "999" may come twice.
    Q_EMIT NotificationCenter::instance().functionPWKWebview(QStringLiteral("999"));
    Q_EMIT NotificationCenter::instance().functionPWKWebview(QStringLiteral("999"));
    // The second "999" must not add a second observation, or one loss would be handled twice.
    EXPECT_TRUE(screen->isObserver);
    device.reachability.current = platform::NetworkStatus::NotReachable;
    Q_EMIT device.reachability.changed();
    EXPECT_EQ(ui::alertsWaiting(), 1);
    // A page that does not raise the alert still has to note that the network is gone.
    EXPECT_FALSE(others[1]->isReachable);

    device.reachability.current = platform::NetworkStatus::ViaWiFi;
    // The return of the network ends the first loss. Without it the next signal would not count as
    // a new one.
    Q_EMIT device.reachability.changed();
    device.reachability.current = platform::NetworkStatus::NotReachable;
    Q_EMIT device.reachability.changed();
    EXPECT_EQ(ui::alertsWaiting(), 2) << "a new loss asks again";

    // Every page hears "8"; one question is asked.
    Q_EMIT NotificationCenter::instance().functionPWKWebview(QStringLiteral("8"));
    EXPECT_EQ(ui::alertsWaiting(), 3);
    Q_EMIT NotificationCenter::instance().functionPWKWebview(QStringLiteral("7"));
    // Measured on the root screen's view alone, which has to reload once and not once for each
    // page that hears the code.
    EXPECT_EQ(page()->reloads, 1);
    // Deleted here, while the window that is their parent still exists.
    qDeleteAll(others);
}

// The stored version and the one in Info.plist decide. They differ at the first start, so the
// caches are emptied and the new version is stored; at the second start they agree.
TEST_F(ViewControllerTest, ANewBuildVersionCleansTheCachesOnce) {
    // Written before start(), because the comparison is made while the screen comes up.
    app.writeFile(QStringLiteral("Info.plist"),
                  plist::toXml(QVariantMap{{key("CFBundleVersion"), key("7")}}));
    const QString cached = Folders::current().caches() + QStringLiteral("/old.bin");
    // Used before each start, so the second check again has a file that could be deleted. A failed
    // assertion leaves just this function.
    auto plant = [&] {
        QFile file(cached);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    };
    QVariantMap settings = barSettings();
    settings.insert(key("isReadResource"), key("1"));
    plant();
    start(settings);
    EXPECT_FALSE(QFile::exists(cached));
    // This entry is what keeps the second start from cleaning again.
    EXPECT_EQ(UserDefaults::standard().string(key("myBundleVersion")), key("7"));

    // The same version again leaves the caches alone.
    window.reset();
    engine.views.clear();
    plant();
    start(settings);
    EXPECT_TRUE(QFile::exists(cached));
}

namespace {

// Takes every address and keeps it.
class RecordingOpener : public platform::UrlOpener {
public:
    // Agrees to each address, so when nothing is opened the reason lies in the screen and not in
    // the system.
    bool canOpen(const QUrl&) const override { return true; }
    // Passes on to openAddress(), so both ways of opening end up in the same list.
    bool open(const QUrl& url) override { return openAddress(url.toString()); }
    bool openAddress(const QString& address) override {
        opened << address;
        return true;
    }
    bool openSettings() override { return false; }
    QStringList opened;
};

} // namespace

// Starts the screen three times: with both switches off, with an unknown browser type, and with no
// browser type. Window and view list are reset in between, so that page() names the view of the
// current start.
TEST_F(ViewControllerTest, CodesThreeAndFourAskTheirSwitches) {
    RecordingOpener opener;
    // A copy of the whole set of platform pointers. It is put back at the end, because the opener
    // is a local object.
    const platform::Platform saved = platform::Platform::current();
    platform::Platform::current().opener = &opener;
    const QString cached = Folders::current().tmp() + QStringLiteral("/scratch.bin");
    auto plant = [&] {
        QFile file(cached);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };

    // Both switches off: an alert each, and nothing goes or opens.
    start(barSettings());
    plant();
    screen->navBarFuntion(QStringLiteral("3"));
    screen->navBarFuntion(QStringLiteral("4"));
    // One alert per code, so neither was skipped and neither asked twice.
    EXPECT_EQ(ui::alertsWaiting(), 2);
    EXPECT_TRUE(QFile::exists(cached));
    EXPECT_TRUE(opener.opened.isEmpty());
    window.reset();
    engine.views.clear();

    QVariantMap settings = barSettings();
    settings.insert(key("is_clear_cache"), key("1"));
    settings.insert(key("JSControlOpenUrl"), key("1"));
    settings.insert(key("BrowserType"), key("7"));
    start(settings);
    // The fake view is given its current address by hand; code "4" passes that address on.
    page()->current = QUrl(kStart);
    screen->navBarFuntion(QStringLiteral("4"));
    EXPECT_TRUE(opener.opened.isEmpty()) << "an unknown browser opens nothing";
    window.reset();
    engine.views.clear();

    settings.insert(key("BrowserType"), QString());
    start(settings);
    page()->current = QUrl(kStart);
    screen->navBarFuntion(QStringLiteral("4"));
    // One entry and the page's own address, so the earlier attempt with the unknown type has left
    // nothing behind.
    EXPECT_EQ(opener.opened, QStringList{kStart});
    screen->navBarFuntion(QStringLiteral("3"));
    // The file from the first start is still there, and its removal may take a moment, so it is
    // waited for.
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(cached); }));
    // The opener is about to go out of scope, so the platform must stop pointing to it before the
    // fixture is torn down.
    platform::Platform::current() = saved;
}
