// The page side of the chrome on fake web views: the bar buttons' drop-down lists, what a tab
// page does with the tab, menu and shell signals, the tab bar's lasting look, the Wi-Fi check
// and the kept cookies.

#include "ScreenFixtures.h"
#include "base/Folders.h"
#include "base/Http.h"
#include "base/Notifications.h"
#include "platform/CellularData.h"
#include "platform/Keychain.h"
#include "screens/CustomNavBar.h"
#include "screens/GXViewController.h"
#include "screens/NavBarFunctionList.h"
#include "screens/SavedCookies.h"
#include "screens/ViewController.h"
#include "support/FakeDevice.h"
#include "support/Wait.h"
#include "ui/Alerts.h"
#include "ui/PhoneWindow.h"
#include "web/WebWindowStack.h"

#include <QDir>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QTest>
#include <QTimer>

using namespace screens_testing;
using testing_support::waitUntil;

namespace {

// The bytes are read as Latin-1, so the helper suits ASCII names, codes and addresses; other text
// would come out garbled.
QString key(const char* name) {
    return QString::fromLatin1(name);
}

// Two quote characters, so the value has length two and an emptiness check does not catch it.
const QString kQuotes = QStringLiteral("\"\"");

// Builds one entry of the "Tabbar" list. The function field holds the quotes instead of a code,
// which makes the address the thing the tab acts on.
QVariantMap webTab(const char* address) {
    return {{key("btn_url"), key(address)}, {key("btn_function"), kQuotes}};
}

// Builds one entry of a drop-down list. The script matters to rows with code "11"; the other rows
// leave it empty.
QVariantMap row(const char* name, const char* code, const char* script = "") {
    return {{key("FunctionName"), key(name)},
            {key("FunctionNum"), key(code)},
            {key("JSString"), key(script)}};
}

/// A keychain that keeps its entries in memory and answers through the event loop.
class MemoryKeychain : public platform::Keychain {
public:
    // Public, so that a test can look at what a page has stored without going through read().
    QMap<QString, QByteArray> entries;

    // The item is put together at the time of the call and copied into the timer's function, so a
    // write or remove that follows does not change an answer already on its way. An unknown name
    // answers with a default-constructed item. Unlike the two methods below, this one needs a
    // callback it can call.
    void read(const QString& name, std::function<void(platform::KeychainItem)> done) override {
        platform::KeychainItem item;
        if (entries.contains(name)) item = {platform::KeychainItem::Status::Found, entries[name]};
        QTimer::singleShot(0, [done, item] { done(item); });
    }
    // The entry is there as soon as the call returns; just the answer waits for the event loop. A
    // test that waits for the entry may therefore see it before the writer hears of its success.
    // An empty callback is allowed.
    void write(const QString& name, const QByteArray& data,
               std::function<void(bool)> done) override {
        entries[name] = data;
        QTimer::singleShot(0, [done] {
            if (done) done(true);
        });
    }
    // Removing a name that is not there also answers true.
    void remove(const QString& name, std::function<void(bool)> done) override {
        entries.remove(name);
        QTimer::singleShot(0, [done] {
            if (done) done(true);
        });
    }
};

/// Cellular data and Wi-Fi as the test says.
class FakeCellular : public platform::CellularData {
public:
    // Copied when updates are requested, so a test has to set it before it sends the signal that
    // makes the pages ask.
    platform::CellularRestriction restriction = platform::CellularRestriction::NotRestricted;
    // Empty stands for no Wi-Fi. It is read at each call, so a change takes effect at once.
    std::optional<QVariantMap> wifi;

    /// How many times the state was told.
    int told = 0;

