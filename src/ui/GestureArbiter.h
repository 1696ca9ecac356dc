#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>

class QMouseEvent;
class QPointingDevice;
class QWidget;
class QWindow;

namespace ui {

/// Watches the fingers on one window, whether they reach widgets as touches (pages) or as the
/// mouse (native controls), and tells drags of registered scrollable widgets apart:
/// when a drag begins, when the finger lifts (and whether the content flies on), and when a
/// flung content has come to rest. The engine reports scroll positions only; this is where
/// the page screens learn of the finger. A drag belongs to the registered widget nearest above
/// the one the finger touched, so a covered widget gets none. It observes and takes a touch
/// only when a pan claims it.
class GestureArbiter : public QObject {
    Q_OBJECT
public:
    /// Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    /// A finger must move this far (points) before a touch counts as a drag.
    static constexpr double kSlop = 8;
    /// A lift faster than this (points a second) flings the content on.
    static constexpr double kFlingSpeed = 300;
    /// Only the finger's last moves, this long (ms), tell its speed when it lifts.
    static constexpr qint64 kSpeedWindowMs = 100;
    /// A flung content is at rest once it has not moved for this long (ms).
    static constexpr int kSettleMs = 120;
    /// A finger that stays within the slop this long (ms) is a long press.
    static constexpr int kLongPressMs = 1000;

    /// Watches `window`; install it after the window's touch input so that it sees the touches
    /// that input makes. The filter goes when this object does.
    explicit GestureArbiter(QWindow* window, QObject* parent = nullptr);
    ~GestureArbiter() override;

    /// Moves the filter to `window`, as when Qt makes the widget's native window anew; a touch
    /// in progress ends as cancelled.
    void setWindow(QWindow* window);

    /// Touches that begin over `widget` are watched; a widget that goes is forgotten.
    void registerScrollable(QWidget* widget);
    void unregisterScrollable(QWidget* widget);

    /// Told on every change of `widget`'s scroll position. After a fling, the content is at
    /// rest when no change has come for a short while.
    void scrollSettled(QWidget* widget);

    /// Replaces the clock that times the finger, for tests.
    void setClock(Clock clock);

    /// Where the current touch began, in global coordinates; none between touches.
    std::optional<QPointF> touchStart() const;
    /// Gives the current drag to a pan, from a pan signal's handler: the page or the widget
    /// under the finger gets a cancel and none of the rest of this finger, while the pan
    /// signals go on.
    void claimTouch();

Q_SIGNALS:
    void dragBegan(QWidget* widget);
    void dragEnded(QWidget* widget, bool willDecelerate);
    void decelerationEnded(QWidget* widget);
    /// The same drag as a pan, for swipes and pulls: `translation` is the finger's way from
    /// where it touched (points). `panBegan` comes with `dragBegan`, once the slop is passed.
    void panBegan(QWidget* widget, QPointF translation);
    void panMoved(QWidget* widget, QPointF translation);
    /// `velocity` in points a second over the finger's last moves; a cancelled touch ends
    /// with `cancelled`.
    void panEnded(QWidget* widget, QPointF translation, QPointF velocity, bool cancelled);
    /// The finger has rested on `widget` for a long press, at `position` in the widget's
    /// coordinates; it is still down. A touch that moves on is a drag and no long press.
    void longPressed(QWidget* widget, QPointF position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Sample {
        QPointF position;
        qint64 ms = 0;
    };

    // The point id of a finger that reaches widgets as the mouse.
    static constexpr int kMouseFinger = -2;

    bool mouseFinger(QMouseEvent* mouse);
    QWidget* touchedWidget(const QPointF& globalPosition) const;
    QWidget* scrollableAt(QWidget* touched) const;
    void begin(QWidget* widget, int pointId, const QPointF& position, bool taken,
               const QPointingDevice* device);
    void move(const QPointF& position);
    void end(const QPointF& position, bool cancelled);
    /// The oldest sample within the speed window before the last one (the last one itself
    /// when no other is that recent).
    const Sample& speedWindowStart() const;
    double liftSpeed() const;
    QPointF liftVelocity() const;
    void stopDecelerating();
    void pressHeld();

    QPointer<QWindow> m_window;
    QList<QPointer<QWidget>> m_scrollables;
    Clock m_clock;
    QElapsedTimer m_elapsed;

    QPointer<QWidget> m_touched;
    int m_pointId = -1;
    QPointF m_start;
    bool m_dragging = false;
    std::deque<Sample> m_samples;
    // Set at the touch's start: whether a widget took it as a touch, and from which device.
    bool m_touchTaken = false;
    const QPointingDevice* m_device = nullptr;
    bool m_claimed = false;
    bool m_cancelling = false;
    // The widget that a mouse-delivered finger pressed, which a claim cancels.
    QPointer<QWidget> m_pressed;

    QPointer<QWidget> m_decelerating;
    // Runs only while a flung content is moving.
    QTimer m_settle;
    // Runs only while a finger rests on a widget.
    QTimer m_longPress;
};

} // namespace ui
