/*
 * Follows one finger at a time on a window, through an event filter, and reports it as long press,
 * drag, pan and deceleration signals for the registered scrollable widgets. Mouse and touch events
 * both feed begin(), move() and end(), which keep the touched widget, the starting point and the
 * recent samples for the speed. Events normally pass on to the widgets as well; once claimTouch()
 * is called, those widgets get a cancel and the filter holds back the rest of a mouse finger or of
 * a touch that a widget had taken.
 */
#include "ui/GestureArbiter.h"

#include "ui/TouchInput.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <limits>

namespace ui {

GestureArbiter::GestureArbiter(QWindow* window, QObject* parent)
    : QObject(parent), m_window(window) {
    m_elapsed.start();
    m_clock = [this] { return m_elapsed.elapsed(); };
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    // Fires kSettleMs after the lift or the last scrollSettled(), whichever is later. The field is
    // cleared before the signal, so a slot already finds no deceleration running.
    connect(&m_settle, &QTimer::timeout, this, [this] {
        QPointer<QWidget> widget = std::exchange(m_decelerating, nullptr);
        if (widget) Q_EMIT decelerationEnded(widget);
    });
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(kLongPressMs);
    connect(&m_longPress, &QTimer::timeout, this, &GestureArbiter::pressHeld);
    if (window) window->installEventFilter(this);
}

// Reports where the finger went down, in the widget's coordinates. The touch stays open, so a drag
// may still follow a long press.
void GestureArbiter::pressHeld() {
    QWidget* widget = m_touched;
    if (!widget || m_dragging) return;
    Q_EMIT longPressed(widget, widget->mapFromGlobal(m_start));
}

GestureArbiter::~GestureArbiter() {
    if (m_window) m_window->removeEventFilter(this);
}

void GestureArbiter::setWindow(QWindow* window) {
    if (window == m_window) return;
    if (m_window) m_window->removeEventFilter(this);
    // A touch under way can't go on in another window, so it ends as cancelled at its last known
    // position.
    if (m_touched) end(m_samples.empty() ? m_start : m_samples.back().position, true);
    m_window = window;
    if (window) window->installEventFilter(this);
}

void GestureArbiter::registerScrollable(QWidget* widget) {
    if (!widget || m_scrollables.contains(widget)) return;
    m_scrollables.append(widget);
}

void GestureArbiter::unregisterScrollable(QWidget* widget) {
    m_scrollables.removeAll(widget);
    // The touch is dropped without dragEnded or panEnded.
    if (m_touched == widget) {
        m_touched = nullptr;
        m_dragging = false;
        m_longPress.stop();
    }
    if (m_decelerating == widget) stopDecelerating();
}

void GestureArbiter::scrollSettled(QWidget* widget) {
    // Each call starts the wait again, so the end is reported only once the scrolling has been
    // quiet for kSettleMs.
    if (widget && widget == m_decelerating) m_settle.start();
}

void GestureArbiter::setClock(Clock clock) {
    m_clock = std::move(clock);
}

// The widget a finger at `globalPosition` reaches, as the window delivers it.
QWidget* GestureArbiter::touchedWidget(const QPointF& globalPosition) const {
    if (!m_window) return nullptr;
    return widgetAt(m_window, m_window->mapFromGlobal(globalPosition));
}

// Walks up from the touched widget, itself included, so the innermost visible scrollable wins when
// they are nested.
QWidget* GestureArbiter::scrollableAt(QWidget* touched) const {
    for (QWidget* widget = touched; widget; widget = widget->parentWidget()) {
        if (m_scrollables.contains(widget) && widget->isVisible()) return widget;
    }
    return nullptr;
}

std::optional<QPointF> GestureArbiter::touchStart() const {
    if (!m_touched) return std::nullopt;
    return m_start;
}

// Takes effect once per touch; begin() opens the next claim.
void GestureArbiter::claimTouch() {
    if (!m_touched || m_claimed) return;
    m_claimed = true;
    if (!m_window) return;
    if (m_pointId == kMouseFinger) {
        // The widget under the mouse lets go; the rest of the finger is the pan's alone.
        m_cancelling = true;
        cancelMouseFinger(
            m_window, m_pressed,
            m_window->mapFromGlobal(m_samples.empty() ? m_start : m_samples.back().position));
        m_cancelling = false;
        return;
    }
    // No widget took this touch, so there is none to cancel.
    if (!m_touchTaken) return;
    // The window sends the cancel on to every widget that holds a point of this touch.
    QTouchEvent cancel(QEvent::TouchCancel, m_device);
    // The cancel passes through this object's own filter, which would otherwise take it for the
    // end of the finger and close the pan.
    m_cancelling = true;
    QCoreApplication::sendEvent(m_window, &cancel);
    m_cancelling = false;
}

bool GestureArbiter::mouseFinger(QMouseEvent* mouse) {
    // Qt's own mouse events of a touch, and the app's own release of a cancel, are no finger.
    if (mouse->source() != Qt::MouseEventNotSynthesized) return false;
    const QPointF position = mouse->globalPosition();
    if (mouse->type() == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton || m_touched) return false;
        QWidget* touched = touchedWidget(position);
        // A finger on a page arrives again as a touch, and is followed there.
        if (takesTouches(touched)) return false;
        if (QWidget* widget = scrollableAt(touched)) {
            begin(widget, kMouseFinger, position, false, nullptr);
            // Has to follow begin(), which resets m_pressed.
            m_pressed = touched;
        }
        return false;
    }
    if (!m_touched || m_pointId != kMouseFinger) return false;
    // Kept from before the event, because end() clears m_claimed and the release of a claimed
    // finger must be held back too. m_claimed is read again at the end for a claim made by a slot
    // during this very event.
    const bool claimed = m_claimed;
    if (mouse->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
        move(position);
    } else if (mouse->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        end(position, false);
    } else {
        return false;
    }
    // A claimed finger goes on to the pan only; the widget under it had its cancel.
    return claimed || m_claimed;
}