    // Gives one answer for each call, later and from the event loop, and sends no further updates
    // when the field changes.
    void
    startRestrictionUpdates(std::function<void(platform::CellularRestriction)> update) override {
        // The counter goes up after the callback has returned. Once a test sees the expected
        // count, the page has finished reacting, and a check that no alert was raised means
        // something.
        QTimer::singleShot(0, [this, update, state = restriction] {
            update(state);
            ++told;
        });
    }
    std::optional<QVariantMap> currentWifiInfo() const override { return wifi; }
};

// A window holding either one main page or a tab bar controller, on fake web views.
class TabPagesTest : public ::testing::Test {
protected:
    // The screen is 375 × 667 points at two pixels per point, which gives the 64-point bar that
    // the list frames below are worked out from. The keychain and the cellular fake are installed
    // here, before a test creates its first page.
    void SetUp() override {
        device.screen.size = QSize(375, 667);
        device.screen.mode = QSize(750, 1334);
        platform::Platform::current().keychain = &keychain;
        platform::Platform::current().cellular = &cellular;
    }
    // The window goes first, so its screens are torn down while the platform pointers still lead
    // to live fakes. The pointers are cleared before the fixture's members are destroyed and would
    // leave them dangling.
    void TearDown() override {
        window.reset();
        platform::Platform::current().keychain = nullptr;
        platform::Platform::current().cellular = nullptr;
    }

    // The settings have to be in place before the page is constructed and its view loads. The
    // assertion at the end leaves just this helper when it fails, not the test that called it.
    void startPage(QVariantMap settings) {
        app.setSettings(settings);
        window = std::make_unique<ui::PhoneWindow>();
        page = new ViewController();
        page->setBeginUrl(QStringLiteral("https://site.test/home"));
        window->setRootScreen(page);
        window->show();
        ASSERT_TRUE(waitUntil([this] { return page->isViewLoaded(); }));
    }

    // The map is taken by value, so the two inserts leave the caller's settings alone. They also
    // replace entries with the same keys in it. The controller is created after the settings,
    // since the tabs come from them.
    void startTabs(const QVariantList& tabs, QVariantMap more = {}) {
        more.insert(key("is_bottom_menu"), key("1"));
        more.insert(key("Tabbar"), tabs);
        app.setSettings(more);
        window = std::make_unique<ui::PhoneWindow>();
        controller = new GXViewController();
        window->setRootScreen(controller);
        window->show();
        ASSERT_TRUE(waitUntil([this] { return controller->isViewLoaded(); }));
    }

