/*
 * Checks the tab bar at two levels: the pure arithmetic of its frames, and a whole
 * GXViewController in a window on fake web views. The controller tests write the settings first,
 * then build the window, and from there drive the controller by taps, direct calls or
 * notifications. What a tab does is read from the signals it sends through the shared
 * NotificationCenter and from the addresses the fake views were asked to load. Positions that
 * change by animation are waited for; the rest is read at once.
 */
#include "ScreenFixtures.h"
#include "base/Notifications.h"
#include "screens/BottomStrip.h"
#include "screens/GXViewController.h"
#include "screens/TabGeometry.h"
#include "screens/TabUpMenu.h"
#include "screens/ViewController.h"
#include "support/FakeDevice.h"
#include "support/Wait.h"
#include "ui/PhoneWindow.h"

#include <QSignalSpy>
#include <QTest>

using namespace screens_testing;
using testing_support::waitUntil;

namespace {

// Used for setting values as well as for keys, so that the maps below hold strings throughout.
QString key(const char* name) {
    return QString::fromLatin1(name);
}

// A text of two quote characters, not an empty one. Together with an http address it marks a web
// tab, while an empty code does not.
const QString kQuotes = QStringLiteral("\"\"");

QVariantMap webTab(const char* address) {
    return {{key("btn_url"), key(address)}, {key("btn_function"), kQuotes}};
}

// The second argument need not be an address: a function tab passes it on unread, so it may also
// hold script.
QVariantMap functionTab(const char* code, const char* url = "") {
    return {{key("btn_url"), key(url)}, {key("btn_function"), key(code)}};
}

// A tab bar controller as the window's root, on fake web views.
class TabBarTest : public ::testing::Test {
protected:
    // The window and its screens go first, while the fake device, engine and settings they use
    // still exist.
    void TearDown() override { window.reset(); }

    // Has to run before start(), as the bar is laid out from the screen size. Without this call
    // the fake device is a notched screen, 375 by 812 points.
    void unnotched() {
        device.screen.size = QSize(375, 667);
        device.screen.mode = QSize(750, 1334);
    }

    // The two inserts replace entries of the same name in `more`. The controller is made only
    // after setSettings, so it finds the tabs in place.
    void start(const QVariantList& tabs, QVariantMap more = {}) {
        more.insert(key("is_bottom_menu"), key("1"));
        more.insert(key("Tabbar"), tabs);
        app.setSettings(more);
        window = std::make_unique<ui::PhoneWindow>();
        tabs_ = new GXViewController();
        window->setRootScreen(tabs_);
        window->show();
        ASSERT_TRUE(waitUntil([this] { return tabs_->isViewLoaded(); }));
    }

    // Null for an index without a tab. A function tab has a page here too, though its view stays
    // unloaded.
    ViewController* page(int i) const { return tabs_->viewControllers().value(i); }
    GXCustomButton* button(int i) const { return tabs_->tabBarView()->buttons.value(i); }

    FakeDevice device;
    FakeEngine engine;
    TempApp app;
    std::unique_ptr<ui::PhoneWindow> window;
    GXViewController* tabs_ = nullptr;
};

} // namespace

TEST(TabGeometryTest, BarHeightsAndMenuFrames) {
    // A notch adds 34 points upright and 20 in landscape to the default 49 or the configured
    // height: 49 + 34 = 83, 60 + 20 = 80. Without a notch nothing is added.
    struct Case {
        int configured;
        bool notched, landscape;
        int height;
    };
    // A configured height keeps its home-indicator inset after a rotation too.
    for (const Case& c :
         {Case{0, false, false, 49}, Case{0, true, false, 83}, Case{0, true, true, 69},
          Case{60, true, false, 94}, Case{60, true, true, 80}, Case{60, false, true, 60}})
        EXPECT_EQ(tab_geometry::barHeight(c.configured, c.notched, c.landscape), c.height)
            << c.configured << c.notched << c.landscape;
    // Two rows of 40 points make the height of 80, and the list stands on the bar: 667 - 49 - 80 =
    // 538. It is a little narrower than the 187.5-point button below it.
    EXPECT_EQ(tab_geometry::upMenuFrame(375, 667, 2, 1, 2, 49), QRectF(188, 538, 186, 80));
    EXPECT_EQ(tab_geometry::upMenuFrame(375, 667, 2, 0, 2, 49).x(), 1);
    // The list ends on the bar's top, whatever its height.
    EXPECT_EQ(tab_geometry::upMenuFrame(375, 812, 2, 1, 2, 83).bottom(), 812 - 83);
    // Icon only: the 24-point icon centred; title only: the title fills the button.
    EXPECT_EQ(tab_geometry::buttonContent(125, 49, {24, 24}, false, true).image,
              QRectF(50.5, 12.5, 24, 24));
    EXPECT_EQ(tab_geometry::buttonContent(125, 49, {24, 24}, true, false).title,
              QRectF(0, 0, 125, 49));
    // A travel of the bar's full height, 49 points, takes half a second. A bar already at its goal
    // takes no time.
    EXPECT_EQ(tab_geometry::barTravelSeconds(618, 667, 49), 0.5);
    EXPECT_EQ(tab_geometry::barTravelSeconds(667, 667, 49), 0);
}

