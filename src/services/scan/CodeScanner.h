#pragma once

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <memory>

namespace platform {
class Camera;
}

/// Reads one code from the back camera: frames are decoded on the camera's frame thread, the
/// first code inside the scan window is reported once on the main thread, and every later
/// frame is only shown. Frames without a code are no result at all.
class CodeScanner : public QObject {
    Q_OBJECT
public:
    explicit CodeScanner(QObject* parent = nullptr);
    ~CodeScanner() override;

    /// Starts the back camera and reads the codes that lie inside `window`, a part of a
    /// preview of `screen` points that the frames fill. A running scan starts afresh.
    void start(platform::Camera* camera, const QSizeF& screen, const QRectF& window);
    /// Stops reading, puts the torch out and stops the camera. A code found before but not
    /// yet reported is dropped.
    void stop();
    bool isRunning() const { return m_camera != nullptr; }
    /// While paused (a picker or an alert is up) codes are neither read nor reported.
    void setPaused(bool paused);

    /// The newest frame, for the preview.
    QImage latestFrame() const;

Q_SIGNALS:
    /// The first code of this scan. Main thread.
    void codeFound(const QString& text);
    /// A new frame is there for the preview; several frames may come as one signal.
    void frameArrived();

private:
    struct Shared;

    std::shared_ptr<Shared> m_shared;
    platform::Camera* m_camera = nullptr;
    QMetaObject::Connection m_frames;
};
