#include "services/scan/CodeScanner.h"

#include "platform/Camera.h"
#include "services/scan/CodeReader.h"

#include <QCoreApplication>
#include <QPointer>
#include <atomic>
#include <mutex>

// What the frame thread and the main thread share; answers go by the application object,
// which outlives every scanner, and find the scanner through a guard. The frame thread holds it
// through its connection, so a frame on its way finds it even after the scanner has gone.
struct CodeScanner::Shared {
    mutable std::mutex mutex;
    QImage latest;
    QSizeF screen;
    QRectF window;
    /// Each start is one scan; a result of an earlier scan is not reported.
    std::atomic<int> scan{0};
    std::atomic<bool> found{false};
    std::atomic<bool> paused{false};
    std::atomic<bool> previewPending{false};
};

CodeScanner::CodeScanner(QObject* parent) : QObject(parent), m_shared(std::make_shared<Shared>()) {}

CodeScanner::~CodeScanner() {
    stop();
}

void CodeScanner::start(platform::Camera* camera, const QSizeF& screen, const QRectF& window) {
    stop();
    if (!camera) return;
    m_camera = camera;
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->screen = screen;
        m_shared->window = window;
    }
    const int scan = ++m_shared->scan;
    m_shared->found = false;
    std::shared_ptr<Shared> shared = m_shared;
    QPointer<CodeScanner> self(this);
    m_frames = connect(
        camera, &platform::Camera::frameCaptured, camera,
        [shared, self, scan](const QImage& frame) {
            QSizeF screen;
            QRectF window;
            {
                std::lock_guard lock(shared->mutex);
                shared->latest = frame;
                screen = shared->screen;
                window = shared->window;
            }
            if (!shared->previewPending.exchange(true))
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [shared, self] {
                        shared->previewPending = false;
                        if (self) Q_EMIT self->frameArrived();
                    },
                    Qt::QueuedConnection);
            if (shared->found || shared->paused || shared->scan != scan) return;
            const auto code = scan::readCameraCode(
                frame, scan::frameRectOfScreenRect(frame.size(), screen, window));
            if (!code || shared->found.exchange(true)) return;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [shared, self, scan, text = code->text] {
                    if (self && self->m_camera && shared->scan == scan && !shared->paused)
                        Q_EMIT self->codeFound(text);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    camera->start(platform::CameraPosition::Back);
}

void CodeScanner::stop() {
    if (!m_camera) return;
    disconnect(m_frames);
    ++m_shared->scan;
    platform::Camera* camera = std::exchange(m_camera, nullptr);
    if (camera->isTorchOn()) camera->setTorchOn(false);
    camera->stop();
}

void CodeScanner::setPaused(bool paused) {
    m_shared->paused = paused;
}

QImage CodeScanner::latestFrame() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->latest;
}
