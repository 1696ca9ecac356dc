#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <memory>

class QPointingDevice;
class QWidget;
class QWindow;
namespace QTest {
class QTouchEventSequence;
}

namespace ui {

/// Whether a finger that lands on `widget` reaches it as touches: the surface of a page takes
/// touches (the engine backend marks its view so), every other widget the plain mouse.
bool takesTouches(const QWidget* widget);

/// The widget of `window` that a press at `position` (window coordinates) lands on, as Qt
/// delivers it; null when the window holds no widget.
QWidget* widgetAt(QWindow* window, QPointF position);

/// The event a widget gets when the finger that pressed it through the mouse is taken away
/// (a pan claimed it, the app resigned): the release that follows means nothing and selects
/// nothing. The window gets it first, so that the gesture arbiter ends the finger too.
QEvent::Type fingerCancelledEvent();

/// Takes the mouse-delivered finger from `pressed`: it hears `fingerCancelledEvent`, a button
/// under it lets go unclicked, and Qt's hold on the mouse ends with a release at `at` (window
/// coordinates). The caller swallows the rest of the finger.
void cancelMouseFinger(QWindow* window, QWidget* pressed, QPointF at);

/// Makes the mouse act as a finger on one window. What the finger lands on decides its form
/// until it lifts: on a page's surface the left button's press, drag and release become touch
/// events, so that the page scrolls on under its own kinetics; on any other widget they pass as
/// the mouse events they are, so that sliders and lists follow the finger and buttons click.
class TouchInput : public QObject {
    Q_OBJECT
public:
    /// Watches `window`; the filter goes when this object does.
    explicit TouchInput(QWindow* window, QObject* parent = nullptr);
    ~TouchInput() override;

    /// Moves the filter to `window`, as when Qt makes the widget's native window anew; a finger
    /// that is down is dropped.
    void setWindow(QWindow* window);

    /// The touch screen the converted events come from.
    QPointingDevice* device() const { return m_device.get(); }

    /// Cancels the finger that is down, whichever form it took; the rest of it is swallowed.
    void cancelFinger();

    /// A finger on `window` as the mouse makes it: down at the first point, through the
    /// others, up at the last. For the app's touch events.
    static void slideFinger(QWindow* window, const QList<QPoint>& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Finger { None, Touch, Mouse, Cancelled };

    void dropTouch();

    QPointer<QWindow> m_window;
    // Qt lists the device until it is deleted; it goes with this object, after the sequence.
    std::unique_ptr<QPointingDevice> m_device;
    // One sequence per finger-down on a page, so that moves carry the previous point.
    std::unique_ptr<QTest::QTouchEventSequence> m_touch;
    Finger m_finger = Finger::None;
    QPointer<QWidget> m_pressed;
    QPointF m_last;
};

} // namespace ui
