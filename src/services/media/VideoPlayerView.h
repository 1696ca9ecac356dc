#pragma once

#include "platform/Media.h"

#include <QImage>
#include <QWidget>
#include <memory>

class QSlider;
class QToolButton;
class QTimer;

/// A video with its controls drawn over it: back button and title at the top, play and pause
/// in the middle, the time and a seek bar at the bottom, and the loading and error states. The
/// player's frames are painted here, so that the controls can lie over them.
class VideoPlayerView : public QWidget {
    Q_OBJECT
public:
    explicit VideoPlayerView(QWidget* parent = nullptr);
    ~VideoPlayerView() override;

    void setVideoUrl(const QUrl& url);
    void setTitle(const QString& title);
    /// Shown until the first frame.
    void setPlaceholderImage(const QImage& image);

    /// Plays, or starts as soon as the video has loaded.
    void play();
    /// Pauses; a pause asked for before the video has loaded holds once it has.
    void pause();
    /// Stops the picture and the sound.
    void stop();
    bool isPlaying() const { return m_wantPlaying; }

    /// The player behind the view; nullptr when video cannot play on this machine.
    platform::MediaPlayer* player() const { return m_player.get(); }
    /// Frames painted or received since the video was set.
    int framesReceived() const { return m_frames; }
    /// The last frame as a picture; null before the first.
    QImage currentFrame() const;

Q_SIGNALS:
    void backButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void layOut();
    void updateControls();
    QRectF playButtonRect() const;

    std::unique_ptr<platform::MediaPlayer> m_player;
    QToolButton* m_back;
    QSlider* m_seek;
    QTimer* m_spinner;
    platform::MediaFramePtr m_frame;
    QImage m_placeholder;
    QString m_title;
    QString m_error;
    bool m_wantPlaying = false;
    bool m_seeking = false;
    int m_frames = 0;
    int m_spinnerStep = 0;
};
