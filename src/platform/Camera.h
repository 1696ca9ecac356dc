#pragma once

#include <QImage>
#include <QObject>
#include <functional>

namespace platform {

enum class CameraPosition { Back, Front };

/// What the user allowed the app as to the camera.
enum class CameraAuthorization { NotDetermined, Restricted, Denied, Authorized };

enum class FlashMode { Off, On, Auto };

/// The device's camera. Frames come on the camera's own thread, so a decoder can work on them
/// there without touching the main thread; everything else is called on the main thread and
/// answers through the event loop.
class Camera : public QObject {
    Q_OBJECT
public:
    virtual bool isAvailable(CameraPosition position) const = 0;
    virtual CameraAuthorization authorizationStatus() const = 0;
    /// Asks the user once; later calls answer the stored decision. `done` runs on the main thread.
    virtual void requestAccess(std::function<void(bool granted)> done) = 0;

    /// Starts delivering frames from the camera at `position`; a running camera switches over.
    virtual void start(CameraPosition position) = 0;
    /// Stops the frames. Safe from any thread, the frame thread included; it never waits for
    /// that thread, so a frame already on its way may still arrive.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    virtual CameraPosition position() const = 0;

    virtual bool hasTorch() const = 0;
    virtual bool isTorchOn() const = 0;
    virtual void setTorchOn(bool on) = 0;
    virtual FlashMode flashMode() const = 0;
    virtual void setFlashMode(FlashMode mode) = 0;

Q_SIGNALS:
    /// One frame, upright as the user sees it (a front camera's frames are mirrored), owning its
    /// pixels. Emitted on the camera's frame thread.
    void frameCaptured(const QImage& frame);
};

} // namespace platform
