// The secondary page screen on fake web views: its bar, the confined first address, the bar
// toggle and going back.

#include "ScreenFixtures.h"
#include "screens/CustomNavBar.h"
#include "screens/QRCodeResultController.h"
#include "support/FakeDevice.h"
#include "support/Wait.h"
#include "ui/NavigationStack.h"
#include "ui/PhoneWindow.h"

#include <QLabel>

using namespace screens_testing;
using testing_support::waitUntil;

namespace {

// Holds one window with a navigation stack on fake parts. Members are destroyed in reverse order,
// so the window goes before the settings, engine and device it was built on. The stack is reached
// through a plain pointer and exists only after start().
class SecondaryPageTest : public ::testing::Test {
protected:
    // The settings go in before any screen is built. The empty root screen lies under the pages,
    // so that going back from one has somewhere to land.
    void start(const QVariantMap& settings = {{QStringLiteral("is_nav_menu"), "1"},
                                              {QStringLiteral("NavBarAlpha"), "1"}}) {
        app.setSettings(settings);
        window = std::make_unique<ui::PhoneWindow>();
        stack = new ui::NavigationStack();
        stack->setRoot(new ui::Screen());
        window->setRootScreen(stack);
        window->show();
    }
    // Waits for the push to end as well as for the view to load, since the tests read positions
    // straight afterwards. A timeout is recorded as a failure, but the page is still returned.
    QRCodeResultController* open(const QString& address, const QString& title = {}) {
        auto* page = QRCodeResultController::pushWithUrl(stack, address, title);
        EXPECT_TRUE(waitUntil([&] { return page->isViewLoaded() && !stack->isMoving(); }));
        return page;
    }
    // The first web view made, or null while there is none. A second page's view is at index 1.
    FakeWebView* view() const { return engine.views.value(0); }

