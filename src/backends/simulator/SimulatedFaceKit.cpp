/*
 * Plays a scripted face check: each analysed frame advances a counter, the counter picks a status
 * from the script, and the status goes straight to the caller's handler. Status 0 also brings
 * pictures cut from the frame itself. The kit owns a detection and a liveness check, which differ
 * in script, name and time-out status and read their settings back from the kit. The kit and each
 * check have a lock of their own, held only while members are read or written.
 */
#include "backends/simulator/SimulatedFaceKit.h"

#include "base/Journal.h"

#include <QBuffer>
#include <QJsonArray>

namespace {

// The kit's status codes for a check that ran out of time.
constexpr int kDetectionTimeout = 28;
constexpr int kLivenessTimeout = 36;

// The keys of the action pictures, by action code.
const char* const kActionKeys[] = {"liveEye", "liveMouth", "yawRight",
                                   "yawLeft", "pitchUp",   "pitchDown"};

QJsonArray rectangle(const QRectF& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// Encodes in memory at quality 80 and returns the bytes as base64 text. The buffer writes into
// `bytes`, so that array has to be declared before it.
QString base64Jpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

SimulatedFaceCheck::SimulatedFaceCheck(QString name, QList<int> script, int framesPerStatus,
                                       int landmarks, int timeoutStatus,
                                       const platform::FaceKit& kit)
    : m_name(std::move(name))
    , m_script(std::move(script))
    , m_framesPerStatus(qMax(1, framesPerStatus))
    , m_landmarks(landmarks)
    , m_timeoutStatus(timeoutStatus)
    , m_kit(kit) {}

// Begins the script again from its first status and the time-out from zero. Forgetting the last
// status makes the next frame write a journal line even if its verdict is the same as before. The
// actions stay as they were set.
void SimulatedFaceCheck::start() {
    {
        QMutexLocker locker(&m_lock);
        m_started.start();
        m_frames = 0;
        m_lastStatus.reset();
    }
    journal::call(QStringLiteral("faceKit.start"), {{QStringLiteral("check"), m_name}});
}

void SimulatedFaceCheck::reset() {
    {
        QMutexLocker locker(&m_lock);
        // An invalid clock makes the next analysed frame start the time-out anew, so frames may
        // follow a reset without a call to start().
        m_started.invalidate();
        m_frames = 0;
        m_lastStatus.reset();
    }
    journal::call(QStringLiteral("faceKit.reset"), {{QStringLiteral("check"), m_name}});
}

void SimulatedFaceCheck::setActions(const QList<int>& actions, bool inOrder, int count) {
    QJsonArray list;
    {
        QMutexLocker locker(&m_lock);
        m_actions = actions;
    }
    for (int action : actions)
        list.append(action);
    journal::call(QStringLiteral("faceKit.actions"), {{QStringLiteral("check"), m_name},
                                                      {QStringLiteral("actions"), list},
                                                      {QStringLiteral("inOrder"), inOrder},
                                                      {QStringLiteral("count"), count}});
}

void SimulatedFaceCheck::analyse(const QImage& frame, const QRectF& previewRect,
                                 const QRectF& detectRect, platform::FaceHandler handler) {
    // Read before this check's lock is taken, so that the kit's lock and this one are not held
    // together.
    const double timeout = m_kit.settings().conditionTimeout;
    int status = kNoFace;
    bool changed = false;
    {
        QMutexLocker locker(&m_lock);
        if (!m_started.isValid()) m_started.start();
        // With 3 frames per status and the script {6, 0}, frames 0 to 2 give step 0 and status 6,
        // frames 3 to 5 give step 1 and status 0. From frame 6 on the script is used up: the
        // status is kNoFace until the time-out and the time-out status after it. The clock also
        // runs during the scripted frames, so a long script can be followed by the time-out at
        // once.
        const int step = m_frames++ / m_framesPerStatus;
        if (step < m_script.size())
            status = m_script.at(step);
        else if (m_started.elapsed() >= qint64(timeout * 1000))
            status = m_timeoutStatus;
        // An empty last status differs from every number, so the first frame after a start or
        // reset counts as a change.
        changed = m_lastStatus != status;
        m_lastStatus = status;
    }
    // One line when the verdict changes, not one a frame.
    if (changed)
        journal::call(QStringLiteral("faceKit.analyse"),
                      {{QStringLiteral("check"), m_name},
                       {QStringLiteral("status"), status},
                       {QStringLiteral("previewRect"), rectangle(previewRect)},
                       {QStringLiteral("detectRect"), rectangle(detectRect)}});
    // The handler runs on the calling thread, before analyse() returns and with the lock released,
    // so it may call start() or reset() on this check.
    handler(status == 0 ? imagesFor(frame) : platform::FaceImages(), status);
}

// Builds the pictures for a passed frame. A null frame gives an empty result, though analyse()
// still reports status 0 with it.
platform::FaceImages SimulatedFaceCheck::imagesFor(const QImage& frame) const {
    platform::FaceImages images;
    if (frame.isNull()) return images;
    // The face is taken to fill the middle of the frame.
    const int side = qMin(frame.width(), frame.height());
    // A frame of 640 by 480 gives a side of 480 and a square that starts at x = 80, y = 0.
    const QRect square((frame.width() - side) / 2, (frame.height() - side) / 2, side, side);
    // The crop width comes from the settings and is cut to whole pixels; anything below 1 becomes
    // 1, so the scaled picture is not empty.
    const int width = qMax(1, int(m_kit.settings().cropFaceWidth));
    const QImage face =
        frame.copy(square).scaled(width, width, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QString picture = base64Jpeg(face);
    images.bestImages = {picture};
    images.cropImage = picture;
    // With no landmarks the loop is skipped, and the division by their number with it.
    for (int i = 0; i < m_landmarks; ++i) {
        // Points on a ring around the middle of the square.
        const double angle = 2 * M_PI * i / m_landmarks;
        // The points are in the frame's coordinates, not the scaled crop's: for a side of 480 the
        // ring has a radius of 144 pixels.
        images.landmarks.append(QPointF(square.center().x() + side * 0.3 * std::cos(angle),
                                        square.center().y() + side * 0.3 * std::sin(angle)));
    }
    // The lock is not recursive: analyse() has to release it before calling this method.
    QMutexLocker locker(&m_lock);
    for (int action : m_actions) {
        // Codes outside the table are skipped. Each known action gets the same picture, under its
        // own key.
        if (action >= 0 && action < int(std::size(kActionKeys)))
            images.actionImages.insert(QLatin1String(kActionKeys[action]), picture);
    }
    return images;
}

// The checks keep a reference to this kit while it is still being built, which works because they
// ask for its settings only when they analyse a frame.
SimulatedFaceKit::SimulatedFaceKit(const QList<int>& detection, const QList<int>& liveness,
                                   int framesPerStatus, int landmarks)
    : m_detection(QStringLiteral("detection"), detection, framesPerStatus, landmarks,
                  kDetectionTimeout, *this)
    , m_liveness(QStringLiteral("liveness"), liveness, framesPerStatus, landmarks, kLivenessTimeout,
                 *this) {}

void SimulatedFaceKit::setSettings(const platform::FaceSettings& settings) {
    {
        QMutexLocker locker(&m_lock);
        m_settings = settings;
    }
    journal::call(QStringLiteral("faceKit.settings"),
                  {{QStringLiteral("minFaceSize"), settings.minFaceSize},
                   {QStringLiteral("cropFaceWidth"), settings.cropFaceWidth},
                   {QStringLiteral("occlusion"), settings.occlusionThreshold},
                   {QStringLiteral("illumination"), settings.illuminationThreshold},
                   {QStringLiteral("blur"), settings.blurThreshold},
                   {QStringLiteral("pose"),
                    QJsonArray{settings.pitchLimit, settings.yawLimit, settings.rollLimit}},
                   {QStringLiteral("qualityCheck"), settings.qualityCheck},
                   {QStringLiteral("conditionTimeout"), settings.conditionTimeout},
                   {QStringLiteral("notFace"), settings.notFaceThreshold},
                   {QStringLiteral("maxCropImages"), settings.maxCropImages}});
}

platform::FaceSettings SimulatedFaceKit::settings() const {
    QMutexLocker locker(&m_lock);
    return m_settings;
}
