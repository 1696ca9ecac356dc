#pragma once

#include "platform/Camera.h"

#include <QImage>
#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <memory>

/// What receives the face camera's frames.
class CaptureDataOutputProtocol {
public:
    virtual ~CaptureDataOutputProtocol() = default;
    /// One frame that owns its pixels, on the camera's frame thread.
    virtual void captureOutputSampleBuffer(const QImage& frame) = 0;
    /// The camera cannot be used: none, not allowed, or it failed to start. Main thread.
    virtual void captureError() = 0;
};

/// The face screens' camera: the device's camera (front by default) and the gate that forwards
/// its frames to one delegate while running. Flags and the delegate may be changed from any
/// thread; a delegate that has been cleared gets no frame after `setDelegate` returns.
class VideoCaptureDevice : public QObject {
    Q_OBJECT
public:
    explicit VideoCaptureDevice(QObject* parent = nullptr);
    ~VideoCaptureDevice() override;

    /// Starts the camera at `position` once; a second start before a stop does nothing. Main
    /// thread.
    void startSession();
    /// Stops it; nothing when no session began. Any thread.
    void stopSession();
    void resetSession();

    platform::CameraPosition position() const { return m_position; }
    /// No effect for the current position; otherwise a begun session restarts on the new one.
    void setPosition(platform::CameraPosition position);
    void switchCamera();

    bool runningStatus() const;
    void setRunningStatus(bool running);
    bool isSessionBegin() const;

    /// Waits for a frame being delivered to the old delegate, so a delegate that goes away
    /// clears itself first.
    void setDelegate(CaptureDataOutputProtocol* delegate);

    /// The camera in use: the platform's, unless a test sets another.
    static platform::Camera* camera();

private:
    struct Gate;
    void reportError();
    void begin(platform::Camera* camera);

    std::shared_ptr<Gate> m_gate;
    platform::CameraPosition m_position = platform::CameraPosition::Front;
    QMetaObject::Connection m_frames;
};