    FakeDevice device;
    FakeEngine engine;
    TempApp app;
    std::unique_ptr<ui::PhoneWindow> window;
    ui::NavigationStack* stack = nullptr;
};

TEST_F(SecondaryPageTest, NotchedPortraitBarAndTheAddressAsOpened) {
    start();
    QRCodeResultController* page = open(QStringLiteral("http://h.test/a?x=%20"));
    ASSERT_TRUE(view());
    ASSERT_EQ(view()->loads.size(), 1);
    // Compared as encoded bytes, so that a "%20" decoded to a space or escaped again to "%2520"
    // would show.
    EXPECT_EQ(view()->loads.first().toEncoded(), QByteArray("http://h.test/a?x=%20"));
    EXPECT_EQ(page->constraints.navHight, 88);
    EXPECT_EQ(page->constraints.leftBtnTop, 44);
    // The page starts under the 88-point bar and ends at 88 + 690 = 778, which leaves 34 points
    // free at the bottom of the 812-point screen.
    EXPECT_EQ(page->myWebView()->geometry(), QRect(0, 88, 375, 690));

    // Hidden, a notched bar keeps its 44-point status area, and the toggle brings it back.
    page->jsHiddenNavBarNonParametric();
    EXPECT_TRUE(waitUntil([&] { return page->constraints.navHight == 44; }));
    // The page's top goes to 0, not to 44: it runs on beneath the status area that the bar still
    // covers.
    EXPECT_EQ(page->myWebView()->geometry().top(), 0);
    page->jsHiddenNavBarNonParametric();
    EXPECT_TRUE(waitUntil([&] { return page->constraints.navHight == 88; }));
    EXPECT_EQ(page->myWebView()->geometry(), QRect(0, 88, 375, 690));
}

TEST_F(SecondaryPageTest, OutsideAddressesAreConfined) {
    start();
    // Built from the bundle folder of this run, because a file address is judged by where it lies
    // and not by its scheme alone.
    const QString inside = app.bundleDir() + QStringLiteral("/LocalResource/page.html");
    app.writeFile(QStringLiteral("LocalResource/page.html"), "<p>");
    struct Case {
        QString address;
        bool loads;
    } cases[] = {
        {QStringLiteral("javascript:alert(1)"), false},
        {QStringLiteral("JavaScript:alert(1)"), false},
        {QStringLiteral("file:///etc/passwd"), false},
        {QUrl::fromLocalFile(inside).toString(), true},
        {QUrl::fromLocalFile(app.bundleDir() + "/LocalResource/../../x").toString(), false},
        {QStringLiteral("data:text/html,hi"), true},
        {QStringLiteral("weixin://x"), false},
        {QStringLiteral("https://h.test/"), true},
        {QStringLiteral("HTTPS://h.test/"), true},
        // No web address at all, though they begin like one.
        {QStringLiteral("http"), false},
        {QStringLiteral("https:path"), false},
        {QStringLiteral("http:///path"), false},
    };
    // An empty answer means the address is refused. The mixed-case rows show that the scheme is
    // matched without regard to case. The path with two ".." steps begins inside LocalResource but
    // climbs out of the bundle folder, so its beginning alone must not decide.
    for (const Case& c : cases)
        EXPECT_EQ(confinedOutsideUrl(c.address).has_value(), c.loads) << c.address.toStdString();
}

TEST_F(SecondaryPageTest, TitleFollowsTheDocumentOnlyWithoutOneGivenAndBackPopsLast) {
    start();
    QRCodeResultController* titled = open(QStringLiteral("https://h.test/"), QStringLiteral("Own"));
    view()->pageTitle = QStringLiteral("Document");
    // The loading callbacks are called directly, so the title is tested without waiting for the
    // fake view to report anything.
    titled->webViewLoading(titled->myWebView());
    EXPECT_EQ(titled->titleLabel()->text(), QStringLiteral("Own"));

    QRCodeResultController* plain = open(QStringLiteral("https://h.test/b"));
    // The titled page is still on the stack below and owns view 0, so this page's view is number
    // 1.
    FakeWebView* second = engine.views.value(1);
    ASSERT_TRUE(second);
    second->pageTitle = QStringLiteral("Document");
    plain->webViewDidFinishLoad(plain->myWebView());
    EXPECT_EQ(plain->titleLabel()->text(), QStringLiteral("Document"));

    // With history the page goes back and the screen stays; without, the screen goes.
    second->back = true;
    plain->back();
    EXPECT_EQ(stack->top(), plain);
    second->back = false;
    // A QPointer turns null when its object is destroyed, so the wait below proves that the popped
    // screen is deleted and not merely taken off the stack.
    QPointer<QRCodeResultController> gone(plain);
    plain->back();
    EXPECT_TRUE(waitUntil([&] { return !gone && stack->top() == titled; }));
}

// Only a finger that went far enough, mostly sideways to the right and still moving swipes.
TEST(SecondaryPageSwipe, FarSidewaysAndQuick) {
    // Each refused row breaks one condition while the others hold. Between them the rows fix the
    // distance limit between 49 and 50 points; the speed limit lies somewhere above 100 and up to
    // 300. A little vertical way is allowed: 20 against 50 passes, 70 against 120 does not.
    struct Case {
        QPointF way, velocity;
        bool swipe;
    } cases[] = {
        {{120, 10}, {900, 0}, true},    {{50, -20}, {300, 0}, true},
        {{49, 0}, {900, 0}, false},     // too short
        {{120, 70}, {900, 500}, false}, // more down than sideways
        {{200, 0}, {100, 0}, false},    // a slow drag, or a finger that rested before it lifted
        {{-120, 0}, {-900, 0}, false},  // leftwards
    };
    for (const Case& c : cases)
        EXPECT_EQ(QRCodeResultController::isRightSwipe(c.way, c.velocity), c.swipe)
            << c.way.x() << "," << c.way.y() << " at " << c.velocity.x();
}

} // namespace
