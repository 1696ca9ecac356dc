#pragma once

#include "platform/Camera.h"
#include "platform/Media.h"

#include <atomic>
#include <memory>

class QThread;

/// The machine's own camera, through the media module. A machine without one (or without the
/// module) has no camera at either position. Linux asks no permission: a camera that is there
/// may be used.
class LinuxCamera : public platform::Camera {
    Q_OBJECT
public:
    LinuxCamera();
    ~LinuxCamera() override;

    bool isAvailable(platform::CameraPosition position) const override;
    platform::CameraAuthorization authorizationStatus() const override;
    void requestAccess(std::function<void(bool granted)> done) override;

    void start(platform::CameraPosition position) override;
    void stop() override;
    bool isRunning() const override { return m_running.load(); }
    platform::CameraPosition position() const override { return m_position; }

    bool hasTorch() const override;
    bool isTorchOn() const override;
    void setTorchOn(bool on) override;
    platform::FlashMode flashMode() const override;
    void setFlashMode(platform::FlashMode mode) override;

private:
    /// The device at `position`; a machine's only camera serves either.
    static QByteArray deviceAt(platform::CameraPosition position);
    void stopOnThisThread();
    void convert(const platform::MediaFramePtr& frame);
    bool hasCamera() const { return m_session && m_session->hasCamera(); }

    std::unique_ptr<platform::CameraSession> m_session;
    platform::CameraPosition m_position = platform::CameraPosition::Back;
    std::atomic<bool> m_running{false};
    /// A frame is being turned into an image; frames that come meanwhile are dropped.
    std::atomic<bool> m_converting{false};
    std::unique_ptr<QThread> m_thread;
    QObject* m_worker = nullptr; // lives on m_thread
};
