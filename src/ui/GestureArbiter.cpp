#include "ui/GestureArbiter.h"

#include <QEvent>
#include <QLineF>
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
    connect(&m_settle, &QTimer::timeout, this, [this] {
        QPointer<QWidget> widget = std::exchange(m_decelerating, nullptr);
        if (widget) Q_EMIT decelerationEnded(widget);
    });
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(kLongPressMs);
    connect(&m_longPress, &QTimer::timeout, this, &GestureArbiter::pressHeld);
    if (window) window->installEventFilter(this);
}

void GestureArbiter::pressHeld() {
    QWidget* widget = m_touched;
    if (!widget || m_dragging) return;
    Q_EMIT longPressed(widget, widget->mapFromGlobal(m_start));
}

GestureArbiter::~GestureArbiter() {
    if (m_window) m_window->removeEventFilter(this);
}

void GestureArbiter::registerScrollable(QWidget* widget) {
    if (!widget || m_scrollables.contains(widget)) return;
    m_scrollables.append(widget);
}

void GestureArbiter::unregisterScrollable(QWidget* widget) {
    m_scrollables.removeAll(widget);
    if (m_touched == widget) {
        m_touched = nullptr;
        m_dragging = false;
        m_longPress.stop();
    }
    if (m_decelerating == widget) stopDecelerating();
}

void GestureArbiter::scrollSettled(QWidget* widget) {
    if (widget && widget == m_decelerating) m_settle.start();
}

void GestureArbiter::setClock(Clock clock) {
    m_clock = std::move(clock);
}

QWidget* GestureArbiter::scrollableAt(const QPointF& globalPosition) const {
    for (qsizetype i = m_scrollables.size() - 1; i >= 0; --i) {
        QWidget* widget = m_scrollables.at(i);
        if (!widget || !widget->isVisible()) continue;
        if (widget->window()->windowHandle() != m_window) continue;
        if (widget->rect().contains(widget->mapFromGlobal(globalPosition).toPoint())) return widget;
    }
    return nullptr;
}

bool GestureArbiter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window) return false;
    switch (event->type()) {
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
    for (const QEventPoint& point : touch->points()) {
        if (point.state() == QEventPoint::Pressed && !m_touched) {
            if (QWidget* widget = scrollableAt(point.globalPosition()))
                begin(widget, point.id(), point.globalPosition());
            continue;
        }
        if (!m_touched || point.id() != m_pointId) continue;
        if (point.state() == QEventPoint::Released) {
            end(point.globalPosition(), false);
        } else if (point.state() == QEventPoint::Updated) {
            move(point.globalPosition());
        }
    }
    return false;
}

void GestureArbiter::begin(QWidget* widget, int pointId, const QPointF& position) {
    // A finger on a flying content stops it; the next drag starts afresh.
    stopDecelerating();
    m_touched = widget;
    m_pointId = pointId;
    m_start = position;
    m_dragging = false;
    m_samples.clear();
    m_samples.push_back({position, m_clock()});
    m_longPress.start();
}

void GestureArbiter::move(const QPointF& position) {
    const qint64 now = m_clock();
    m_samples.push_back({position, now});
    while (m_samples.size() > 2 && now - m_samples.front().ms > kSpeedWindowMs)
        m_samples.pop_front();
    if (!m_dragging && QLineF(m_start, position).length() >= kSlop) {
        m_dragging = true;
        m_longPress.stop();
        QPointer<QWidget> widget = m_touched;
        Q_EMIT dragBegan(widget);
        if (widget) Q_EMIT panBegan(widget, position - m_start);
    } else if (m_dragging) {
        Q_EMIT panMoved(m_touched, position - m_start);
    }
}

QPointF GestureArbiter::liftVelocity() const {
    const qint64 now = m_samples.back().ms;
    const Sample* oldest = &m_samples.back();
    for (const Sample& sample : m_samples) {
        if (now - sample.ms <= kSpeedWindowMs) {
            oldest = &sample;
            break;
        }
    }
    const qint64 span = now - oldest->ms;
    // A lift in the same millisecond as the last move counts as a quick one.
    const QPointF way = m_samples.back().position - oldest->position;
    return way * 1000.0 / double(span > 0 ? span : 1);
}

double GestureArbiter::liftSpeed() const {
    const qint64 now = m_samples.back().ms;
    const Sample* oldest = &m_samples.back();
    for (const Sample& sample : m_samples) {
        if (now - sample.ms <= kSpeedWindowMs) {
            oldest = &sample;
            break;
        }
    }
    const double distance = QLineF(oldest->position, m_samples.back().position).length();
    const qint64 span = now - oldest->ms;
    if (span <= 0) return distance > 0 ? std::numeric_limits<double>::infinity() : 0;
    return distance * 1000.0 / double(span);
}

void GestureArbiter::end(const QPointF& position, bool cancelled) {
    m_longPress.stop();
    QPointer<QWidget> widget = std::exchange(m_touched, nullptr);
    m_pointId = -1;
    if (!m_dragging || !widget) {
        m_dragging = false;
        return;
    }
    m_dragging = false;
    m_samples.push_back({position, m_clock()});
    const bool fling = !cancelled && liftSpeed() > kFlingSpeed;
    const QPointF velocity = cancelled ? QPointF() : liftVelocity();
    m_samples.clear();
    if (fling) {
        m_decelerating = widget;
        m_settle.start();
    }
    Q_EMIT dragEnded(widget, fling);
    if (widget) Q_EMIT panEnded(widget, position - m_start, velocity, cancelled);
}

void GestureArbiter::stopDecelerating() {
    m_settle.stop();
    m_decelerating = nullptr;
}

} // namespace ui
