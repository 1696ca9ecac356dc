// Video playback and the camera through Qt Multimedia, behind the plain classes of
// platform/Media.h. Built as a module of its own and loaded at run time.

#include "platform/Media.h"

#include <QAudioOutput>
#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaMetaData> // before the player, whose track lists need it whole
#include <QMediaPlayer>
#include <QObject>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

using platform::MediaStatus;
using platform::PlaybackState;

// Keeps the frame as Qt delivered it and makes the image only when asked, on the thread that asks.
// QVideoFrame shares its data between copies, so handing a frame on does not copy the pixels.
class QtFrame final : public platform::MediaFrame {
public:
    explicit QtFrame(const QVideoFrame& frame) : m_frame(frame) {}
    QImage toImage() const override { return m_frame.toImage(); }

private:
    QVideoFrame m_frame;
};

// InvalidMedia and any value outside the list end at the last return. With no default case, the
// compiler can warn when Qt's list has a value that is not handled here.
MediaStatus statusOf(QMediaPlayer::MediaStatus status) {
    switch (status) {
    case QMediaPlayer::NoMedia:
        return MediaStatus::NoMedia;
    case QMediaPlayer::LoadingMedia:
        return MediaStatus::Loading;
    case QMediaPlayer::LoadedMedia:
        return MediaStatus::Loaded;
    case QMediaPlayer::StalledMedia:
        return MediaStatus::Stalled;
    case QMediaPlayer::BufferingMedia:
        return MediaStatus::Buffering;
    case QMediaPlayer::BufferedMedia:
        return MediaStatus::Buffered;
    case QMediaPlayer::EndOfMedia:
        return MediaStatus::Ended;
    case QMediaPlayer::InvalidMedia:
        break;
    }
    return MediaStatus::Invalid;
}

// As above, a value outside the list is taken for the last case, here Stopped.
PlaybackState stateOf(QMediaPlayer::PlaybackState state) {
    switch (state) {
    case QMediaPlayer::PlayingState:
        return PlaybackState::Playing;
    case QMediaPlayer::PausedState:
        return PlaybackState::Paused;
    case QMediaPlayer::StoppedState:
        break;
    }
    return PlaybackState::Stopped;
}

// Plays one source and passes the player's signals on to the callbacks. Each callback is tested
// when its signal comes, so it may be set late or left empty. Sound and picture outputs are made
// only when asked for. Without them no frames come, the volume reads 0 and setting volume or mute
// does nothing, but the source can still be loaded and its duration and tracks looked at.
class QtPlayer final : public platform::MediaPlayer {
public:
    explicit QtPlayer(platform::PlayerOutputs outputs) : m_player(new QMediaPlayer(&m_root)) {
        if (outputs == platform::PlayerOutputs::SoundAndPicture) {
            m_audio = new QAudioOutput(&m_root);
            m_player->setAudioOutput(m_audio);
            auto* sink = new QVideoSink(&m_root);
            m_player->setVideoSink(sink);
            // The sink may speak from the decoder's threads: the frame comes here queued.
            QObject::connect(sink, &QVideoSink::videoFrameChanged, &m_root,
                             [this](const QVideoFrame& frame) {
                                 // An invalid frame carries no picture, so it is not passed on.
                                 if (frame.isValid() && onFrame)
                                     onFrame(std::make_shared<QtFrame>(frame));
                             });
        }
        QObject::connect(m_player, &QMediaPlayer::mediaStatusChanged, &m_root,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (onStatusChanged) onStatusChanged(statusOf(status));
                         });
        QObject::connect(m_player, &QMediaPlayer::playbackStateChanged, &m_root,
                         [this](QMediaPlayer::PlaybackState state) {
                             if (onPlaybackStateChanged) onPlaybackStateChanged(stateOf(state));
                         });
        QObject::connect(m_player, &QMediaPlayer::errorOccurred, &m_root,
                         [this](QMediaPlayer::Error, const QString& message) {
                             if (onError) onError(message);
                         });
        QObject::connect(m_player, &QMediaPlayer::durationChanged, &m_root,
                         [this](qint64 duration) {
                             if (onDurationChanged) onDurationChanged(duration);
                         });
        QObject::connect(m_player, &QMediaPlayer::positionChanged, &m_root,
                         [this](qint64 position) {
                             if (onPositionChanged) onPositionChanged(position);
                         });
        // Both signals share this handler because hasVideo() looks at the track list and at the
        // player's own flag, and a change in either can change its answer. One load may therefore
        // call it more than once.
        auto tracks = [this] {
            if (onTracksChanged) onTracksChanged();
        };
        QObject::connect(m_player, &QMediaPlayer::tracksChanged, &m_root, tracks);
        QObject::connect(m_player, &QMediaPlayer::hasVideoChanged, &m_root, tracks);
    }

    ~QtPlayer() override {
        // Whatever the player says while it goes reaches no one.
        QObject::disconnect(m_player, nullptr, &m_root, nullptr);
        // Stopping can emit state changes at once, which is why the disconnect comes first. The
        // player and its outputs are deleted after this, as children of m_root.
        m_player->stop();
    }

    void setSource(const QUrl& url) override { m_player->setSource(url); }
    void play() override { m_player->play(); }
    void pause() override { m_player->pause(); }
    void stop() override { m_player->stop(); }
    void setPosition(qint64 position) override { m_player->setPosition(position); }
    qint64 position() const override { return m_player->position(); }
    qint64 duration() const override { return m_player->duration(); }
    MediaStatus status() const override { return statusOf(m_player->mediaStatus()); }
    PlaybackState playbackState() const override { return stateOf(m_player->playbackState()); }
    bool hasVideo() const override {
        return !m_player->videoTracks().isEmpty() || m_player->hasVideo();
    }
    void setVolume(float volume) override {
        if (m_audio) m_audio->setVolume(volume);
    }
    float volume() const override { return m_audio ? m_audio->volume() : 0.0F; }
    void setMuted(bool muted) override {
        if (m_audio) m_audio->setMuted(muted);
    }
    bool isMuted() const override { return m_audio && m_audio->isMuted(); }

