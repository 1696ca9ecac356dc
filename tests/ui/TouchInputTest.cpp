/*
 * Drives a shown 300 by 400 window with synthetic mouse events and checks which widgets receive
 * them as touches and which as plain mouse input. The fixture attaches a ui::TouchInput to the
 * window's QWindow, so the tests send their events to that handle, in window coordinates, instead
 * of to a widget. TouchTarget accepts touches and records them in its own coordinates, while a
 * button and a slider stand for widgets that want the mouse.
 */
#include "ui/TouchInput.h"

#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTouchEvent>
#include <gtest/gtest.h>

namespace {

/// Takes touches and notes each one, with where it was.
class TouchTarget : public QWidget {
public:
    struct Seen {
        QEvent::Type type;
        QPoint position;
        // Lets a whole recorded sequence be compared with an expected list in one check.
        bool operator==(const Seen&) const = default;
    };
    QList<Seen> seen;
    int mousePresses = 0;

    explicit TouchTarget(QWidget* parent) : QWidget(parent) {
        // Qt sends touch events only to widgets that carry this attribute.
        setAttribute(Qt::WA_AcceptTouchEvents);
    }

protected:
    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            auto* touch = static_cast<QTouchEvent*>(event);
            // The point's position is relative to this widget, so a press at (40, 50) in the
            // window on a target placed at (20, 30) is kept as (20, 20).
            seen.append({event->type(), touch->points().first().position().toPoint()});
            // Accepting the begin event makes this widget the receiver of the updates and the end
            // that follow.
            event->accept();
            return true;
        }
        default:
            return QWidget::event(event);
        }
    }
    void mousePressEvent(QMouseEvent*) override { ++mousePresses; }
};

class TouchInputTest : public testing::Test {
protected:
    QWidget window;
    // Declared after the window, so it is destroyed first, while the QWindow it was given still
    // exists.
    std::unique_ptr<ui::TouchInput> touch;

    void SetUp() override {
        window.resize(300, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // windowHandle() is null until the window has been created natively, so this has to follow
        // show().
        touch = std::make_unique<ui::TouchInput>(window.windowHandle());
    }
};

} // namespace

TEST_F(TouchInputTest, PlainButtonsStillClick) {
    QPushButton button("确定", &window);
    button.setGeometry(50, 50, 100, 40);
    // A child added to a parent that is already visible stays hidden until it is shown itself.
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 70));
    EXPECT_EQ(clicks, 1);
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 70));
    // The counter is not reset: one from the single click plus two from the double click.
    EXPECT_EQ(clicks, 3); // a double tap is two taps
}

TEST_F(TouchInputTest, TouchWidgetsGetTheFingerWhereTheMouseIs) {
    TouchTarget target(&window);
    target.setGeometry(20, 30, 200, 300);
    target.show();
    QWindow* handle = window.windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(40, 50));
    QTest::mouseMove(handle, QPoint(60, 120));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(80, 200)); // moves there first
    // Each position is the window position less the target's origin (20, 30): (60, 120) gives (40,
    // 90) and (80, 200) gives (60, 170), the latter once for the move and once for the release.
    EXPECT_EQ(target.seen, QList<TouchTarget::Seen>({{QEvent::TouchBegin, {20, 20}},
                                                     {QEvent::TouchUpdate, {40, 90}},
                                                     {QEvent::TouchUpdate, {60, 170}},
                                                     {QEvent::TouchEnd, {60, 170}}}));
    EXPECT_EQ(target.mousePresses, 0); // taken touches come back as no mouse

    // Without a button down, moving is hovering, not a touch.
    target.seen.clear();
    QTest::mouseMove(handle, QPoint(100, 100));
    EXPECT_TRUE(target.seen.isEmpty());
}

TEST_F(TouchInputTest, ItsTouchScreenGoesWithItEvenInTheMiddleOfATouch) {
    // Every window that shows makes one; a screen left listed would pile up for the app's life.
    TouchTarget target(&window);
    target.setGeometry(0, 0, 300, 400);
    target.show();
    // Once touch is gone this pointer is only compared by address, never followed.
    const QInputDevice* screen = touch->device();
    ASSERT_TRUE(QInputDevice::devices().contains(screen));
    QWindow* handle = window.windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(40, 50));
    ASSERT_EQ(target.seen.size(), 1);

    // The finger is still down here, so the touch has begun and has no end yet.
    touch.reset();
    EXPECT_FALSE(QInputDevice::devices().contains(screen));
    // The mouse is a mouse again.
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(40, 50));
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(60, 70));
    // Still the one begin from before the reset; the release and the click added no touch, and the
    // click alone accounts for the one mouse press.
    EXPECT_EQ(target.seen.size(), 1);
    EXPECT_EQ(target.mousePresses, 1);
}

// What lands beside a page gets the mouse as it is, moves included, so that a slider follows the
// finger; a cancelled finger lets go of it without a click and its rest reaches nobody.
TEST_F(TouchInputTest, OtherWidgetsGetTheMouseWithItsMovesUntilTheFingerIsCancelled) {
    QSlider slider(Qt::Horizontal, &window);
    slider.setGeometry(20, 20, 260, 40);
    slider.setRange(0, 1000);
    slider.show();
    QPushButton button("确定", &window);
    button.setGeometry(50, 200, 100, 40);
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    QWindow* handle = window.windowHandle();
    // initFrom() fills in only what is common to widgets, so orientation and range are set by
    // hand; the position stays 0, as the slider's own value does.
    const QStyleOptionSlider option = [&] {
        QStyleOptionSlider o;
        o.initFrom(&slider);
        o.orientation = Qt::Horizontal;
        o.maximum = 1000;
        return o;
    }();
    const QPoint grip =
        slider.style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider)
            .center() +
        slider.pos();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    for (int x = grip.x(); x <= 150; x += 10)
        QTest::mouseMove(handle, QPoint(x, grip.y()));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(150, grip.y()));
    // The slider spans x from 20 to 280, so 150 is its middle and the value lands near 500; the
    // margin allows for the style's handle size.
    EXPECT_GT(slider.value(), 400);
    EXPECT_LT(slider.value(), 600);

    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(100, 220));
    EXPECT_TRUE(button.isDown());
    touch->cancelFinger();
    EXPECT_FALSE(button.isDown());
    // (102, 222) is still on the button, so the absent click is due to the cancel and not to
    // sliding off.
    QTest::mouseMove(handle, QPoint(102, 222));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(102, 222));
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(100, 220));
    EXPECT_EQ(clicks, 1);
}
