/*
 * Plays still pictures as a camera's frames. start checks permission and pictures, then runs a
 * timer on a thread of its own, whose ticks emit the current picture. The public calls set the
 * position and the running flag, while the picture index and frame count change only on the camera
 * thread. The pictures are loaded before that thread starts, so ticks can read them without a
 * lock.
 */
#include "backends/simulator/SimulatedCamera.h"

#include "base/Journal.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QTransform>

Q_LOGGING_CATEGORY(lcSimulatedCamera, "appshell.camera")

namespace {

QString positionName(platform::CameraPosition position) {
    return position == platform::CameraPosition::Front ? QStringLiteral("front")
                                                       : QStringLiteral("back");
}

} // namespace

SimulatedCamera::SimulatedCamera(const QStringList& pictures, bool granted)
    : m_files(pictures), m_granted(granted) {}

// Waits for the thread to end, since a tick still running would use members that are being
// destroyed.
SimulatedCamera::~SimulatedCamera() {
    m_running = false;
    if (!m_thread) return;
    m_thread->quit();
    m_thread->wait();
}

const QList<QImage>& SimulatedCamera::pictures() const {
    if (m_pictures) return *m_pictures;
    // Set before reading, so files that fail are warned about once and not tried again.
    m_pictures.emplace();
    for (const QString& path : m_files) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        QImage picture = reader.read();
        if (picture.isNull()) {
            qCWarning(lcSimulatedCamera, "the camera picture %s cannot be read: %s",
                      qPrintable(path), qPrintable(reader.errorString()));
            continue;
        }
        m_pictures->append(picture.convertToFormat(QImage::Format_RGB32));
    }
    return *m_pictures;
}

bool SimulatedCamera::isAvailable(platform::CameraPosition) const {
    return !pictures().isEmpty();
}

platform::CameraAuthorization SimulatedCamera::authorizationStatus() const {
    return m_granted ? platform::CameraAuthorization::Authorized
                     : platform::CameraAuthorization::Denied;
}

void SimulatedCamera::requestAccess(std::function<void(bool granted)> done) {
    QPointer<SimulatedCamera> self(this);
    // Queued, so the answer comes after this call has returned.
    QMetaObject::invokeMethod(
        this,
        [self, done = std::move(done)] {
            if (self && done) done(self->m_granted);
        },
        Qt::QueuedConnection);
}

void SimulatedCamera::start(platform::CameraPosition position) {
    journal::call(QStringLiteral("camera.start"),
                  {{QStringLiteral("position"), positionName(position)}});
    // A camera the user has not allowed, or one the device lacks, shows nothing.
    if (pictures().isEmpty() || !m_granted) return;
    if (!m_thread) {
        m_thread = std::make_unique<QThread>();
        m_thread->setObjectName(QStringLiteral("camera"));
        // Has no parent, because an object with a parent cannot move to another thread.
        m_timer = new QTimer;
        m_timer->setInterval(kFrameMs);
        m_timer->moveToThread(m_thread.get());
        // With the timer as context, tick runs on the camera thread.
        connect(m_timer, &QTimer::timeout, m_timer, [this] { tick(); });
        connect(m_thread.get(), &QThread::finished, m_timer, &QObject::deleteLater);
        m_thread->start();
    }
    m_position = position;
    m_running = true;
    // Resets the counters on the thread that uses them; a repeated start begins again at the first
    // picture.
    QMetaObject::invokeMethod(
        m_timer,
        [this] {
            m_shown = 0;
            m_framesOfPicture = 0;
            m_timer->start();
            tick();
        },
        Qt::QueuedConnection);
}

void SimulatedCamera::stop() {
    // The exchange lets just one stop through, so a stop without a running camera leaves no
    // journal line.
    if (!m_running.exchange(false)) return;
    journal::call(QStringLiteral("camera.stop"));
    QMetaObject::invokeMethod(
        m_timer, [this] { m_timer->stop(); }, Qt::QueuedConnection);
}

void SimulatedCamera::setTorchOn(bool on) {
    if (!hasTorch() || m_torch == on) return;
    m_torch = on;
    journal::call(QStringLiteral("camera.torch"), {{QStringLiteral("on"), on}});
}

void SimulatedCamera::setFlashMode(platform::FlashMode mode) {
    if (hasTorch()) m_flash = mode;
}

QImage SimulatedCamera::frontFrame(const QImage& picture) {
    QImage upright = picture;
    // A landscape picture is turned to portrait, 640 by 480 to 480 by 640, before it is mirrored
    // left to right.
    if (picture.width() > picture.height()) upright = picture.transformed(QTransform().rotate(90));
    return upright.mirrored(true, false);
}

void SimulatedCamera::tick() {
    // A tick already queued when stop was called ends here.
    if (!m_running) return;
    const QList<QImage>& shown = *m_pictures;
    const QImage& picture = shown.at(m_shown);
    const QImage frame =
        m_position == platform::CameraPosition::Front ? frontFrame(picture) : picture;
    // Moves on once the picture has lasted kPictureMs; the next one shows from the following tick,
    // and the last stays.
    if (++m_framesOfPicture * kFrameMs >= kPictureMs && m_shown + 1 < shown.size()) {
        ++m_shown;
        m_framesOfPicture = 0;
    }
    Q_EMIT frameCaptured(frame);
}