bool GestureArbiter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || m_cancelling) return false;
    if (event->type() == fingerCancelledEvent()) {
        if (m_touched) end(m_samples.empty() ? m_start : m_samples.back().position, true);
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // Drops the entries that have become null before the list is searched.
        m_scrollables.removeAll(nullptr);
        return mouseFinger(static_cast<QMouseEvent*>(event));
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        break;
    default:
        return false;
    }
    m_scrollables.removeAll(nullptr);
    auto* touch = static_cast<QTouchEvent*>(event);
    if (event->type() == QEvent::TouchCancel) {
        if (m_touched) end(m_samples.empty() ? m_start : m_samples.back().position, true);
        return false;
    }
    const bool wasClaimed = m_claimed;
    for (const QEventPoint& point : touch->points()) {
        if (point.state() == QEventPoint::Pressed && !m_touched) {
            QWidget* touched = touchedWidget(point.globalPosition());
            if (QWidget* widget = scrollableAt(touched))
                begin(widget, point.id(), point.globalPosition(), takesTouches(touched),
                      touch->pointingDevice());
            continue;
        }
        // Further fingers are ignored until the followed one lifts, even over another scrollable.
        if (!m_touched || point.id() != m_pointId) continue;
        if (point.state() == QEventPoint::Released) {
            end(point.globalPosition(), false);
        } else if (point.state() == QEventPoint::Updated) {
            move(point.globalPosition());
        }
    }
    // A claimed touch that took a widget goes on to the pan only; the widget had its cancel.
    return (wasClaimed || m_claimed) && m_touchTaken;
}

void GestureArbiter::begin(QWidget* widget, int pointId, const QPointF& position, bool taken,
                           const QPointingDevice* device) {
    // A finger on a flying content stops it; the next drag starts afresh.
    stopDecelerating();
    m_touched = widget;
    m_pointId = pointId;
    m_start = position;
    m_dragging = false;
    m_claimed = false;
    m_touchTaken = taken;
    m_device = device;
    m_pressed = nullptr;
    m_samples.clear();
    m_samples.push_back({position, m_clock()});
    m_longPress.start();
}

