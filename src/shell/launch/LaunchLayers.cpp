#include "shell/launch/LaunchLayers.h"

#include "base/Journal.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

Q_LOGGING_CATEGORY(launchVideoLog, "appshell.launch.video")

namespace launch {

namespace {

struct PlayerHolder : QObject {
    using QObject::QObject;
    std::unique_ptr<platform::MediaPlayer> player;
};

void drawFilling(QPainter& painter, const QRect& area, const QImage& image, bool aspectFill) {
    if (image.isNull()) return;
    // An upright picture on a turned screen (or the other way round) would be squashed to half
    // its height: across the turn it keeps its proportions and is cropped instead.
    const bool turned = (image.width() > image.height()) != (area.width() > area.height());
    if (!aspectFill && !turned) return painter.drawImage(area, image);
    const QSizeF size = QSizeF(image.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(area.center().x() - size.width() / 2 + 0.5,
                        area.center().y() - size.height() / 2 + 0.5, size.width(), size.height());
    painter.drawImage(target, image);
}

} // namespace

PictureLayer::PictureLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

PictureLayer::~PictureLayer() = default;

void PictureLayer::setImage(const QImage& image) {
    m_image = image;
    update();
}

void PictureLayer::setMovie(const QByteArray& data) {
    delete m_movie;
    m_movieData = data;
    auto* buffer = new QBuffer(&m_movieData, this);
    m_movie = new QMovie(buffer, QByteArray(), this);
    buffer->setParent(m_movie);
    m_movie->setCacheMode(QMovie::CacheAll);
    connect(m_movie, &QMovie::frameChanged, this, [this] {
        m_image = m_movie->currentImage();
        update();
    });
    m_movie->start();
}

void PictureLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_image.isNull()) return painter.fillRect(rect(), Qt::white);
    drawFilling(painter, rect(), m_image, m_aspectFill);
}

void PictureLayer::mouseReleaseEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint()) && onTap) onTap();
}

VideoLayer::VideoLayer(QWidget* parent) : QWidget(parent) {
    m_skip = new QPushButton(this);
    m_skip->setCursor(Qt::PointingHandCursor);
    m_skip->setStyleSheet(
        QStringLiteral("QPushButton { background: rgba(0,0,0,77); color: white; border: none;"
                       " border-radius: 5px; font-size: 13px; padding: 0; }"));
    connect(m_skip, &QPushButton::clicked, this, [this] {
        if (onSkip) onSkip();
    });
}

VideoLayer::~VideoLayer() {
    stop();
}

void VideoLayer::play(const QString& path, const std::function<void()>& ready,
                      const std::function<void()>& failed) {
    platform::MediaKit* media = platform::media();
    if (!media) {
        // Fails the way a file that cannot play fails: later, through `failed`.
        qCWarning(launchVideoLog) << "no video player on this machine for" << path;
        QTimer::singleShot(0, this, [failed] {
            if (failed) failed();
        });
        return;
    }
    auto* holder = new PlayerHolder(this);
    holder->player = media->createPlayer(platform::PlayerOutputs::SoundAndPicture);
    m_playerHolder = holder;
    m_player = holder->player.get();
    m_player->setVolume(1.0F);
    m_player->onFrame = [this, ready](const platform::MediaFramePtr& frame) {
        m_frame = frame;
        ++m_frames;
        if (!m_ready) {
            m_ready = true;
            if (ready) ready();
        }
        update();
    };
    m_player->onError = [this, failed](const QString&) {
        if (m_ready) return;
        if (failed) failed();
    };
    // The advertisement loops until its countdown ends.
    m_player->onStatusChanged = [this](platform::MediaStatus status) {
        if (status != platform::MediaStatus::Ended || !m_player) return;
        journal::call(QStringLiteral("launchScreen"),
                      {{QStringLiteral("video"), QStringLiteral("looped")}});
        m_player->setPosition(0);
        m_player->play();
    };
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
}

void VideoLayer::stop() {
    if (!m_player) return;
    m_player->stop();
    m_playerHolder->deleteLater();
    m_playerHolder = nullptr;
    m_player = nullptr;
}

void VideoLayer::setSkipTitle(const QString& title) {
    m_skip->setText(title);
    placeSkipButton();
}

void VideoLayer::placeSkipButton() {
    const int width = std::max(40, m_skip->fontMetrics().horizontalAdvance(m_skip->text()) + 4);
    m_skip->setGeometry(this->width() - 20 - width, 40, width, 28);
}

void VideoLayer::resizeEvent(QResizeEvent*) {
    placeSkipButton();
}

void VideoLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_frame) return;
    drawFilling(painter, rect(), m_frame->toImage(), true);
}

void VideoLayer::mouseReleaseEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint()) && onTap) onTap();
}

} // namespace launch
