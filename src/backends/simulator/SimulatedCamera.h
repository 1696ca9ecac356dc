#pragma once

#include "platform/Camera.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>

class QThread;
class QTimer;

/// The camera of a simulated device: it sees the profile's pictures, one after the other.
/// Frames come about ten times a second from a thread of the camera's own; the back camera's
/// frames are the pictures as they are, the front camera's are portrait and mirrored. The
/// pictures are read, and the thread started, when the camera is first used, not at launch.
class SimulatedCamera : public platform::Camera {
    Q_OBJECT
public:
    /// How long each picture of a list is seen before the next; the last one stays.
    static constexpr int kPictureMs = 1000;
    static constexpr int kFrameMs = 100;

    /// `pictures` are image files; none means the device has no camera.
    SimulatedCamera(const QStringList& pictures, bool granted);
    ~SimulatedCamera() override;

    bool isAvailable(platform::CameraPosition position) const override;
    platform::CameraAuthorization authorizationStatus() const override;
    void requestAccess(std::function<void(bool granted)> done) override;

    void start(platform::CameraPosition position) override;
    void stop() override;
    bool isRunning() const override { return m_running.load(); }
    platform::CameraPosition position() const override { return m_position.load(); }

    bool hasTorch() const override { return !pictures().isEmpty(); }
    bool isTorchOn() const override { return m_torch; }
    void setTorchOn(bool on) override;
    platform::FlashMode flashMode() const override { return m_flash; }
    void setFlashMode(platform::FlashMode mode) override;

    /// What the front camera makes of a picture: turned upright when it is wider than tall,
    /// and mirrored.
    static QImage frontFrame(const QImage& picture);

private:
    void tick();
    /// The readable pictures, read on the first call.
    const QList<QImage>& pictures() const;

    QStringList m_files;
    mutable std::optional<QList<QImage>> m_pictures;
    bool m_granted;
    bool m_torch = false;
    platform::FlashMode m_flash = platform::FlashMode::Off;
    std::atomic<bool> m_running{false};
    std::atomic<platform::CameraPosition> m_position{platform::CameraPosition::Back};
    // Touched only on the frame thread: the picture shown and how long it has been.
    int m_shown = 0;
    int m_framesOfPicture = 0;
    std::unique_ptr<QThread> m_thread;
    QTimer* m_timer = nullptr; // lives on m_thread
};