TEST_F(TabBarTest, OnlyTheSelectedTabHasAWebViewAndTapsLoadOnFirstSelection) {
    unnotched();
    // The spies must exist before start(), because selecting the home tab sends its click while
    // the controller loads.
    QSignalSpy clicks(&NotificationCenter::instance(), &NotificationCenter::tabBarClick);
    QSignalSpy functions(&NotificationCenter::instance(), &NotificationCenter::tabBarFunctionClick);
    QVariantMap a = webTab("https://site.test/a");
    a.insert(key("refreshMode"), key("1"));
    start({a, functionTab("11", "window.x=1"), webTab("https://site.test/b")},
          {{key("HomePage"), key("2")}});
    // 667 - 49 = 618, and three buttons share the 375 points at 125 each.
    EXPECT_EQ(tabs_->tabBarView()->geometry(), QRect(0, 618, 375, 49));
    // The bar and its buttons are on screen, not only laid out.
    EXPECT_TRUE(tabs_->tabBarView()->isVisible());
    for (QWidget* button : tabs_->tabBarView()->buttons)
        EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button(0)->width(), 125);
    EXPECT_FALSE(page(0)->isViewLoaded());
    EXPECT_FALSE(page(1)->isViewLoaded());
    ASSERT_TRUE(page(2)->isViewLoaded());
    // HomePage counts from 0, so "2" is the third tab. Its page alone gets a web view; the others
    // wait until they are first selected.
    ASSERT_EQ(engine.views.size(), 1);
    EXPECT_EQ(engine.views[0]->loads.value(0), QUrl(QStringLiteral("https://site.test/b")));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toString(), QStringLiteral("2"));

    // Touch-down selects; the tab's refresh mode goes with the signal.
    QTest::mousePress(button(0), Qt::LeftButton, {}, QPoint(60, 20));
    QTest::mouseRelease(button(0), Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_TRUE(page(0)->isViewLoaded());
    EXPECT_TRUE(page(0)->isVisible());
    EXPECT_FALSE(page(2)->isVisible());
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[1][1].toMap().value(key("refreshMode")).toString(), key("1"));
    // Holds the tab now selected, in spite of its name. The function tab below reports it as the
    // page its code is meant for.
    EXPECT_EQ(tabs_->previousIndex, 0);

    // A function tab hands its code to the page and keeps the selection.
    tabs_->selectedIndex(1);
    // The numbers in the signal's map travel as text, and "count" is the number of all tabs,
    // function tabs included.
    ASSERT_EQ(functions.size(), 1);
    const QVariantMap object = functions[0][0].toMap();
    EXPECT_EQ(object.value(key("function")).toString(), key("11"));
    EXPECT_EQ(object.value(key("previousIndex")).toString(), key("0"));
    EXPECT_EQ(object.value(key("url")).toString(), key("window.x=1"));
    EXPECT_EQ(object.value(key("count")).toString(), key("3"));
    EXPECT_EQ(tabs_->selectedPage(), 0);
    EXPECT_FALSE(page(1)->isViewLoaded());

    // Indices that name no tab, and the hairline, select nothing.
    tabs_->selectedIndex(3);
    tabs_->selectedIndex(-1);
    tabs_->changeViewController(tabs_->tabBarView()->line);
    // Still the two clicks from before: the home tab's and the tap's.
    EXPECT_EQ(clicks.size(), 2);
    // Index 7 names no tab and is ignored. For tab 0 the given mode replaces the configured "1",
    // as the last click shows.
    tabs_->jsChangeTabbarWithIndex(7, key("2"));
    tabs_->jsChangeTabbarWithIndex(0, key("2"));
    tabs_->selectedIndex(0);
    EXPECT_EQ(clicks.last()[1].toMap().value(key("refreshMode")).toString(), key("2"));
}

TEST_F(TabBarTest, MarkersAndHomePageEdges) {
    unnotched();
    QSignalSpy clicks(&NotificationCenter::instance(), &NotificationCenter::tabBarClick);
    // An empty code with an http address, and the marker without one, are function tabs.
    start({webTab("https://site.test/a"), functionTab("", "https://site.test/x"),
           QVariantMap{{key("btn_url"), key("/b")}, {key("btn_function"), kQuotes}}},
          {{key("HomePage"), key("3")}});
    // A web tab's code is replaced by "indexUrl" when the buttons are made. The other two keep
    // what the settings gave them, since each lacks one half of the mark.
    EXPECT_EQ(button(0)->function, key("indexUrl"));
    EXPECT_EQ(button(1)->function, QString());
    EXPECT_EQ(button(2)->function, kQuotes);
    // HomePage "3" is one past the last of three tabs, so nothing is selected, no click is sent
    // and no web view is made.
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_TRUE(engine.views.isEmpty());
}