    // An index outside the list gives null instead of failing.
    ViewController* tab(int i) const { return controller->viewControllers().value(i); }
    // Goes from the screen to its container and from there to the engine view, then finds the fake
    // with the same pointer. The result is null while the screen has no container, as for a tab
    // that was not selected yet, so callers assert on it before use.
    FakeWebView* viewOf(ViewController* screen) const {
        for (FakeWebView* view : engine.views)
            if (screen->myWebView() && screen->myWebView()->myWebView() == view) return view;
        return nullptr;
    }
    // Press and release are sent straight to the button, so the handlers of both have run when
    // this returns. The checks after a tap need no waiting unless the page itself answers later.
    void tapTab(int i) {
        QTest::mousePress(controller->tabBarView()->buttons[i], Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(controller->tabBarView()->buttons[i], Qt::LeftButton, {},
                            QPoint(10, 10));
    }

    /// Lists with these rows on both buttons, each button on "12".
    static QVariantMap listSettings(const QVariantList& left, const QVariantList& right) {
        // Both bars of rows sit one level down, in a map of their own. The right side alone gets a
        // background colour, and a test can tell from it that the setting reached the right table.
        return {{key("is_nav_menu"), key("1")},
                {key("NavBarAlpha"), key("1")},
                {key("NavBarLeftBtnFunction"), key("12")},
                {key("NavBarRightBtnFunction"), key("12")},
                {key("LeftNavBarFunList"), QVariantMap{{key("LeftNavBarFunArray"), left}}},
                {key("RightNavBarFunList"), QVariantMap{{key("RightNavBarFunArray"), right},
                                                        {key("RightListBGColor"), key("00FF00")}}}};
    }

    // The height serves as the sign that the opening has come to its end. A table that does not
    // exist yet counts as not settled, so this can be polled from the moment the button is
    // pressed.
    bool listSettled(NavBarFunctionTable* table, int height) const {
        return table && table->height() == height;
    }

    FakeDevice device;
    FakeEngine engine;
    MemoryKeychain keychain;
    FakeCellular cellular;
    TempApp app;
    // Reset in TearDown, ahead of the fakes declared above it.
    std::unique_ptr<ui::PhoneWindow> window;
    ViewController* page = nullptr;
    GXViewController* controller = nullptr;
};

} // namespace

// Checks the frame arithmetic without a page. A shown list is 667 - 64 - 88 = 515 high. A right
// list starts at 375 - 100 = 275. A closed list has height 0, and the left one then sits at y = -1
// while the right one stays at the bar's lower edge, 64.
TEST(NavListGeometry, ThreeStatesOnBothSidesAndTheSensorInset) {
    using namespace nav_list_geometry;
    struct Case {
        Side side;
        State state;
        // The inset of 44 applies to one side per direction: 3 moves a left list from x = 0 to 44,
        // and 4 moves a right list from 275 to 231. The other pairs in the table leave x alone,
        // which shows that the sides are not mixed up.
        int orientation;
        QRect frame;
    };
    // A 375 × 667 view under a 64-point bar; shown lists end 88 above the bottom.
    for (const Case& c : {Case{Side::Left, State::Created, 1, {0, -1, 100, 0}},
                          Case{Side::Left, State::Shown, 1, {0, 64, 100, 515}},
                          Case{Side::Left, State::Hidden, 3, {44, -1, 100, 0}},
                          Case{Side::Left, State::Shown, 4, {0, 64, 100, 515}},
                          Case{Side::Right, State::Created, 4, {275, 64, 100, 0}},
                          Case{Side::Right, State::Shown, 1, {275, 64, 100, 515}},
                          Case{Side::Right, State::Shown, 4, {231, 64, 100, 515}},
                          Case{Side::Right, State::Hidden, 3, {275, 64, 100, 0}}})
        EXPECT_EQ(frame(c.side, c.state, 375, 667, 64, inset(c.side, c.orientation)), c.frame)
            << int(c.side) << int(c.state) << c.orientation;
    // A view too short for the list gives it no height rather than a negative one.
    EXPECT_EQ(frame(Side::Left, State::Shown, 375, 100, 64, 0).height(), 0);
}

// Follows the right list through opening, a row tap, a switch to the left list, a tap on the dim
// and a page load. The button's "selected" property changes at once in each case, while the dim
// disappears later, so the first is checked directly and the second is waited for.
TEST_F(TabPagesTest, TheRightListOpensOverADimAndItsRowsActThenClose) {
    startPage(listSettings({row("L", "7")},
                           {row("Script", "11", "window.picked = 1"), row("Reload", "7")}));
    FakeWebView* view = viewOf(page);
    ASSERT_TRUE(view);
    page->rightCopyBtnAction();
    // The table is there right after the button action, though its height may still be growing.
    NavBarFunctionTable* right = page->rightNavBarTable();
    ASSERT_TRUE(right);
    ASSERT_TRUE(waitUntil([&] { return listSettled(right, 515); }, 3000));
    EXPECT_EQ(right->geometry(), QRect(275, 64, 100, 515));
    EXPECT_EQ(right->rowCount(), 2);
    // The tap further down depends on this height: y = 22 is the middle of the first row, which
    // covers 0 to 43.
    EXPECT_EQ(NavBarFunctionTable::kRowHeight, 44);
    EXPECT_EQ(right->cellColour, QColor(0, 255, 0));
    ASSERT_TRUE(page->navBarFunCBGView());
    // A tolerance is used because the opacity may be stored with less precision than the literal.
    EXPECT_NEAR(page->navBarFunCBGView()->alpha(), 0.2, 0.001);
    EXPECT_TRUE(page->rightBtn()->property("selected").toBool());
    // The bar stays above the list, the list above the dim.
    const QObjectList order = page->children();
    // Qt paints sibling widgets in the order of the parent's child list, the later ones on top, so
    // comparing positions in that list compares the stacking.
    EXPECT_LT(order.indexOf(page->navBarFunCBGView()), order.indexOf(right));
    EXPECT_LT(order.indexOf(right), order.indexOf(page->navView()));

    // A row "11" runs its script in the page and closes the list.
    QTest::mouseClick(right, Qt::LeftButton, {}, QPoint(50, 22));
    // The count must be exactly one, so a row that acted on both press and release would fail
    // here.
    EXPECT_EQ(view->scripts.count(key("window.picked = 1")), 1);
    EXPECT_FALSE(page->rightBtn()->property("selected").toBool());
    ASSERT_TRUE(waitUntil([&] { return page->navBarFunCBGView() == nullptr; }, 3000));
    // The closed table is kept and has no height; the pointer taken before the closing is still in
    // use here.
    EXPECT_EQ(right->height(), 0);

    // Opening the left list closes the right one; a tap on the dim closes what is open.
    page->rightCopyBtnAction();
    // Comes without waiting for the right list to finish opening, so the switch is tested in the
    // middle of a movement.
    page->leftCopyBtnAction();
    EXPECT_FALSE(page->rightBtn()->property("selected").toBool());
    EXPECT_TRUE(page->leftButton()->property("selected").toBool());
    ASSERT_TRUE(waitUntil([&] { return listSettled(page->leftNavBarTable(), 515); }, 3000));
    // The point lies between the two lists, which cover x from 0 to 99 and from 275 to 374, so the
    // dim receives the tap and no row does.
    QTest::mouseClick(page->navBarFunCBGView(), Qt::LeftButton, {}, QPoint(200, 400));
    EXPECT_FALSE(page->leftButton()->property("selected").toBool());
    ASSERT_TRUE(waitUntil([&] { return page->navBarFunCBGView() == nullptr; }, 3000));

    // A page that starts loading closes an open list.
    page->rightCopyBtnAction();
    // The page's own handler is called with its container, so the fake view does not have to start
    // a real load.
    page->webViewDidStartLoad(page->myWebView());
    EXPECT_FALSE(page->rightBtn()->property("selected").toBool());
    ASSERT_TRUE(waitUntil([&] { return page->navBarFunCBGView() == nullptr; }, 3000));
}

// The action of this row closes the list before the row's own closing step comes round. If that
// step flipped the state instead of setting it, the list would open again, which the last two
// checks would show.
TEST_F(TabPagesTest, ARowThatClosesTheListItselfLeavesItClosed) {
    startPage(listSettings({}, {row("Back", "15")}));
    // Code "15" needs a second window to close, so one is stacked first; the wait makes sure it is
    // on top before the list opens.
    page->myWebView()->openNewWindowWithUrl(QStringLiteral("https://site.test/stacked"));
    ASSERT_TRUE(waitUntil([&] { return page->myWebView()->windowStack().topTag() == 1; }, 3000));
    page->rightCopyBtnAction();
    ASSERT_TRUE(waitUntil([&] { return listSettled(page->rightNavBarTable(), 515); }, 3000));
    // Closing the stacked window starts a load in the one below, which closes the list.
    QTest::mouseClick(page->rightNavBarTable(), Qt::LeftButton, {}, QPoint(50, 22));
    ASSERT_TRUE(waitUntil([&] { return page->myWebView()->windowStack().topTag() == 0; }, 3000));
    ASSERT_TRUE(waitUntil([&] { return page->navBarFunCBGView() == nullptr; }, 3000));
    EXPECT_FALSE(page->rightBtn()->property("selected").toBool());
    // Height 0 together with the unselected button rules out a list that reopened after the dim
    // had gone.
    EXPECT_EQ(page->rightNavBarTable()->height(), 0);
}

// The list's height comes from the view and not from its rows, so no rows still give 515.
TEST_F(TabPagesTest, AnEmptyListStillDimsThePage) {
    startPage(listSettings({}, {}));
    page->leftCopyBtnAction();
    ASSERT_TRUE(waitUntil([&] { return listSettled(page->leftNavBarTable(), 515); }, 3000));
    EXPECT_EQ(page->leftNavBarTable()->rowCount(), 0);
    // With a row in the list y = 10 would fall into row 0, so -1 shows that the row count limits
    // the lookup.
    EXPECT_EQ(page->leftNavBarTable()->rowAt(10), -1);
    EXPECT_NEAR(page->navBarFunCBGView()->alpha(), 0.2, 0.001);
}

// The first tab is selected at the start and loads then; the second gets its view on its first
// tap. From then on a tap follows the tab's own refresh mode. The fakes count loads and reloads
// separately, which keeps the two modes apart.
TEST_F(TabPagesTest, TabPagesLoadAtFirstSelectionAndFollowTheirRefreshMode) {
    QVariantMap first = webTab("https://site.test/a");
    first.insert(key("refreshMode"), key("1"));
    QVariantMap second = webTab("https://site.test/b");
    second.insert(key("refreshMode"), key("2"));
    startTabs({first, second});
    FakeWebView* a = viewOf(tab(0));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->loads, QList<QUrl>{QUrl(key("https://site.test/a"))});
    EXPECT_EQ(tab(0)->currentIndex, key("0"));
    // No view exists for this tab yet, so viewOf() would give null here.
    EXPECT_FALSE(tab(1)->isViewLoaded());

