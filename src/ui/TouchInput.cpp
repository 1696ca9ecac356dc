#include "ui/TouchInput.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWindow>
#include <QtTest/qtesttouch.h>

namespace ui {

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
    m_window = window;
    if (window) window->installEventFilter(this);
}

TouchInput::~TouchInput() {
    if (m_window) m_window->removeEventFilter(this);
}

bool TouchInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->source() != Qt::MouseEventNotSynthesized)
        return false; // Qt's own from an unhandled touch
    const QPoint position = mouse->position().toPoint();
    switch (type) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton || m_touch) return false;
        m_touch = std::make_unique<QTest::QTouchEventSequence>(
            QTest::touchEvent(m_window, m_device.get(), false));
        m_touch->press(0, position, m_window).commit(false);
        return true;
    case QEvent::MouseMove:
        if (!m_touch) return false; // hover
        m_touch->move(0, position, m_window).commit(false);
        return true;
    case QEvent::MouseButtonRelease: {
        if (mouse->button() != Qt::LeftButton || !m_touch) return false;
        auto touch = std::move(m_touch);
        touch->release(0, position, m_window).commit(false);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // The second press of a double click arrives as this; it is a tap like the first.
        return mouse->button() == Qt::LeftButton;
    default:
        return false;
    }
}

void TouchInput::slideFinger(QWindow* window, const QList<QPoint>& path) {
    if (!window || path.isEmpty()) return;
    QTest::mousePress(window, Qt::LeftButton, {}, path.first());
    for (const QPoint& point : path.mid(1))
        QTest::mouseMove(window, point);
    QTest::mouseRelease(window, Qt::LeftButton, {}, path.last());
}

} // namespace ui
