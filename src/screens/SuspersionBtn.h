#pragma once

#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QSize>

class QPropertyAnimation;

/// Where the floating button comes to rest, as plain arithmetic.
namespace suspersion {

/// The resting frame of a button dropped at `frame` on a screen of `screen` points: the top
/// and bottom bands keep x unless the button sticks out; the middle band goes to the nearer
/// side (a centre on the middle goes right). Margins of 5 points; on a notched screen turned
/// to landscape the sides keep 44 more.
QRect snappedFrame(const QRect& frame, const QSize& screen, bool notched);

} // namespace suspersion

/// The floating button over every page: it follows the finger while dragged and glides to its
/// resting place when let go or when its view changes size; a tap (never a drag) clicks.
class SuspersionBtn : public QPushButton {
    Q_OBJECT
public:
    explicit SuspersionBtn(QWidget* parent = nullptr);
    ~SuspersionBtn() override;

    /// The owning controller; kept for it, not used here.
    void setTarget(QObject* target) { m_target = target; }
    QObject* target() const { return m_target; }
    /// The view the drag is measured in and whose size is the screen.
    void setSuperView(QWidget* view);
    QWidget* superView() const { return m_superView; }
    /// Lets the finger drag the button.
    void addPanGestureRecognizer();

    /// Glides to the resting place of the current frame over 0.2 s.
    void snap();
    /// The frame the button will rest at (the current one when no glide runs).
    QRect restingFrame() const;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QObject> m_target;
    QPointer<QWidget> m_superView;
    QPropertyAnimation* m_glide = nullptr;
    bool m_panEnabled = false;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_lastPosition;
    QPointF m_pressPosition;
};
