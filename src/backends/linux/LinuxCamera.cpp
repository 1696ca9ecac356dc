#include "backends/linux/LinuxCamera.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QThread>
#include <QVideoFrame>
#include <QVideoSink>

LinuxCamera::LinuxCamera() : m_thread(std::make_unique<QThread>()) {
    m_thread->setObjectName(QStringLiteral("camera"));
    m_worker = new QObject;
    m_worker->moveToThread(m_thread.get());
    connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

LinuxCamera::~LinuxCamera() {
    stopOnThisThread();
    m_session.reset();
    m_camera.reset();
    m_sink.reset();
    m_thread->quit();
    m_thread->wait();
}

QCameraDevice LinuxCamera::deviceAt(platform::CameraPosition position) {
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    const QCameraDevice::Position wanted = position == platform::CameraPosition::Front
                                               ? QCameraDevice::FrontFace
                                               : QCameraDevice::BackFace;
    for (const QCameraDevice& input : inputs)
        if (input.position() == wanted) return input;
    return inputs.isEmpty() ? QCameraDevice() : QMediaDevices::defaultVideoInput();
}

bool LinuxCamera::isAvailable(platform::CameraPosition position) const {
    return !deviceAt(position).isNull();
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
    const QCameraDevice device = deviceAt(position);
    if (device.isNull()) return;
    stopOnThisThread();
    m_position = position;
    if (!m_session) {
        m_session = std::make_unique<QMediaCaptureSession>();
        m_sink = std::make_unique<QVideoSink>();
        m_session->setVideoSink(m_sink.get());
        // The sink may speak from the decoder's thread: the frame is only handed on here.
        connect(
            m_sink.get(), &QVideoSink::videoFrameChanged, m_worker,
            [this](const QVideoFrame& frame) { convert(frame); }, Qt::DirectConnection);
    }
    m_camera = std::make_unique<QCamera>(device);
    m_session->setCamera(m_camera.get());
    m_running = true;
    m_camera->start();
}

void LinuxCamera::convert(const QVideoFrame& frame) {
    if (!m_running || m_converting.exchange(true)) return;
    const bool front = m_position == platform::CameraPosition::Front;
    QMetaObject::invokeMethod(
        m_worker,
        [this, frame, front] {
            QImage image = frame.toImage();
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
            if (self && !self->m_running && self->m_camera) self->m_camera->stop();
        },
        Qt::QueuedConnection);
}

void LinuxCamera::stopOnThisThread() {
    m_running = false;
    if (m_camera) {
        m_camera->setTorchMode(QCamera::TorchOff);
        m_camera->stop();
    }
}

bool LinuxCamera::hasTorch() const {
    return m_camera && m_camera->isTorchModeSupported(QCamera::TorchOn);
}

bool LinuxCamera::isTorchOn() const {
    return m_camera && m_camera->torchMode() == QCamera::TorchOn;
}

void LinuxCamera::setTorchOn(bool on) {
    if (hasTorch()) m_camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
}

platform::FlashMode LinuxCamera::flashMode() const {
    if (!m_camera) return platform::FlashMode::Off;
    switch (m_camera->flashMode()) {
    case QCamera::FlashOn:
        return platform::FlashMode::On;
    case QCamera::FlashAuto:
        return platform::FlashMode::Auto;
    case QCamera::FlashOff:
        break;
    }
    return platform::FlashMode::Off;
}

void LinuxCamera::setFlashMode(platform::FlashMode mode) {
    if (!m_camera) return;
    const QCamera::FlashMode flash = mode == platform::FlashMode::On     ? QCamera::FlashOn
                                     : mode == platform::FlashMode::Auto ? QCamera::FlashAuto
                                                                         : QCamera::FlashOff;
    if (m_camera->isFlashModeSupported(flash)) m_camera->setFlashMode(flash);
}