private:
    // Owns the player and its outputs, and is the context of every connection.
    QObject m_root;
    // Must stay declared after m_root: members are initialised in that order, and the player is
    // built with m_root as its parent.
    QMediaPlayer* m_player;
    QAudioOutput* m_audio = nullptr;
};

// Off and any unlisted value give FlashOff.
QCamera::FlashMode qtFlash(platform::FlashMode mode) {
    switch (mode) {
    case platform::FlashMode::On:
        return QCamera::FlashOn;
    case platform::FlashMode::Auto:
        return QCamera::FlashAuto;
    case platform::FlashMode::Off:
        break;
    }
    return QCamera::FlashOff;
}

// Runs one camera at a time into a video sink. The capture session and the sink are made when a
// device is first found and stay for later starts, while the camera is replaced at each. stop()
// only halts the camera, so hasCamera() remains true and torch and flash can still be asked about.
// Before the first camera the queries answer false or Off and the setters do nothing.
class QtCameraSession final : public platform::CameraSession {
public:
    ~QtCameraSession() override {
        // The camera stops first, then the session goes while the camera and sink it points to
        // still exist. Left to themselves, the members would go in reverse order of declaration,
        // the sink first.
        if (m_camera) m_camera->stop();
        m_session.reset();
        m_camera.reset();
        m_sink.reset();
    }

    bool start(const QByteArray& id) override {
        QCameraDevice device;
        for (const QCameraDevice& input : QMediaDevices::videoInputs())
            if (input.id() == id) device = input;
        // A device unplugged since it was listed is no longer found. This returns before anything
        // is changed, so a camera from an earlier start stays as it is.
        if (device.isNull()) return false;
        if (!m_session) {
            m_session = std::make_unique<QMediaCaptureSession>();
            m_sink = std::make_unique<QVideoSink>();
            m_session->setVideoSink(m_sink.get());
            // The frame is handed on from the thread it comes on.
            QObject::connect(
                m_sink.get(), &QVideoSink::videoFrameChanged, m_sink.get(),
                [this](const QVideoFrame& frame) {
                    // Frames are not tested here: an invalid one is passed on too, and its
                    // toImage() gives a null image, which the receiver has to expect.
                    if (onFrame) onFrame(std::make_shared<QtFrame>(frame));
                },
                Qt::DirectConnection);
        }
        // Even for the same device this is a new object, so torch and flash settings made on the
        // earlier one do not carry over.
        m_camera = std::make_unique<QCamera>(device);
        m_session->setCamera(m_camera.get());
        m_camera->start();
        // True says that the device was found and told to start, not that frames will come.
        return true;
    }

    void stop() override {
        if (m_camera) m_camera->stop();
    }

    bool hasCamera() const override { return m_camera != nullptr; }
    bool isTorchSupported() const override {
        return m_camera && m_camera->isTorchModeSupported(QCamera::TorchOn);
    }
    bool isTorchOn() const override {
        return m_camera && m_camera->torchMode() == QCamera::TorchOn;
    }
    void setTorchOn(bool on) override {
        if (m_camera) m_camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
    }
    bool isFlashModeSupported(platform::FlashMode mode) const override {
        // Without a camera this is false for every mode, Off included.
        return m_camera && m_camera->isFlashModeSupported(qtFlash(mode));
    }
    platform::FlashMode flashMode() const override {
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
    void setFlashMode(platform::FlashMode mode) override {
        if (m_camera) m_camera->setFlashMode(qtFlash(mode));
    }

private:
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QVideoSink> m_sink;
};

// Keeps no state of its own. The devices are asked for at each call, so a camera plugged in or
// removed shows at the next one. Players and sessions belong to the caller.
class QtMediaKit final : public platform::MediaKit {
public:
    std::unique_ptr<platform::MediaPlayer> createPlayer(platform::PlayerOutputs outputs) override {
        return std::make_unique<QtPlayer>(outputs);
    }

    std::vector<platform::CameraInput> cameraInputs() const override {
        std::vector<platform::CameraInput> inputs;
        for (const QCameraDevice& input : QMediaDevices::videoInputs()) {
            // A camera that states no position keeps Unspecified instead of being guessed as front
            // or back, so a caller looking for one facing can tell that none matched and choose a
            // fallback.
            const platform::CameraFacing facing =
                input.position() == QCameraDevice::FrontFace  ? platform::CameraFacing::Front
                : input.position() == QCameraDevice::BackFace ? platform::CameraFacing::Back
                                                              : platform::CameraFacing::Unspecified;
            inputs.push_back({input.id(), facing});
        }
        return inputs;
    }

    QByteArray defaultCameraInput() const override {
        // With no camera at all, Qt's default device is null and its id is empty.
        return QMediaDevices::defaultVideoInput().id();
    }

    std::unique_ptr<platform::CameraSession> createCameraSession() override {
        return std::make_unique<QtCameraSession>();
    }
};

} // namespace

// C linkage keeps the symbol's name plain, so that a loader can look it up by that name. The kit
// is made at the first call and each call returns the same one. It is a static object, so the
// caller must not delete it, and the pointer is good only while the module stays loaded.
extern "C" Q_DECL_EXPORT platform::MediaKit* appshellMediaKit() {
    static QtMediaKit kit;
    return &kit;
}
