#include "screens/SuspersionBtn.h"

#include "ui/Notch.h"
#include "ui/TouchInput.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>

namespace suspersion {

QRect snappedFrame(const QRect& frame, const QSize& screen, bool notched) {
    const int x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    const int sw = screen.width(), sh = screen.height();
    const int topLimit = notched ? 46 : 20;
    // Turned on a notched screen, both sides keep clear of the sensor housing, as the page does.
    const int inset = ui::sideInset(notched, sw > sh);
    const int side = inset + 5;
    auto keptX = [&] {
        if (x < inset) return side;
        if (x + w > sw - inset) return sw - w - side;
        return x;
    };
    if (y < topLimit) return {keptX(), notched ? 30 : 5, w, h};
    if (y + h + 70 > sh) return {keptX(), sh - h - 5 - (notched ? 40 : 0), w, h};
    // Twice the centre against the width keeps the comparison exact for odd sizes.
    const int newX = 2 * x + w < sw ? side : sw - w - side;
    return {newX, y, w, h};
}

} // namespace suspersion

namespace {
/// A finger must move this far (points) before a touch counts as a drag.
constexpr double kSlop = 8;
} // namespace

SuspersionBtn::SuspersionBtn(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
    setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_glide = new QPropertyAnimation(this, "geometry", this);
    m_glide->setDuration(200);
}

SuspersionBtn::~SuspersionBtn() = default;

void SuspersionBtn::setSuperView(QWidget* view) {
    if (m_superView) m_superView->removeEventFilter(this);
    m_superView = view;
    if (m_superView) m_superView->installEventFilter(this);
}

void SuspersionBtn::addPanGestureRecognizer() {
    m_panEnabled = true;
}

QRect SuspersionBtn::restingFrame() const {
    return m_glide->state() == QAbstractAnimation::Running ? m_glide->endValue().toRect()
                                                           : geometry();
}

void SuspersionBtn::snap() {
    const QWidget* screen = m_superView ? m_superView.data() : parentWidget();
    if (!screen) return;
    m_glide->stop();
    const QRect target =
        suspersion::snappedFrame(geometry(), screen->size(), ui::deviceIsNotched());
    if (target == geometry()) return;
    m_glide->setStartValue(geometry());
    m_glide->setEndValue(target);
    m_glide->start();
}

// The size of the view is the screen: a turn or a resize lays the button out again, so it never
// stays stranded off-screen.
bool SuspersionBtn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_superView && event->type() == QEvent::Resize) snap();
    return QPushButton::eventFilter(watched, event);
}

bool SuspersionBtn::event(QEvent* event) {
    if (event->type() == ui::fingerCancelledEvent()) {
        // A cancelled drag leaves the button where the finger left it; only a layout snaps it.
        m_pressed = m_dragging = false;
        setDown(false);
        event->accept();
        return true;
    }
    return QPushButton::event(event);
}

void SuspersionBtn::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    m_dragging = false;
    m_pressPosition = m_lastPosition = event->globalPosition();
    QPushButton::mousePressEvent(event);
}

void SuspersionBtn::mouseMoveEvent(QMouseEvent* event) {
    if (!m_panEnabled || !m_pressed) {
        QPushButton::mouseMoveEvent(event);
        return;
    }
    const QPointF position = event->globalPosition();
    if (!m_dragging) {
        const QPointF way = position - m_pressPosition;
        if (std::hypot(way.x(), way.y()) < kSlop) return;
        m_dragging = true;
        m_glide->stop();
        setDown(false);
    }
    const QPointF step = position - m_lastPosition;
    m_lastPosition = position;
    move(pos() + step.toPoint());
    m_lastPosition -= step - QPointF(step.toPoint());
    event->accept();
}

void SuspersionBtn::mouseReleaseEvent(QMouseEvent* event) {
    const bool dragged = m_dragging;
    m_pressed = m_dragging = false;
    if (!dragged) {
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    // A drag ends where it was let go and glides on from there; it never clicks.
    setDown(false);
    event->accept();
    snap();
}
