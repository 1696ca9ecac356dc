// The floating button and its menu: where the button comes to rest, how the box lays out its
// items, and both under a mouse acting as a finger.

#include "screens/SuspersionBtn.h"
#include "screens/SuspersionShowView.h"
#include "support/Wait.h"
#include "ui/Alerts.h"
#include "ui/NavigationStack.h"
#include "ui/PhoneWindow.h"
#include "ui/Screen.h"
#include "ui/TouchInput.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;

TEST(FloatingButton, ComesToRestInsideTheMarginsByBand) {
    // On this upright screen a 50 point button rests at x 5 or at 375 - 50 - 5 = 320. The lowest
    // rest is 667 - 50 - 5 = 612, or 572 on a notched screen, which keeps 45 points free below and
    // 30 above.
    const QSize phone(375, 667);
    struct Case {
        const char* name;
        QRect dropped;
        bool notched;
        QRect rest;
    };
    // Only the middle band pulls the button to a side; the top and bottom bands keep x unless it
    // breaks a margin. The tie row uses a width of 51 because 162 + 25.5 is exactly 187.5, half of
    // 375.
    const QList<Case> cases = {
        {"the middle band goes to the nearer side", {200, 300, 50, 50}, false, {320, 300, 50, 50}},
        {"left of the middle goes left", {100, 300, 50, 50}, false, {5, 300, 50, 50}},
        {"a centre on the middle goes right", {162, 300, 51, 50}, false, {319, 300, 51, 50}},
        {"the first layout from (100, 100)", {100, 100, 50, 50}, false, {5, 100, 50, 50}},
        {"the top band keeps x", {150, 10, 50, 50}, false, {150, 5, 50, 50}},
        {"the top band of a notched screen", {150, 40, 50, 50}, true, {150, 30, 50, 50}},
        {"off the left in the top band", {-20, 10, 50, 50}, false, {5, 5, 50, 50}},
        {"off the right in the top band", {350, 10, 50, 50}, false, {320, 5, 50, 50}},
        {"the bottom band keeps x", {150, 600, 50, 50}, false, {150, 612, 50, 50}},
        {"the bottom band of a notched screen", {150, 600, 50, 50}, true, {150, 572, 50, 50}},
        {"just above the bottom band", {200, 547, 50, 50}, false, {320, 547, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(suspersion::snappedFrame(c.dropped, phone, c.notched), c.rest);
    }
    // Turned, a notched screen keeps both sides 44 points clear of the sensor housing; the
    // classic screen keeps its margins of 5.
    const QSize turned(812, 375);
    // The 44 points come on top of the margin of 5, so x runs from 49 to 812 - 50 - 49 = 713 in
    // every band. On a notched screen the lowest rest is 375 - 50 - 45 = 280.
    const QList<Case> landscape = {
        {"the first layout on a notched screen", {100, 100, 50, 50}, true, {49, 100, 50, 50}},
        {"the right side of a notched screen", {600, 100, 50, 50}, true, {713, 100, 50, 50}},
        {"under the housing in the top band", {20, 10, 50, 50}, true, {49, 30, 50, 50}},
        {"under the housing in the bottom band", {740, 300, 50, 50}, true, {713, 280, 50, 50}},
        {"clear of the housing the band keeps x", {60, 300, 50, 50}, true, {60, 280, 50, 50}},
        {"a classic screen turned", {100, 100, 50, 50}, false, {5, 100, 50, 50}},
        {"a classic screen's top band", {2, 10, 50, 50}, false, {2, 5, 50, 50}},
    };
    for (const Case& c : landscape) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(suspersion::snappedFrame(c.dropped, turned, c.notched), c.rest);
    }
}

TEST(FloatingMenu, FlowsItemsInRowsOfThreeAndGrowsTheBox) {
    using suspersion::ItemType;
    struct Case {
        const char* name;
        QList<ItemType> items;
        QList<QRect> frames;
        // Rows are 53 high with 10 above, between and below: one row makes 73, two make 136, and
        // an empty box falls back to 70.
        int height;
    };
    const QList<Case> cases = {
        {"no items keep 70", {}, {}, 70},
        {"four titled items",
         QList<ItemType>(4, ItemType::TitleAndImage),
         {{5, 10, 60, 53}, {70, 10, 60, 53}, {135, 10, 60, 53}, {5, 73, 60, 53}},
         136},
        {"images alone have a wider gap",
         QList<ItemType>(3, ItemType::ImageOnly),
         {{12, 10, 53, 53}, {77, 10, 53, 53}, {142, 10, 53, 53}},
         73},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Columns are 65 apart for both kinds of item. In a box 256 wide a fourth one would end at
        // 260, past the edge, so the fourth item starts a new row.
        const suspersion::BoxLayout layout = suspersion::flowItems(c.items, 256);
        EXPECT_EQ(layout.items, c.frames);
        EXPECT_EQ(layout.height, c.height);
    }
    EXPECT_EQ(suspersion::itemType(QStringLiteral("T"), false), ItemType::TitleOnly);
    EXPECT_EQ(suspersion::itemType(QString(), true), ItemType::ImageOnly);
    // An item with neither title nor image still gets a type and counts as a title.
    EXPECT_EQ(suspersion::itemType(QString(), false), ItemType::TitleOnly);
    EXPECT_EQ(suspersion::itemType(QStringLiteral("T"), true), ItemType::TitleAndImage);
}

namespace {

void sendMouse(QWidget* widget, QEvent::Type type, QPoint global) {
    // Worked out afresh for each event, because the button moves under the drag and its local
    // coordinates shift with it.
    const QPointF local = widget->mapFromGlobal(QPointF(global));
    // On a release the button has already left the set of held buttons, as Qt reports it for a
    // real mouse.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, QPointF(global), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

/// Drags `button` by `way` in steps, as a finger would.
void drag(QWidget* button, QPoint way) {
    // The start is fixed in global coordinates, at the centre of a 50 point button; measured from
    // the moving button, the steps would add up.
    const QPoint start = button->mapToGlobal(QPoint(25, 25));
    sendMouse(button, QEvent::MouseButtonPress, start);
    // Multiplying before dividing makes the tenth move land exactly on the release point.
    for (int step = 1; step <= 10; ++step)
        sendMouse(button, QEvent::MouseMove, start + way * step / 10);
    sendMouse(button, QEvent::MouseButtonRelease, start + way);
}

QImage icon() {
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::yellow);
    return image;
}

} // namespace

TEST(FloatingButton, ADragMovesItWithoutAClickAndItGlidesToRest) {
    QWidget screen;
    screen.resize(375, 667);
    auto* button = new SuspersionBtn(&screen);
    button->setGeometry(100, 100, 50, 50);
    button->setSuperView(&screen);
    button->addPanGestureRecognizer();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    // The button starts in the middle band at x 100, left of the centre, so it must settle at x 5
    // before the drags begin.
    button->snap();
    ASSERT_TRUE(waitUntil([&] { return button->geometry() == QRect(5, 100, 50, 50); }, 5000));

    struct Case {
        QPoint origin;
        QRect rest;
    };
    for (const Case& c : {Case{{200, 300}, {320, 300, 50, 50}}, Case{{150, 10}, {150, 5, 50, 50}},
                          Case{{150, 600}, {150, 612, 50, 50}}}) {
        SCOPED_TRACE(c.origin.x() * 1000 + c.origin.y());
        // The distance is taken from where the last drag left the button, so that its corner is
        // dropped on the origin: from (320, 300) to (150, 10) is (-170, -290).
        drag(button, c.origin - button->pos());
        // The target is known as soon as the finger lifts, while the geometry only reaches it
        // after the glide, hence one direct check and one wait.
        EXPECT_EQ(button->restingFrame(), c.rest);
        ASSERT_TRUE(waitUntil([&] { return button->geometry() == c.rest; }, 5000));
    }
    EXPECT_EQ(clicks, 0);

    // Shows that the zero above came from the drags and not from a button that cannot click.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
    EXPECT_EQ(clicks, 1);

    // A turned screen lays the button out again, still on screen.
    screen.resize(667, 375);
    // The last rest was (150, 612). On the turned screen the bottom band keeps x 150 and puts y at
    // 375 - 50 - 5 = 320.
    ASSERT_TRUE(waitUntil([&] { return button->geometry() == QRect(150, 320, 50, 50); }, 5000));
    EXPECT_TRUE(screen.rect().contains(button->geometry()));
}

// A finger, not only a mouse: in the phone's window the button follows the touch without a
// click, and a tap with the finger clicks.
TEST(FloatingButton, FollowsAFingerAndATapClicks) {
    ui::PhoneWindow window;
    auto* root = new ui::Screen;
    window.setRootScreen(root);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* button = new SuspersionBtn(root);
    button->setGeometry(5, 100, 50, 50);
    button->setSuperView(root);
    button->addPanGestureRecognizer();
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });

    // The finger goes from (30, 125), the button's centre, to (230, 325). The button would drop at
    // (205, 300), right of the middle, and so rests at x 320.
    QList<QPoint> path;
    for (int step = 0; step <= 10; ++step)
        path << QPoint(30 + step * 20, 125 + step * 20);
    // The touches enter at the window, not at the button, so finding the button under the finger
    // is part of the check.
    ui::TouchInput::slideFinger(window.windowHandle(), path);
    EXPECT_TRUE(waitUntil([&] { return button->restingFrame() == QRect(320, 300, 50, 50); }));
    ASSERT_TRUE(waitUntil([&] { return button->geometry() == QRect(320, 300, 50, 50); }, 5000));
    EXPECT_EQ(clicks, 0);

    // (345, 325) is the centre of the button at its new rest; its old place would be missed.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(345, 325));
    EXPECT_TRUE(waitUntil([&] { return clicks == 1; }));
}

