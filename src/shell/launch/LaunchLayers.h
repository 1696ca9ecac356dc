#pragma once

#include "platform/Media.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

class QMovie;
class QPushButton;

namespace launch {

/// A full-screen picture of the launch screen, scaled to fill: the launch image, an
/// advertisement picture or the frames of an animated image. Across a turn (an upright picture
/// on a landscape screen) it keeps its proportions and is cropped. A tap runs `onTap`.
class PictureLayer : public QWidget {
    Q_OBJECT
public:
    explicit PictureLayer(QWidget* parent);
    ~PictureLayer() override;

    void setImage(const QImage& image);
    /// Shows the picture file, decoded off the main thread at the size it is drawn, again after
    /// a turn, and held only while the layer is shown. `ready` runs once, when the first
    /// picture is in (or could not be read) or when the layer goes before that. The journal
    /// calls the picture `name` when it is first drawn and when its last copy has gone.
    void setImageFile(const QString& path, const QString& name, std::function<void()> ready);
    /// Plays the animated image in a loop; a picture that does not move shows still.
    void setMovie(const QByteArray& data);
    /// Keeps the picture's proportions and crops it, rather than stretching it.
    void setAspectFill(bool on) { m_aspectFill = on; }
    std::function<void()> onTap;

    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void decodeFile();
    void takeDecoded(const QImage& image, QSize pixels);
    void runReady();

    QImage m_image;
    QString m_file;
    QString m_name;
    std::function<void()> m_ready;
    /// The size in pixels of the picture held, and of the one being decoded.
    QSize m_decodedFor;
    QSize m_decoding;
    bool m_drawn = false;
    QMovie* m_movie = nullptr;
    QByteArray m_movieData;
    bool m_aspectFill = false;
};

/// The video advertisement: the player's frames painted to fill the screen, looping, with its
/// skip button. Shown only once the video is ready.
class VideoLayer : public QWidget {
    Q_OBJECT
public:
    explicit VideoLayer(QWidget* parent);
    ~VideoLayer() override;

    /// Starts the file; `ready` when the first frame can show, `failed` when it cannot play.
    void play(const QString& path, const std::function<void()>& ready,
              const std::function<void()>& failed);
    void stop();
    void setSkipTitle(const QString& title);
    std::function<void()> onTap;
    std::function<void()> onSkip;
    int framesShown() const { return m_frames; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSkipButton();

    /// The player, owned by a QObject child so that it can go later: a player may be stopped
    /// from inside one of its own callbacks.
    platform::MediaPlayer* m_player = nullptr;
    QObject* m_playerHolder = nullptr;
    QPushButton* m_skip = nullptr;
    platform::MediaFramePtr m_frame;
    int m_frames = 0;
    bool m_ready = false;
};

} // namespace launch