TEST_F(TabBarTest, WithoutWebTabsTheMainAddressPageLoadsAtOnce) {
    unnotched();
    QSignalSpy clicks(&NotificationCenter::instance(), &NotificationCenter::tabBarClick);
    start({functionTab("7"), functionTab("8")}, {{key("MainUrl"), key("https://site.test/m")}});
    // With only function tabs there is nothing to select, so the first page takes the main address
    // and loads without a click signal.
    ASSERT_TRUE(page(0)->isViewLoaded());
    EXPECT_EQ(page(0)->beginUrl(), key("https://site.test/m"));
    EXPECT_TRUE(clicks.isEmpty());
    ASSERT_EQ(engine.views.size(), 1);
    EXPECT_EQ(engine.views[0]->loads.value(0), QUrl(key("https://site.test/m")));
}

TEST_F(TabBarTest, NotchedBarKeepsTheConfiguredHeightOnRotation) {
    start({webTab("https://site.test/a")}, {{key("bottom_menu_height"), key("60")}});
    EXPECT_EQ(tabs_->tabBarView()->geometry(), QRect(0, 812 - 94, 375, 94));
    // The button keeps the configured 60 points; the other 34 of the bar lie below it as inset.
    EXPECT_EQ(button(0)->height(), 60);
    window->setInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft);
    ASSERT_TRUE(waitUntil([this] { return tabs_->width() > tabs_->height(); }));
    EXPECT_EQ(tabs_->tabbarHeight, 80);
    // QRect::bottom() is the last row inside the rectangle, hence the 1 added to reach the
    // screen's height.
    EXPECT_EQ(tabs_->tabBarView()->geometry().bottom() + 1, tabs_->height());
}

TEST_F(TabBarTest, NotchedDefaultBar) {
    start({webTab("https://site.test/a")});
    EXPECT_EQ(tabs_->tabBarView()->geometry(), QRect(0, 729, 375, 83));
}

TEST_F(TabBarTest, ColourSignalsKeepOrSkipTheLastingLook) {
    unnotched();
    start({webTab("https://site.test/a")}, {{key("tabBackgroundType"), key("0")},
                                            {key("TabbarBgColor"), key("FFFFFF")},
                                            {key("TabbarAlpha"), key("1")}});
    TabBarView* bar = tabs_->tabBarView();
    // A colour that isn't lasting is shown and flagged in changeTabbarColor, while tabForeverColor
    // keeps the configured white. The calls in this test give "forever" as a bool, a number and a
    // string, and all three forms are understood.
    tabs_->changeTabbarBgColor(QVariantMap{
        {key("color"), key("FF0000")}, {key("alpha"), key("1")}, {key("forever"), false}});
    EXPECT_EQ(bar->backgroundColor(), QColor(255, 0, 0));
    EXPECT_TRUE(tabs_->changeTabbarColor);
    EXPECT_EQ(tabs_->tabForeverColor, QColor(255, 255, 255));

    // A colour that does not read changes nothing, lasting or not.
    tabs_->changeTabbarBgColor(QVariantMap{
        {key("color"), key("11223344")}, {key("alpha"), key("1")}, {key("forever"), key("1")}});
    EXPECT_EQ(bar->backgroundColor(), QColor(255, 0, 0));
    EXPECT_EQ(tabs_->tabForeverColor, QColor(255, 255, 255));

    // Alpha 0 without a colour changes nothing on screen; a lasting alpha is kept.
    tabs_->changeTabbarBgColor(QVariantMap{{key("alpha"), key("0")}, {key("forever"), 1}});
    EXPECT_EQ(bar->backgroundColor(), QColor(255, 0, 0));
    // The stored alpha and the one on screen part here: 0 is remembered although the bar stays
    // opaque red.
    EXPECT_EQ(tabs_->tabAlpha(), 0);
    tabs_->changeTabbarBgColor(
        QVariantMap{{key("alpha"), key("0.5")}, {key("forever"), key("true")}});
    // The tolerance allows for rounding, since 0.5 falls between two steps of an 8-bit alpha.
    EXPECT_NEAR(bar->backgroundColor()->alphaF(), 0.5, 0.01);
    EXPECT_FALSE(bar->line->isVisible());
    EXPECT_FALSE(tabs_->changeTabbarAlpha);
}

