#include "ui/GestureArbiter.h"
#include "support/Wait.h"

#include <QPointingDevice>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

// A window with a scrollable area in its lower half and a plain one above it.
class GestureArbiterTest : public ::testing::Test {
protected:
    void SetUp() override {
        top.resize(300, 600);
        scrollable = new QWidget(&top);
        scrollable->setGeometry(0, 300, 300, 300);
        top.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
        arbiter = std::make_unique<ui::GestureArbiter>(top.windowHandle());
        arbiter->setClock([this] { return now; });
        arbiter->registerScrollable(scrollable);
    }

    // One finger: pressed at `from`, then moved through `path`, `ms` apart, then lifted after
    // `restMs` more.
    void stroke(QPoint from, std::initializer_list<QPoint> path, qint64 ms, qint64 restMs = 0) {
        QWindow* window = top.windowHandle();
        QTest::touchEvent(window, device).press(0, from, window);
        QPoint last = from;
        for (const QPoint& point : path) {
            now += ms;
            QTest::touchEvent(window, device).move(0, point, window);
            last = point;
        }
        now += restMs;
        QTest::touchEvent(window, device).release(0, last, window);
    }

    QPointingDevice* device = QTest::createTouchDevice();
    qint64 now = 1000;
    QWidget top;
    QWidget* scrollable = nullptr;
    std::unique_ptr<ui::GestureArbiter> arbiter;
};

} // namespace

TEST_F(GestureArbiterTest, TapsAndOtherWidgetsAreNoDrags) {
    QSignalSpy began(arbiter.get(), &ui::GestureArbiter::dragBegan);
    QSignalSpy ended(arbiter.get(), &ui::GestureArbiter::dragEnded);
    // A tap that wobbles less than the slop.
    stroke(QPoint(100, 400), {QPoint(103, 404)}, 10);
    // A drag over the widget that is not registered.
    stroke(QPoint(100, 100), {QPoint(100, 50), QPoint(100, 10)}, 10);
    // A drag over a registered widget that went.
    arbiter->unregisterScrollable(scrollable);
    stroke(QPoint(100, 500), {QPoint(100, 450)}, 10);
    EXPECT_EQ(began.count(), 0);
    EXPECT_EQ(ended.count(), 0);
}

TEST_F(GestureArbiterTest, ASlowDragEndsWithoutDeceleration) {
    QSignalSpy began(arbiter.get(), &ui::GestureArbiter::dragBegan);
    QSignalSpy ended(arbiter.get(), &ui::GestureArbiter::dragEnded);
    QSignalSpy settled(arbiter.get(), &ui::GestureArbiter::decelerationEnded);
    // Up by 100 points, then the finger rests before it lifts.
    stroke(QPoint(100, 550), {QPoint(100, 520), QPoint(100, 480), QPoint(100, 450)}, 200, 300);
    ASSERT_EQ(began.count(), 1);
    EXPECT_EQ(began[0][0].value<QWidget*>(), scrollable);
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended[0][0].value<QWidget*>(), scrollable);
    EXPECT_FALSE(ended[0][1].toBool());
    // Scrolling after a slow drag starts no settling.
    arbiter->scrollSettled(scrollable);
    QCoreApplication::processEvents();
    EXPECT_EQ(settled.count(), 0);
}

TEST_F(GestureArbiterTest, AFlingDeceleratesUntilTheContentRests) {
    QSignalSpy ended(arbiter.get(), &ui::GestureArbiter::dragEnded);
    QSignalSpy settled(arbiter.get(), &ui::GestureArbiter::decelerationEnded);
    // 120 points in 30 ms: far above the fling speed. A drag may leave the widget.
    stroke(QPoint(100, 580), {QPoint(100, 540), QPoint(100, 500), QPoint(100, 260)}, 10);
    ASSERT_EQ(ended.count(), 1);
    EXPECT_TRUE(ended[0][1].toBool());
    EXPECT_EQ(settled.count(), 0);

    // The content still moves: each report puts the end off.
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 5; ++i) {
        arbiter->scrollSettled(scrollable);
        ASSERT_FALSE(waitUntil([&] { return settled.count() > 0; }, 40));
    }
    ASSERT_TRUE(waitUntil([&] { return settled.count() == 1; }, 2000));
    EXPECT_GE(clock.elapsed(), 5 * 40 + ui::GestureArbiter::kSettleMs / 2);
    EXPECT_EQ(settled[0][0].value<QWidget*>(), scrollable);
    // At rest nothing more comes, and a stray report starts nothing.
    arbiter->scrollSettled(scrollable);
    EXPECT_FALSE(waitUntil([&] { return settled.count() > 1; }, 2 * ui::GestureArbiter::kSettleMs));
}

TEST_F(GestureArbiterTest, AFingerOnAFlyingContentStopsIt) {
    QSignalSpy began(arbiter.get(), &ui::GestureArbiter::dragBegan);
    QSignalSpy settled(arbiter.get(), &ui::GestureArbiter::decelerationEnded);
    stroke(QPoint(100, 580), {QPoint(100, 540), QPoint(100, 500)}, 10);
    // The next touch catches it: no end of deceleration, a new drag instead.
    stroke(QPoint(100, 450), {QPoint(100, 420), QPoint(100, 400)}, 200, 300);
    EXPECT_EQ(began.count(), 2);
    EXPECT_FALSE(waitUntil([&] { return settled.count() > 0; }, 2 * ui::GestureArbiter::kSettleMs));
}

TEST_F(GestureArbiterTest, APanTellsItsWayAndItsSpeed) {
    QSignalSpy began(arbiter.get(), &ui::GestureArbiter::panBegan);
    QSignalSpy moved(arbiter.get(), &ui::GestureArbiter::panMoved);
    QSignalSpy ended(arbiter.get(), &ui::GestureArbiter::panEnded);
    // Right by 90 points in three steps of 20 ms: 1500 points a second at the lift.
    stroke(QPoint(50, 400), {QPoint(80, 400), QPoint(110, 402), QPoint(140, 402)}, 20);
    ASSERT_EQ(began.count(), 1);
    EXPECT_EQ(began[0][1].toPointF(), QPointF(30, 0));
    EXPECT_EQ(moved.count(), 2);
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended[0][1].toPointF(), QPointF(90, 2));
    EXPECT_NEAR(ended[0][2].toPointF().x(), 1500, 1);
    EXPECT_FALSE(ended[0][3].toBool());
}