// The window's alert stays over the floating button when the phone turns and the button
// glides to its new place.
TEST(FloatingButton, AnAlertStaysOverItThroughATurn) {
    ui::PhoneWindow window;
    auto* root = new ui::NavigationStack;
    window.setRootScreen(root);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* button = new SuspersionBtn;
    button->setGeometry(5, 600, 50, 50);
    button->setSuperView(root);
    root->addOverlay(button);
    ui::showAlert(ui::Alert{QStringLiteral("提示"), QStringLiteral("turn"), {}});
    ASSERT_TRUE(waitUntil([] { return ui::shownAlert() != nullptr; }));
    QPointer<QWidget> alert = ui::shownAlert();

    window.setInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft);
    // The wait lets the glide finish first, since the stacking order has to hold after the button
    // has moved, not only while it waits.
    ASSERT_TRUE(waitUntil([&] { return button->geometry() == QRect(5, 320, 50, 50); }, 5000));
    const QPoint centre = button->mapTo(&window, button->rect().center());
    // childAt gives the topmost widget at that point. If the glide had raised the button, it would
    // be found here instead of the alert or one of its parts.
    QWidget* top = window.childAt(centre);
    EXPECT_TRUE(top && (top == alert || alert->isAncestorOf(top)));
    // The test removes the alert itself so that it does not outlast the window; deleting a pointer
    // that is already null does nothing.
    delete alert.data();
}