TEST_F(TabBarTest, HidingSlidesTheBarAndTheStripFollows) {
    unnotched();
    start({webTab("https://site.test/a")}, {{key("is_copyrightBtn"), key("1")},
                                            {key("WebAppCodeVersion"), key("3")},
                                            {key("copyrightTitle"), key("Shop")}});
    ASSERT_TRUE(tabs_->copyrightBtn());
    // The strip is 20 points high and sits on the bar: 618 - 20 = 598. With the bar gone it rests
    // on the screen's bottom at 647.
    EXPECT_EQ(tabs_->copyrightBtn()->geometry(), QRect(0, 598, 375, 20));
    EXPECT_EQ(tabs_->copyrightBtn()->text(), key("Shop"));
    EXPECT_TRUE(tabs_->copyrightBtn()->isVisible()); // made after the screen was on screen
    tabs_->tabBarHidden(true);
    // Visibility changes at once in both directions, while the position takes its time and has to
    // be waited for.
    EXPECT_FALSE(tabs_->tabBarView()->isVisible());
    ASSERT_TRUE(waitUntil([this] { return tabs_->tabBarView()->y() == 667; }, 2000));
    EXPECT_EQ(tabs_->copyrightBtn()->y(), 647);
    tabs_->tabBarHidden(false);
    EXPECT_TRUE(tabs_->tabBarView()->isVisible());
    ASSERT_TRUE(waitUntil([this] { return tabs_->tabBarView()->y() == 618; }, 2000));
}

TEST_F(TabBarTest, UpMenuOpensAboveItsTabAndRowsHandTheirContentOn) {
    unnotched();
    QSignalSpy functions(&NotificationCenter::instance(), &NotificationCenter::tabBarFunctionClick);
    QVariantMap menu = functionTab("10");
    menu.insert(
        key("btn_upItems"),
        QVariantList{QVariantMap{{key("displayName"), key("One")},
                                 {key("jumpToUrl"), key("https://site.test/j")},
                                 {key("function"), key("7")}},
                     QVariantMap{{key("displayName"), key("Two")}, {key("function"), key("11")}}});
    start({webTab("https://site.test/a"), menu});
    tabs_->selectedIndex(1);
    ASSERT_TRUE(waitUntil([this] { return !tabs_->itemTableViewHidden(); }, 2000));
    EXPECT_EQ(tabs_->itemTableView()->geometry(), QRect(188, 538, 186, 80));
    // Opening the list sends nothing; only a chosen row does.
    EXPECT_TRUE(functions.isEmpty());

    // Rows are 40 points high, so y = 20 hits the first and y = 60, further down, the second.
    QTest::mouseClick(tabs_->itemTableView(), Qt::LeftButton, {}, QPoint(90, 20));
    ASSERT_EQ(functions.size(), 1);
    const QVariantMap object = functions[0][0].toMap();
    // A row with an address is sent as "other" with that address, and its own code "7" is dropped.
    // The second row has no address, so its code "11" goes out unchanged.
    EXPECT_EQ(object.value(key("function")).toString(), key("other"));
    EXPECT_EQ(object.value(key("jumpUrl")).toString(), key("https://site.test/j"));
    EXPECT_EQ(object.value(key("previousIndex")).toString(), key("0"));
    ASSERT_TRUE(waitUntil([this] { return tabs_->itemTableViewHidden(); }, 2000));

    // Open, then the same tab again closes it.
    tabs_->selectedIndex(1);
    ASSERT_TRUE(waitUntil([this] { return !tabs_->itemTableViewHidden(); }, 2000));
    QTest::mouseClick(tabs_->itemTableView(), Qt::LeftButton, {}, QPoint(90, 60));
    EXPECT_EQ(functions.last()[0].toMap().value(key("function")).toString(), key("11"));
    ASSERT_TRUE(waitUntil([this] { return tabs_->itemTableViewHidden(); }, 2000));
    tabs_->selectedIndex(1);
    ASSERT_TRUE(waitUntil([this] { return !tabs_->itemTableViewHidden(); }, 2000));
    tabs_->selectedIndex(1);
    ASSERT_TRUE(waitUntil([this] { return tabs_->itemTableViewHidden(); }, 2000));
}

TEST_F(TabBarTest, RedPacketStripWithoutAnAddressTellsTheUser) {
    unnotched();
    start({webTab("https://site.test/a")}, {{key("is_copyrightBtn"), key("1")}});
    // The signal's slots run before the emit returns, so the strip can be read without waiting.
    Q_EMIT NotificationCenter::instance().setCopyrightBtn(
        {{key("urlStr"), key("T1")}, {key("url"), QString()}, {key("redpacketID"), key("7")}});
    EXPECT_EQ(tabs_->copyrightBtn()->text(), key("T1"));
    // The id is kept even though the address that came with it is empty.
    EXPECT_EQ(tabs_->copyrightBtn()->redpacketID, key("7"));
}
