/*
 * Turns frames from a camera session into RGB32 images and emits them by signal. start() picks a
 * device by its facing and opens the session, whose callback passes frames to convert(). That
 * posts at most one frame at a time to a worker object on a thread of its own, where the image is
 * made and emitted. m_running is tested at both ends of this path, so a frame still queued when
 * the camera stops is dropped. The session is made at the first start and used again by later
 * ones.
 */
#include "backends/linux/LinuxCamera.h"

#include <QPointer>
#include <QThread>

LinuxCamera::LinuxCamera() : m_thread(std::make_unique<QThread>()) {
    m_thread->setObjectName(QStringLiteral("camera"));
    // The worker has no parent, because an object with one cannot be moved to another thread. The
    // thread's finished signal deletes it instead.
    m_worker = new QObject;
    m_worker->moveToThread(m_thread.get());
    connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

LinuxCamera::~LinuxCamera() {
    stopOnThisThread();
    // The session goes before the thread ends, so that no new frames are posted. wait() then holds
    // until a running conversion, which uses this object, has returned.
    m_session.reset();
    m_thread->quit();
    m_thread->wait();
}

QByteArray LinuxCamera::deviceAt(platform::CameraPosition position) {
    platform::MediaKit* media = platform::media();
    if (!media) return {};
    const std::vector<platform::CameraInput> inputs = media->cameraInputs();
    const platform::CameraFacing wanted = position == platform::CameraPosition::Front
                                              ? platform::CameraFacing::Front
                                              : platform::CameraFacing::Back;
    for (const platform::CameraInput& input : inputs)
        if (input.facing == wanted) return input.id;
    // A laptop's single webcam often states no facing, so it matches neither position and is found
    // here for both.
    return inputs.empty() ? QByteArray() : media->defaultCameraInput();
}

bool LinuxCamera::isAvailable(platform::CameraPosition position) const {
    return !deviceAt(position).isEmpty();
}

platform::CameraAuthorization LinuxCamera::authorizationStatus() const {
    return platform::CameraAuthorization::Authorized;
}

void LinuxCamera::requestAccess(std::function<void(bool granted)> done) {
    QPointer<LinuxCamera> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, done = std::move(done)] {
            if (self && done) done(true);
        },
        Qt::QueuedConnection);
}

void LinuxCamera::start(platform::CameraPosition position) {
    const QByteArray device = deviceAt(position);
    if (device.isEmpty()) return;
    stopOnThisThread();
    m_position = position;
    if (!m_session) {
        m_session = platform::media()->createCameraSession();
        // Frames may come on the decoder's thread: each is only handed on here.
        m_session->onFrame = [this](const platform::MediaFramePtr& frame) { convert(frame); };
    }
    // Set before the session starts: a frame may come from another thread during that call, and
    // convert() would drop it.
    m_running = true;
    if (!m_session->start(device)) m_running = false;
}

void LinuxCamera::convert(const platform::MediaFramePtr& frame) {
    // exchange() returns the old value, so the first frame claims the flag and later ones leave
    // until the worker clears it. m_running is tested first, as a claim made while stopped would
    // have nothing to clear it.
    if (!m_running || m_converting.exchange(true)) return;
    const bool front = m_position == platform::CameraPosition::Front;
    QMetaObject::invokeMethod(
        m_worker,
        [this, frame, front] {
            QImage image = frame->toImage();
            if (!image.isNull() && m_running) {
                if (front) image = image.mirrored(true, false);
                Q_EMIT frameCaptured(image.convertToFormat(QImage::Format_RGB32));
            }
            m_converting = false;
        },
        Qt::QueuedConnection);
}

void LinuxCamera::stop() {
    if (!m_running.exchange(false)) return;
    // The camera object belongs to the main thread; from elsewhere, it stops there.
    QPointer<LinuxCamera> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            // A start() may have run since this was queued. It has set m_running again, and its
            // session must go on.
            if (self && !self->m_running && self->hasCamera()) self->m_session->stop();
        },
        Qt::QueuedConnection);
}

void LinuxCamera::stopOnThisThread() {
    m_running = false;
    if (hasCamera()) {
        m_session->setTorchOn(false);
        m_session->stop();
    }
}

bool LinuxCamera::hasTorch() const {
    return hasCamera() && m_session->isTorchSupported();
}

bool LinuxCamera::isTorchOn() const {
    return hasCamera() && m_session->isTorchOn();
}

void LinuxCamera::setTorchOn(bool on) {
    if (hasTorch()) m_session->setTorchOn(on);
}

platform::FlashMode LinuxCamera::flashMode() const {
    return hasCamera() ? m_session->flashMode() : platform::FlashMode::Off;
}

void LinuxCamera::setFlashMode(platform::FlashMode mode) {
    if (hasCamera() && m_session->isFlashModeSupported(mode)) m_session->setFlashMode(mode);
}