TEST(FloatingMenu, FourItemsShowCentredAndATapRunsOneActionOnce) {
    QWidget host;
    host.resize(375, 667);
    int pagePresses = 0;
    auto* page = new QPushButton(&host);
    // The page button fills the host beneath the menu, so a press that gets through anywhere is
    // counted.
    page->setGeometry(host.rect());
    QObject::connect(page, &QPushButton::pressed, [&] { ++pagePresses; });
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    // The test never deletes the menu. The guarded pointer turns null when the menu destroys
    // itself, and that is how closing is detected.
    QPointer<SuspersionShowView> menu = new SuspersionShowView(256);
    QStringList ran;
    for (const char* title : {"A", "B", "C", "D"}) {
        const QString name = QString::fromLatin1(title);
        // The name is captured by value because it ends with each round of the loop; the list is
        // captured by reference to collect the runs.
        menu->addCustomButtonTitle(name, icon(), [&ran, name] { ran.append(name); });
    }
    menu->setShouldDismissOnTapOutside(true);
    menu->showViewController(&host, QString(), QImage(), 2.0);
    // The box is centred, rounding down: (375 - 256) / 2 gives 59 and (667 - 136) / 2 gives 265.
    EXPECT_EQ(menu->contentView()->geometry(), QRect(59, 265, 256, 136));
    QList<QPoint> origins;
    for (const SuspersionShowButton* item : menu->inputs())
        origins.append(item->pos());
    EXPECT_EQ(origins, (QList<QPoint>{{5, 10}, {70, 10}, {135, 10}, {5, 73}}));

    // Between the items nothing happens.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, QPoint(59 + 250, 265 + 30));
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_FALSE(menu->isHidden());

    SuspersionShowButton* second = menu->inputs().at(1);
    // Several clicks in a row must run the action once. The item is used again after the first, so
    // the menu may not destroy it while handling that click.
    QTest::mouseDClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(30, 25));
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(30, 25));
    EXPECT_EQ(ran, QStringList{QStringLiteral("B")});
    ASSERT_TRUE(waitUntil([&] { return menu.isNull(); }, 5000));
    EXPECT_EQ(pagePresses, 0);
}

TEST(FloatingMenu, AnEmptyBoxClosesOnATapBesideItAndTheTapStopsThere) {
    QWidget host;
    host.resize(375, 667);
    int pagePresses = 0;
    auto* page = new QPushButton(&host);
    page->setGeometry(host.rect());
    QObject::connect(page, &QPushButton::pressed, [&] { ++pagePresses; });
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    QPointer<SuspersionShowView> menu = new SuspersionShowView(256);
    menu->addCustomButtonTitle(QStringLiteral("no image"), QImage(), {});
    menu->addCustomButtonTitle(QString(), icon(), {});
    EXPECT_EQ(menu->inputs().at(0)->subuttonType(), suspersion::ItemType::TitleOnly);
    EXPECT_EQ(menu->inputs().at(1)->subuttonType(), suspersion::ItemType::ImageOnly);
    // Beside a titled item the image keeps its own size and column: 12 + 65 = 77, where a titled
    // one would start at 70.
    EXPECT_EQ(menu->inputs().at(1)->geometry(), QRect(77, 10, 53, 53));
    menu->setShouldDismissOnTapOutside(true);
    menu->showViewController(&host, QString(), QImage(), 2.0);
    // (20, 20) lies left of the box, which starts at x 59, and above it, so the tap counts as
    // outside.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    ASSERT_TRUE(waitUntil([&] { return menu.isNull(); }, 5000));
    // The tap that closes the menu is used up by it and must not press the page as well.
    EXPECT_EQ(pagePresses, 0);
}
