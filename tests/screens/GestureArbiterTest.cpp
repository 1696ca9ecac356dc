#include "ui/GestureArbiter.h"
#include "support/TouchScreen.h"
#include "support/Wait.h"

#include <QPointingDevice>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

// A widget that takes touches and counts what reaches it.
class TouchTaker : public QWidget {
public:
    explicit TouchTaker(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_AcceptTouchEvents);
    }
    QList<QEvent::Type> seen;

protected:
    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            seen.append(event->type());
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }
};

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

    testing_support::TouchScreen device;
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

TEST_F(GestureArbiterTest, AWidgetUnderAnotherGetsNoDrags) {
    QSignalSpy began(arbiter.get(), &ui::GestureArbiter::panBegan);
    auto* cover = new QWidget(&top);
    cover->setGeometry(0, 450, 300, 150);
    cover->show();
    stroke(QPoint(100, 500), {QPoint(150, 500), QPoint(200, 500)}, 10);
    EXPECT_EQ(began.count(), 0);
    // Beside the cover, on a child of the watched widget, or through a cover that lets input
    // pass, the drag is the watched widget's.
    stroke(QPoint(100, 350), {QPoint(150, 350), QPoint(200, 350)}, 10);
    auto* child = new QWidget(scrollable);
    child->setGeometry(0, 0, 50, 50);
    child->show();
    stroke(QPoint(20, 320), {QPoint(60, 320), QPoint(90, 320)}, 10);
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    stroke(QPoint(100, 500), {QPoint(150, 500), QPoint(200, 500)}, 10);
    ASSERT_EQ(began.count(), 3);
    for (const QList<QVariant>& signal : began)
        EXPECT_EQ(signal[0].value<QWidget*>(), scrollable);
}

TEST_F(GestureArbiterTest, AClaimedTouchIsCancelledForThePageAndGoesOnAsAPan) {
    auto* page = new TouchTaker(scrollable);
    page->setGeometry(scrollable->rect());
    page->show();
    QSignalSpy moved(arbiter.get(), &ui::GestureArbiter::panMoved);
    QSignalSpy ended(arbiter.get(), &ui::GestureArbiter::panEnded);
    std::optional<QPointF> start;
    QObject::connect(arbiter.get(), &ui::GestureArbiter::panBegan, [&] {
        start = arbiter->touchStart();
        arbiter->claimTouch();
    });
    stroke(QPoint(50, 400), {QPoint(80, 400), QPoint(110, 400), QPoint(140, 400)}, 20);
    ASSERT_TRUE(start);
    EXPECT_EQ(*start, QPointF(top.mapToGlobal(QPoint(50, 400))));
    EXPECT_EQ(page->seen, (QList<QEvent::Type>{QEvent::TouchBegin, QEvent::TouchCancel}));
    EXPECT_EQ(moved.count(), 2);
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended[0][1].toPointF(), QPointF(90, 0));
    EXPECT_FALSE(arbiter->touchStart());

    // The next touch is the page's again.
    page->seen.clear();
    QObject::disconnect(arbiter.get(), &ui::GestureArbiter::panBegan, nullptr, nullptr);
    stroke(QPoint(50, 400), {QPoint(80, 400)}, 20);
    EXPECT_EQ(page->seen,
              (QList<QEvent::Type>{QEvent::TouchBegin, QEvent::TouchUpdate, QEvent::TouchEnd}));
}

// A finger on a native widget reaches it as the mouse; the arbiter follows it all the same, and
// a claim takes it from the widget: the button under it lets go without a click.
TEST_F(GestureArbiterTest, AMouseFingerOnAWidgetPansAndAClaimTakesItFromTheWidget) {
    auto* button = new QPushButton(scrollable);
    button->setGeometry(scrollable->rect());
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QSignalSpy moved(arbiter.get(), &ui::GestureArbiter::panMoved);
    QSignalSpy ended(arbiter.get(), &ui::GestureArbiter::panEnded);
    QObject::connect(arbiter.get(), &ui::GestureArbiter::panBegan, [&] { arbiter->claimTouch(); });
    QWindow* window = top.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(50, 400));
    EXPECT_TRUE(button->isDown());
    for (const int x : {80, 110, 140}) {
        now += 20;
        QTest::mouseMove(window, QPoint(x, 400));
    }
    EXPECT_FALSE(button->isDown());
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(140, 400));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(moved.count(), 2);
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended[0][1].toPointF(), QPointF(90, 0));
    EXPECT_FALSE(ended[0][3].toBool());

    // Unclaimed, the widget keeps its finger: a tap clicks.
    QObject::disconnect(arbiter.get(), &ui::GestureArbiter::panBegan, nullptr, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(150, 450));
    EXPECT_EQ(clicks, 1);
}