    tapTab(1);
    FakeWebView* b = viewOf(tab(1));
    ASSERT_TRUE(b);
    // One load, although the tab's mode is "2": a first selection must not fetch the address once
    // for loading and once more for going home.
    EXPECT_EQ(b->loads, QList<QUrl>{QUrl(key("https://site.test/b"))});
    EXPECT_EQ(a->loads.size(), 1) << "the other page keeps what it shows";
    // The index of the selected tab reaches the pages that are not selected as well.
    EXPECT_EQ(tab(0)->SuspersionShowIndex, key("1"));

    // Again: "2" goes home, "1" reloads.
    tapTab(1);
    EXPECT_EQ(b->loads.size(), 2);
    EXPECT_EQ(b->loads.last(), QUrl(key("https://site.test/b")));
    tapTab(0);
    // Coming back from another tab is enough for the refresh; the tab need not have been selected
    // before the tap.
    EXPECT_EQ(a->reloads, 1);
    EXPECT_EQ(a->loads.size(), 1);
}

// The hub's signals reach both pages, so each page has to decide whether a signal is meant for it.
// Row signals carry the index of the page, while the floating menu relies on the tab that was
// announced last. Each check looks at the addressed page and mostly at the other one too.
TEST_F(TabPagesTest, OnlyTheNamedPageRunsTheTabFunctionsAndTheFloatingItems) {
    startTabs({webTab("https://site.test/a"), webTab("https://site.test/b")});
    // Creates the second page's view and makes tab 1 the one announced last, which the floating
    // menu and the scanned address below depend on.
    tapTab(1);
    FakeWebView* a = viewOf(tab(0));
    FakeWebView* b = viewOf(tab(1));
    ASSERT_TRUE(a && b);
    auto& hub = NotificationCenter::instance();

    // An up-menu row's address loads in the page of `previousIndex`; a script runs there.
    Q_EMIT hub.tabBarFunctionClick({{key("previousIndex"), key("0")},
                                    {key("function"), key("other")},
                                    {key("jumpUrl"), key("https://site.test/j")}});
    // The function here is not a number, and the row falls back to loading its jump address.
    EXPECT_EQ(a->loads.last(), QUrl(key("https://site.test/j")));
    EXPECT_EQ(b->loads.size(), 1);
    Q_EMIT hub.tabBarFunctionClick({{key("previousIndex"), key("1")},
                                    {key("function"), key("11")},
                                    {key("url"), key("window.x = 1")}});
    EXPECT_EQ(b->scripts.count(key("window.x = 1")), 1);
    EXPECT_EQ(a->scripts.count(key("window.x = 1")), 0);
    Q_EMIT hub.tabBarFunctionClick({{key("previousIndex"), key("1")}, {key("function"), key("7")}});
    EXPECT_EQ(b->reloads, 1);
    // A script address from a row is never loaded.
    Q_EMIT hub.tabBarFunctionClick({{key("previousIndex"), key("0")},
                                    {key("function"), key("10")},
                                    {key("jumpUrl"), key("javascript:alert(1)")}});
    EXPECT_EQ(a->loads.last(), QUrl(key("https://site.test/j")));

    // The floating menu acts on the tab announced last.
    Q_EMIT hub.suspersionBtnClick(
        {{key("floatMenuItemFunction"), key("11")}, {key("floatMenuItemJs"), key("window.f = 1")}});
    // The signal names no page; it is the tap on tab 1 at the start that leads it here.
    EXPECT_EQ(b->scripts.count(key("window.f = 1")), 1);
    EXPECT_EQ(a->scripts.count(key("window.f = 1")), 0);

    // A scanned address: every page takes the title, the selected one loads it.
    Q_EMIT hub.qrCodeResult(
        {{key("urlString"), key("https://site.test/q")}, {key("title"), key("Scanned")}});
    EXPECT_EQ(b->loads.last(), QUrl(key("https://site.test/q")));
    EXPECT_NE(a->loads.last(), QUrl(key("https://site.test/q")));
    // Tab 0 is not selected and still takes the title, in contrast to the address checked just
    // above.
    EXPECT_EQ(tab(0)->titleLabel()->text(), key("Scanned"));
    Q_EMIT hub.qrCodeResult({{key("urlString"), key("abc")}});
    ASSERT_TRUE(waitUntil([] { return ui::shownAlert() != nullptr; }));
    // Both pages hear of the text that is no address, yet a single alert comes out of it.
    EXPECT_EQ(ui::alertsWaiting(), 1);
}

