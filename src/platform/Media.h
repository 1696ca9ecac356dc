#pragma once

#include "platform/Camera.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

// Video playback and the machine's camera. Qt Multimedia and the sound, codec and capture
// libraries behind it are many, and the first page needs none of them: they live in a module
// of their own (backends/media), loaded the first time a player or a camera is asked for.
// Only plain classes cross that boundary, with callbacks in place of signals, so that the
// module needs nothing of the program and the program nothing of Qt Multimedia.

namespace platform {

/// One decoded picture, kept as the decoder handed it over: turned into an image only when
/// asked, on whatever thread asks.
class MediaFrame {
public:
    virtual ~MediaFrame() = default;
    virtual QImage toImage() const = 0;
};
using MediaFramePtr = std::shared_ptr<const MediaFrame>;

enum class MediaStatus { NoMedia, Loading, Loaded, Stalled, Buffering, Buffered, Ended, Invalid };
enum class PlaybackState { Stopped, Playing, Paused };

/// Which outputs a player has: a player that only looks at a source needs neither.
enum class PlayerOutputs { None, SoundAndPicture };

/// A media player. Lives on the main thread, and its callbacks come there. It must not be
/// destroyed from inside one of its own callbacks.
class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;

    /// Sets the source and lets go of the last frame.
    virtual void setSource(const QUrl& url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    /// Milliseconds.
    virtual void setPosition(qint64 position) = 0;
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
    virtual MediaStatus status() const = 0;
    virtual PlaybackState playbackState() const = 0;
    /// The source has a picture: a video track, or the decoder found one.
    virtual bool hasVideo() const = 0;
    /// From 0 to 1; a player without outputs has no volume.
    virtual void setVolume(float volume) = 0;
    virtual float volume() const = 0;
    virtual void setMuted(bool muted) = 0;
    virtual bool isMuted() const = 0;

    std::function<void(MediaStatus)> onStatusChanged;
    std::function<void(PlaybackState)> onPlaybackStateChanged;
    std::function<void(const QString& message)> onError;
    std::function<void(qint64 duration)> onDurationChanged;
    std::function<void(qint64 position)> onPositionChanged;
    /// The tracks, or whether there is a picture, changed.
    std::function<void()> onTracksChanged;
    /// A new frame (never an empty one).
    std::function<void(const MediaFramePtr& frame)> onFrame;
};

enum class CameraFacing { Unspecified, Back, Front };

struct CameraInput {
    QByteArray id;
    CameraFacing facing = CameraFacing::Unspecified;
};

/// One camera at a time feeding frames. Lives on the main thread; its frames come on the
/// capture's own thread.
class CameraSession {
public:
    virtual ~CameraSession() = default;

    /// Switches to the camera with `id` and starts it; false when there is no such camera.
    virtual bool start(const QByteArray& id) = 0;
    virtual void stop() = 0;
    /// A camera has been started (and not replaced); the calls below act on it.
    virtual bool hasCamera() const = 0;
    virtual bool isTorchSupported() const = 0;
    virtual bool isTorchOn() const = 0;
    virtual void setTorchOn(bool on) = 0;
    virtual bool isFlashModeSupported(FlashMode mode) const = 0;
    virtual FlashMode flashMode() const = 0;
    virtual void setFlashMode(FlashMode mode) = 0;

    /// Called on the capture's thread, directly: hand the frame on, do not work there.
    std::function<void(const MediaFramePtr& frame)> onFrame;
};

/// What the media module offers.
class MediaKit {
public:
    virtual ~MediaKit() = default;
    virtual std::unique_ptr<MediaPlayer> createPlayer(PlayerOutputs outputs) = 0;
    /// The cameras attached now.
    virtual std::vector<CameraInput> cameraInputs() const = 0;
    /// The id of the machine's default camera; empty without one.
    virtual QByteArray defaultCameraInput() const = 0;
    virtual std::unique_ptr<CameraSession> createCameraSession() = 0;
};

/// The media module, loaded at the first call (on the main thread) and kept for the rest of
/// the run; nullptr, with a log line, when it cannot be loaded.
MediaKit* media();

/// The module's one export, `extern "C"` under this name: its kit, which lives as long as the
/// process.
using MediaKitEntry = MediaKit* (*)();
inline constexpr char kMediaKitEntry[] = "appshellMediaKit";

} // namespace platform
