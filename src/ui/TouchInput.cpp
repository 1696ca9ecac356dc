/*
 * Turns left-button mouse input on one window into a single finger, sent on as touch events or
 * left as mouse events. The event filter picks the form at the press, from the widget under it,
 * and m_finger keeps that choice until the release. For a touch finger the filter swallows the
 * mouse event and a QTest sequence sends the touch in its place. A cancel tells the receiver that
 * the finger is gone and leaves the state at Cancelled, which swallows the moves and the release
 * still to come.
 */
#include "ui/TouchInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <QTouchEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtesttouch.h>

namespace ui {

// Climbs from the widget to its window and stops there, so a dialog does not inherit the attribute
// from its parent. Null gives false, which makes a press on nothing a mouse finger.
bool takesTouches(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->testAttribute(Qt::WA_AcceptTouchEvents)) return true;
        if (w->isWindow()) break;
    }
    return false;
}

QWidget* widgetAt(QWindow* window, QPointF position) {
    if (!window) return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() != window) continue;
        QWidget* leaf = top->childAt(position.toPoint());
        return leaf ? leaf : top;
    }
    return nullptr;
}

QEvent::Type fingerCancelledEvent() {
    // Registered once, on the first call; a new registration per call would give numbers that
    // sender and receiver could not match.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void cancelMouseFinger(QWindow* window, QWidget* pressed, QPointF at) {
    if (!window) return;
    QEvent windowCancel(fingerCancelledEvent());
    QCoreApplication::sendEvent(window, &windowCancel);
    // Like a press, the cancel goes up from the widget under the finger to the one that takes it.
    QPointer<QWidget> target = pressed;
    // A receiver may delete the pressed widget; the QPointer then turns null, which ends this walk
    // and keeps the next one from starting.
    for (QWidget* widget = target; widget; widget = widget->parentWidget()) {
        QEvent cancel(fingerCancelledEvent());
        // Events start out accepted, so without this the first widget would end the walk even if
        // it ignored the cancel.
        cancel.setAccepted(false);
        QCoreApplication::sendEvent(widget, &cancel);
        if (cancel.isAccepted() || !target || widget->isWindow()) break;
    }
    for (QWidget* widget = target; widget; widget = widget->parentWidget()) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setDown(false); // a button that is not down lets go without a click
            break;
        }
        if (widget->isWindow()) break;
    }
    // Ends Qt's hold on the mouse; marked as the app's own so that the filters let it pass.
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, window->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier, Qt::MouseEventSynthesizedByApplication);
    QCoreApplication::sendEvent(window, &release);
}

TouchInput::TouchInput(QWindow* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_device(QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen,
                                        QInputDevice::Capability::Position)) {
    if (window) window->installEventFilter(this);
}

void TouchInput::setWindow(QWindow* window) {
    if (window == m_window) return;
    if (m_window) m_window->removeEventFilter(this);
    m_touch.reset();
    m_finger = Finger::None;
    m_window = window;
    if (window) window->installEventFilter(this);
}

TouchInput::~TouchInput() {
    if (m_window) m_window->removeEventFilter(this);
}

void TouchInput::dropTouch() {
    if (!m_touch) return;
    // Emptied before the cancel goes out, so a handler that comes back here finds no touch to
    // cancel twice.
    m_touch.reset();
    if (!m_window) return;
    QTouchEvent cancel(QEvent::TouchCancel, m_device.get());
    QCoreApplication::sendEvent(m_window, &cancel);
}

void TouchInput::cancelFinger() {
    switch (m_finger) {
    case Finger::Touch:
        dropTouch();
        break;
    case Finger::Mouse:
        cancelMouseFinger(m_window, m_pressed, m_last);
        break;
    case Finger::None:
    case Finger::Cancelled:
        return;
    }
    m_finger = Finger::Cancelled;
}

bool TouchInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->source() != Qt::MouseEventNotSynthesized)
        return false; // Qt's own from an unhandled touch, or the app's own release
    const QPointF position = mouse->position();
    switch (type) {
    case QEvent::MouseButtonPress: {
        if (mouse->button() != Qt::LeftButton) return false;
        // A finger whose lift never came (the window lost the mouse) ends here.
        dropTouch();
        m_last = position;
        QWidget* target = widgetAt(m_window, position);
        if (!takesTouches(target)) {
            m_finger = Finger::Mouse;
            m_pressed = target;
            return false;
        }
        m_finger = Finger::Touch;
        // Made without auto-commit, so each step goes out by its own commit and dropping the
        // sequence sends nothing. commit(false) delivers the event without running the event loop.
        m_touch = std::make_unique<QTest::QTouchEventSequence>(
            QTest::touchEvent(m_window, m_device.get(), false));
        m_touch->press(0, position.toPoint(), m_window).commit(false);
        return true;
    }
    case QEvent::MouseMove:
        if (m_finger == Finger::None) return false; // hover
        m_last = position;
        if (m_finger == Finger::Touch && m_touch)
            m_touch->move(0, position.toPoint(), m_window).commit(false);
        // Swallows moves for Touch and for Cancelled; a mouse finger's drag goes through.
        return m_finger != Finger::Mouse;
    case QEvent::MouseButtonRelease: {
        if (mouse->button() != Qt::LeftButton || m_finger == Finger::None) return false;
        // Cleared before the touch goes out, so handlers of the lift already find no finger down.
        // A cancelled finger ends here too: its release is swallowed and the next press starts
        // afresh.
        const Finger finger = std::exchange(m_finger, Finger::None);
        m_pressed = nullptr;
        if (finger == Finger::Touch && m_touch) {
            auto touch = std::move(m_touch);
            touch->release(0, position.toPoint(), m_window).commit(false);
        }
        return finger != Finger::Mouse;
    }
    case QEvent::MouseButtonDblClick:
        // Qt adds this after the second press of a double click. A page had that press as a
        // touch; a widget gets this in its place, and takes it as a press.
        return mouse->button() == Qt::LeftButton && m_finger == Finger::Touch;
    default:
        return false;
    }
}

void TouchInput::slideFinger(QWindow* window, const QList<QPoint>& path) {
    if (!window || path.isEmpty()) return;
    QTest::mousePress(window, Qt::LeftButton, {}, path.first());
    // Three points give a press, two moves and a release, with the last move and the release at
    // the same place; one point gives a tap.
    for (const QPoint& point : path.mid(1))
        QTest::mouseMove(window, point);
    QTest::mouseRelease(window, Qt::LeftButton, {}, path.last());
}

} // namespace ui