// The request is made on page 0 and concerns tab 1, so it has to pass through the tab bar
// controller. Tab 1 begins with code "7" and no address, and has no view until the change selects
// it.
TEST_F(TabPagesTest, AChangedTabBecomesAWebTabAndLoadsItsNewAddressWhenSelected) {
    startTabs({webTab("https://site.test/a"),
               QVariantMap{{key("btn_url"), key("")}, {key("btn_function"), key("7")}}});
    TabButtonChange change;
    // Tabs are counted from zero, so this is the second button.
    change.num = 1;
    change.url = key("https://site.test/u");
    // Selects the tab as part of the change. The new address has to be stored before that, because
    // the first selection is what loads it.
    change.selectId = 1;
    change.title = key("New");
    change.colorDefault = key("#FF0000");
    tab(0)->jsChangeTabbarBtnTitle(change);
    GXCustomButton* button = controller->tabBarView()->buttons[1];
    // The earlier code "7" is gone; with it in place a tap would not open the address.
    EXPECT_EQ(button->function, key("indexUrl"));
    EXPECT_EQ(button->text(), key("New"));
    EXPECT_EQ(button->normalTitleColour, QColor(255, 0, 0));
    EXPECT_EQ(controller->selectedPage(), 1);
    FakeWebView* u = viewOf(tab(1));
    ASSERT_TRUE(u);
    // The list holds one entry, so neither the old setting nor a second selection caused a load.
    EXPECT_EQ(u->loads, QList<QUrl>{QUrl(key("https://site.test/u"))});
}