void GestureArbiter::move(const QPointF& position) {
    const qint64 now = m_clock();
    m_samples.push_back({position, now});
    // Forgets samples older than the speed window but keeps at least two, however slow the finger.
    while (m_samples.size() > 2 && now - m_samples.front().ms > kSpeedWindowMs)
        m_samples.pop_front();
    // The distance is measured from the start until it reaches kSlop once; after that the finger
    // stays a drag, even back at its starting point. The first pan offset therefore already
    // contains that distance.
    if (!m_dragging && QLineF(m_start, position).length() >= kSlop) {
        m_dragging = true;
        m_longPress.stop();
        // A slot of dragBegan may delete the widget, so it is checked again before panBegan.
        QPointer<QWidget> widget = m_touched;
        Q_EMIT dragBegan(widget);
        if (widget) Q_EMIT panBegan(widget, position - m_start);
    } else if (m_dragging) {
        Q_EMIT panMoved(m_touched, position - m_start);
    }
}

// Finds the oldest sample still inside the window before the last one; there has to be at least
// one sample. A finger that rests longer than the window before it lifts leaves only the lift
// itself, which gives speed 0 and no fling.
const GestureArbiter::Sample& GestureArbiter::speedWindowStart() const {
    const qint64 now = m_samples.back().ms;
    for (const Sample& sample : m_samples)
        if (now - sample.ms <= kSpeedWindowMs) return sample;
    return m_samples.back();
}

QPointF GestureArbiter::liftVelocity() const {
    const Sample& oldest = speedWindowStart();
    const qint64 span = m_samples.back().ms - oldest.ms;
    // A lift in the same millisecond as the last move counts as a quick one.
    const QPointF way = m_samples.back().position - oldest.position;
    // Pixels per second: 30 pixels up within 20 ms give (0, -1500).
    return way * 1000.0 / double(span > 0 ? span : 1);
}

double GestureArbiter::liftSpeed() const {
    const Sample& oldest = speedWindowStart();
    const double distance = QLineF(oldest.position, m_samples.back().position).length();
    const qint64 span = m_samples.back().ms - oldest.ms;
    // Movement within a single millisecond counts as infinitely fast and so as a fling, while
    // liftVelocity() stays finite for the slots.
    if (span <= 0) return distance > 0 ? std::numeric_limits<double>::infinity() : 0;
    return distance * 1000.0 / double(span);
}

// Closes the touch. Its state is cleared before the signals go out, so slots see no finger down; a
// touch that never became a drag ends without a signal.
void GestureArbiter::end(const QPointF& position, bool cancelled) {
    m_longPress.stop();
    QPointer<QWidget> widget = std::exchange(m_touched, nullptr);
    m_pointId = -1;
    m_pressed = nullptr;
    m_claimed = false;
    if (!m_dragging || !widget) {
        m_dragging = false;
        return;
    }
    m_dragging = false;
    m_samples.push_back({position, m_clock()});
    // A cancelled drag neither flings nor passes on a velocity.
    const bool fling = !cancelled && liftSpeed() > kFlingSpeed;
    const QPointF velocity = cancelled ? QPointF() : liftVelocity();
    m_samples.clear();
    if (fling) {
        m_decelerating = widget;
        // Started here so that decelerationEnded comes even when scrollSettled() is never called.
        m_settle.start();
    }
    Q_EMIT dragEnded(widget, fling);
    if (widget) Q_EMIT panEnded(widget, position - m_start, velocity, cancelled);
}

// Ends the wait silently: content stopped by a new finger gets no decelerationEnded.
void GestureArbiter::stopDecelerating() {
    m_settle.stop();
    m_decelerating = nullptr;
}

} // namespace ui
