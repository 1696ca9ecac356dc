#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "ui/Screen.h"

namespace platform {
enum class DeviceOrientation;
}

namespace ui {

class StatusBar;
class TouchInput;
class GestureArbiter;

/// Which way the interface is drawn; landscape ones exchange width and height.
enum class InterfaceOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

bool isLandscape(InterfaceOrientation orientation);
/// The `platform::OrientationMask` bit for an orientation.
int orientationMaskBit(InterfaceOrientation orientation);
/// The interface orientation that keeps the picture upright on a device held that way; turning
/// the device left turns the interface right.
InterfaceOrientation interfaceOrientationFor(platform::DeviceOrientation device);

/// The app's one window: its client area is the device's screen in points. It holds the root
/// screen, the status bar over it and, above both, the layer for alerts and progress.
class PhoneWindow : public QWidget {
    Q_OBJECT
public:
    explicit PhoneWindow(QWidget* parent = nullptr);
    ~PhoneWindow() override;

    /// The window of the app, or null before it is made.
    static PhoneWindow* current();

    /// Puts `root` in the window, filling it; the window owns it and deletes the one before.
    void setRootScreen(Screen* root);
    Screen* rootScreen() const { return m_root; }
    /// The screen on top: the root, or the last one presented over it.
    Screen* visibleScreen() const;

    StatusBar* statusBar() const { return m_statusBar; }

    InterfaceOrientation interfaceOrientation() const { return m_orientation; }
    void setInterfaceOrientation(InterfaceOrientation orientation);
    /// Turns the interface to the device's orientation when the visible screen allows it; run
    /// when a screen's preferences change. The window does this itself when the device turns.
    void attemptRotationToDeviceOrientation();

    /// Keeps `widget` above the screens and the status bar, filling the window. The window
    /// takes ownership; alerts and progress show here.
    void addOverlay(QWidget* widget);

    /// The window's picture, at the screen's scale.
    QImage grabScreen();

    /// Until the returned token and every other one have gone, the window draws nothing, so
    /// that the frame it draws next already has what the holder still prepares (the launch
    /// picture over the first screens).
    [[nodiscard]] std::shared_ptr<void> holdFrames();

    /// The one arbiter of the window's touches; none until the window is first shown.
    GestureArbiter* gestureArbiter() const { return m_arbiter; }
    /// Cancels the finger that is down, as a phone does when the app stops being active.
    void cancelFinger();

Q_SIGNALS:
    void interfaceOrientationChanged(ui::InterfaceOrientation orientation);
    void gestureArbiterReady(ui::GestureArbiter* arbiter);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void layOut();
    QSize portraitSize() const;
    void followNativeWindow();

    QWidget* m_content;
    StatusBar* m_statusBar;
    QPointer<Screen> m_root;
    QList<QPointer<QWidget>> m_overlays;
    InterfaceOrientation m_orientation = InterfaceOrientation::Portrait;
    TouchInput* m_touch = nullptr;
    GestureArbiter* m_arbiter = nullptr;
    int m_frameHolds = 0;
};

} // namespace ui