// Applies two changes that are not lasting, then asks for the lasting look. The configured bar is
// opaque white, and both colour and alpha have to come back to it.
TEST_F(TabPagesTest, APageWithoutPreferencesBringsBackTheLastingTabBarLook) {
    startTabs({webTab("https://site.test/a")}, {{key("tabBackgroundType"), key("0")},
                                                {key("TabbarBgColor"), key("FFFFFF")},
                                                {key("TabbarAlpha"), key("1")}});
    TabBarView* bar = controller->tabBarView();
    // The page reaches its tab bar controller.
    EXPECT_EQ(tab(0)->tabBarController(), static_cast<TabBarHost*>(controller));
    // "forever" arrives once as a boolean and once as the number 0, and both have to be read as
    // not lasting. The second map has no colour, so it changes the alpha alone.
    controller->changeTabbarBgColor(QVariantMap{
        {key("color"), key("FF0000")}, {key("alpha"), key("1")}, {key("forever"), false}});
    controller->changeTabbarBgColor(QVariantMap{{key("alpha"), key("0.5")}, {key("forever"), 0}});
    EXPECT_NEAR(bar->backgroundColor()->alphaF(), 0.5, 0.01);
    controller->restoreTabBarLook(false);
    // Comparing colours includes the alpha, so this also shows that 0.5 went back to 1.
    EXPECT_EQ(bar->backgroundColor(), QColor(255, 255, 255));
    // With both marks cleared, a later page finds nothing left to restore.
    EXPECT_FALSE(controller->changeTabbarColor);
    EXPECT_FALSE(controller->changeTabbarAlpha);
}

