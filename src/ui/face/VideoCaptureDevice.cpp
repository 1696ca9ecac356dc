/*
 * Connects the platform's camera to one delegate. Frames arrive on the camera's thread and pass
 * through a shared gate, which forwards them only while the running flag is set and a delegate
 * exists. The session flag is separate: it records that a start was requested, so a caller needs
 * both startSession() and setRunningStatus(true) before frames flow.
 */
#include "ui/face/VideoCaptureDevice.h"

#include "platform/Platform.h"

#include <QMutex>
#include <QPointer>

// What the frame thread shares with the device: it outlives the device while a frame is
// delivered.
struct VideoCaptureDevice::Gate {
    std::atomic<bool> running{false};
    std::atomic<bool> sessionBegin{false};
    QRecursiveMutex lock; // recursive: a delegate may stop the camera from inside a frame
    CaptureDataOutputProtocol* delegate = nullptr;

    void deliver(const QImage& frame) {
        // A quick exit without the lock. The flag is tested again below because it may be cleared
        // while this thread waits.
        if (!running.load()) return;
        QMutexLocker locker(&lock);
        if (delegate && running.load()) delegate->captureOutputSampleBuffer(frame);
    }
};

VideoCaptureDevice::VideoCaptureDevice(QObject* parent)
    : QObject(parent), m_gate(std::make_shared<Gate>()) {}

VideoCaptureDevice::~VideoCaptureDevice() {
    // Clearing the delegate first waits for a delivery in progress, so no frame reaches it during
    // the rest of the teardown.
    setDelegate(nullptr);
    stopSession();
}

platform::Camera* VideoCaptureDevice::camera() {
    return platform::Platform::current().camera;
}

bool VideoCaptureDevice::runningStatus() const {
    return m_gate->running.load();
}

void VideoCaptureDevice::setRunningStatus(bool running) {
    m_gate->running.store(running);
}

bool VideoCaptureDevice::isSessionBegin() const {
    return m_gate->sessionBegin.load();
}

void VideoCaptureDevice::setDelegate(CaptureDataOutputProtocol* delegate) {
    QMutexLocker locker(&m_gate->lock);
    m_gate->delegate = delegate;
}

void VideoCaptureDevice::startSession() {
    // The exchange lets just one of several callers go on. The flag stays set after an error, so a
    // new attempt needs stopSession() or resetSession() first.
    if (m_gate->sessionBegin.exchange(true)) return;
    platform::Camera* device = camera();
    if (!device || !device->isAvailable(m_position)) return reportError();
    switch (device->authorizationStatus()) {
    case platform::CameraAuthorization::Restricted:
    case platform::CameraAuthorization::Denied:
        return reportError();
    case platform::CameraAuthorization::Authorized:
        return begin(device);
    case platform::CameraAuthorization::NotDetermined:
        break;
    }
    QPointer<VideoCaptureDevice> self(this);
    device->requestAccess([self](bool granted) {
        // The user's answer may come much later; it is dropped if this object has gone or the
        // session was stopped meanwhile.
        if (!self || !self->isSessionBegin()) return;
        platform::Camera* device = camera();
        if (granted && device)
            self->begin(device);
        else
            self->reportError();
    });
}

void VideoCaptureDevice::begin(platform::Camera* device) {
    // The connection holds the gate weakly, so it does not keep it alive; lock() does so for the
    // length of one delivery.
    std::weak_ptr<Gate> gate = m_gate;
    // Without this, a second begin would leave two connections and deliver each frame twice.
    QObject::disconnect(m_frames);
    m_frames = connect(
        device, &platform::Camera::frameCaptured, device,
        [gate](const QImage& frame) {
            if (auto open = gate.lock()) open->deliver(frame);
        },
        Qt::DirectConnection);
    device->start(m_position);
}

void VideoCaptureDevice::reportError() {
    QMutexLocker locker(&m_gate->lock);
    if (m_gate->delegate) m_gate->delegate->captureError();
}

void VideoCaptureDevice::stopSession() {
    if (!m_gate->sessionBegin.exchange(false)) return;
    QObject::disconnect(m_frames);
    if (platform::Camera* device = camera()) device->stop();
}

void VideoCaptureDevice::resetSession() {
    stopSession();
    startSession();
}

void VideoCaptureDevice::setPosition(platform::CameraPosition position) {
    if (position == m_position) return;
    // Stored before the restart, because begin() reads the position from the member.
    m_position = position;
    if (isSessionBegin()) resetSession();
}

void VideoCaptureDevice::switchCamera() {
    m_position = m_position == platform::CameraPosition::Front ? platform::CameraPosition::Back
                                                               : platform::CameraPosition::Front;
    if (isSessionBegin()) resetSession();
}
