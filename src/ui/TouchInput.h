#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <memory>

class QPointingDevice;
class QWindow;
namespace QTest {
class QTouchEventSequence;
}

namespace ui {

/// Makes the mouse act as a finger on one window: the left button's press, drag and release
/// reach the window as touch events. Qt turns touches nobody takes back into mouse events; those
/// pass untouched, so plain widgets still get their clicks.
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

    /// A finger on `window` as the mouse makes it: down at the first point, through the
    /// others, up at the last. For the app's touch events.
    static void slideFinger(QWindow* window, const QList<QPoint>& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWindow> m_window;
    // Qt lists the device until it is deleted; it goes with this object, after the sequence.
    std::unique_ptr<QPointingDevice> m_device;
    // One sequence per finger-down, so that moves carry the previous point.
    std::unique_ptr<QTest::QTouchEventSequence> m_touch;
};

} // namespace ui