// Two pages hear one "999" and each asks for the cellular state, which is why the count to wait
// for is 2. The answers come one after the other and must still lead to one alert between them.
TEST_F(TabPagesTest, WithoutCellularDataOrWiFiThePageAsksOnce) {
    cellular.restriction = platform::CellularRestriction::Restricted;
    startPage({});
    auto* other = new ViewController(window.get());
    other->setBeginUrl(QStringLiteral("https://site.test/other"));
    // This page is not the window's root and is not shown, so its view has to be loaded by hand
    // before it can take part.
    other->loadViewIfNeeded();
    Q_EMIT NotificationCenter::instance().functionPWKWebview(QStringLiteral("999"));
    ASSERT_TRUE(waitUntil([this] { return cellular.told == 2; }));
    EXPECT_EQ(ui::alertsWaiting(), 1);
    // Removed while the window it was given as parent still exists.
    delete other;
}

// Cellular data stays restricted here, so it is the Wi-Fi entry alone that keeps the alert away.
TEST_F(TabPagesTest, WithWiFiOrCellularDataNobodyAsks) {
    cellular.restriction = platform::CellularRestriction::Restricted;
    cellular.wifi = QVariantMap{{key("SSID"), key("home")}};
    startPage({});
    Q_EMIT NotificationCenter::instance().functionPWKWebview(QStringLiteral("999"));
    // Waiting for the answer first matters, because right after the signal there would be no alert
    // in either case.
    ASSERT_TRUE(waitUntil([this] { return cellular.told == 1; }));
    EXPECT_EQ(ui::alertsWaiting(), 0);
}

// Takes a cookie from the shared jar through a finished load into the keychain, and decodes the
// stored bytes to compare the fields.
TEST_F(TabPagesTest, FinishedPagesKeepTheCookiesInTheKeychain) {
    startPage({});
    // Without an expiry date this is a session cookie, a kind that usually ends with the program,
    // and it is expected to be kept all the same.
    QNetworkCookie cookie("session", "s3cret");
    cookie.setDomain(QStringLiteral("site.test"));
    cookie.setPath(QStringLiteral("/"));
    // The jar refuses cookies it finds invalid, so the result is asserted before anything builds
    // on it.
    ASSERT_TRUE(http::manager().cookieJar()->insertCookie(cookie));
    page->webViewDidFinishLoad(page->myWebView());
    const QString name = QString::fromLatin1(saved_cookies::kKey);
    // The entry appears in the fake at the moment of writing, so the wait ends there and not at
    // the answer to the writer.
    ASSERT_TRUE(waitUntil([&] { return keychain.entries.contains(name); }));
    const QList<QNetworkCookie> kept = saved_cookies::decode(keychain.entries[name]);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].name(), QByteArray("session"));
    EXPECT_EQ(kept[0].value(), QByteArray("s3cret"));
    EXPECT_EQ(kept[0].domain(), QStringLiteral("site.test"));
    // Nothing of it is in the user defaults.
    for (const QFileInfo& file :
         QDir(Folders::current().preferences()).entryInfoList(QDir::Files)) {
        // The raw bytes are searched, so the value would be found under whatever key it was
        // written.
        QFile plist(file.filePath());
        ASSERT_TRUE(plist.open(QIODevice::ReadOnly));
        EXPECT_FALSE(plist.readAll().contains("s3cret"));
    }
}
