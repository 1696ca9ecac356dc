#pragma once

#include <QImage>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {

/// What the face kit checks each frame against. The screens set all of it before they start.
struct FaceSettings {
    int minFaceSize = 0;
    double cropFaceWidth = 0;
    double occlusionThreshold = 0;
    int illuminationThreshold = 0;
    double blurThreshold = 0;
    int pitchLimit = 0;
    int yawLimit = 0;
    int rollLimit = 0;
    bool qualityCheck = false;
    /// Seconds after a start without success before the kit reports its time-out status.
    double conditionTimeout = 0;
    double notFaceThreshold = 0;
    int maxCropImages = 0;
};

/// What the kit hands back with a status. Pictures are Base64 texts of encoded pictures.
struct FaceImages {
    /// The best face pictures, the best last ("bestImage").
    QStringList bestImages;
    /// Landmark points in frame pixels ("landMarks").
    QList<QPointF> landmarks;
    /// A cropped face picture, when the kit made one ("cropImage").
    std::optional<QString> cropImage;
    /// One picture per action done, under its key ("liveEye", "yawLeft", ...).
    QMap<QString, QString> actionImages;
};

/// Gets the kit's verdict on one frame: a status code of the kit (0 is success) and its
/// pictures. May run on the thread that handed the frame in.
using FaceHandler = std::function<void(const FaceImages& images, int status)>;

/// Analyses a run of frames for one check.
class FaceManager {
public:
    virtual ~FaceManager() = default;
    /// Prepares a new check; its condition time-out counts from here.
    virtual void start() = 0;
    virtual void reset() = 0;
    /// One frame, with the preview and detection rectangles in screen points. Safe from any
    /// thread; `handler` runs once for the frame.
    virtual void analyse(const QImage& frame, const QRectF& previewRect, const QRectF& detectRect,
                         FaceHandler handler) = 0;
};

/// The action-liveness check: the actions the user is asked for.
class FaceLivenessManager : public FaceManager {
public:
    /// Action codes (0 blink to 6 shake the head), whether in order, how many to ask for.
    virtual void setActions(const QList<int>& actions, bool inOrder, int count) = 0;
};

/// The face detection and liveness kit. Its status codes are its own; the face screens map
/// them to prompts.
class FaceKit {
public:
    virtual ~FaceKit() = default;
    virtual void setSettings(const FaceSettings& settings) = 0;
    virtual FaceSettings settings() const = 0;
    virtual FaceManager& detection() = 0;
    virtual FaceLivenessManager& liveness() = 0;
};

} // namespace platform
