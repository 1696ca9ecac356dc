#include "shell/launch/LaunchLayers.h"

#include "base/Images.h"
#include "base/Journal.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

Q_LOGGING_CATEGORY(launchVideoLog, "appshell.launch.video")

namespace launch {

namespace {

struct PlayerHolder : QObject {
    using QObject::QObject;
    std::unique_ptr<platform::MediaPlayer> player;
};

// An upright picture on a turned screen (or the other way round) would be squashed to half
// its height: across the turn it keeps its proportions and is cropped instead.
bool keepsProportions(QSize picture, QSize area, bool aspectFill) {
    return aspectFill || (picture.width() > picture.height()) != (area.width() > area.height());
}

void drawFilling(QPainter& painter, const QRect& area, const QImage& image, bool aspectFill) {
    if (image.isNull()) return;
    if (!keepsProportions(image.size(), area.size(), aspectFill))
        return painter.drawImage(area, image);
    const QSizeF size = QSizeF(image.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(area.center().x() - size.width() / 2 + 0.5,
                        area.center().y() - size.height() / 2 + 0.5, size.width(), size.height());
    painter.drawImage(target, image);
}

// The picture at the size it fills `pixels` with: a phone-sized launch picture is three times
// the window's size each way, and decoded whole it would take ten times the memory and be
// scaled again at every frame of its exit.
QImage decodeToFill(const QString& path, QSize pixels, bool aspectFill) {
    QImageReader reader(path);
    images::chooseDecoder(reader);
    const QSize full = reader.size();
    if (full.isValid())
        reader.setScaledSize(keepsProportions(full, pixels, aspectFill)
                                 ? full.scaled(pixels, Qt::KeepAspectRatioByExpanding)
                                 : pixels);
    return reader.read();
}

// The decoded picture, shared by its copies; the journal tells when the last of them has gone.
QImage withReleaseNote(const QImage& image, const QString& name) {
    if (image.isNull()) return image;
    struct Owner {
        QImage image;
        QString name;
    };
    auto* owner = new Owner{image, name};
    return QImage(
        owner->image.constBits(), image.width(), image.height(), image.bytesPerLine(),
        image.format(),
        [](void* info) {
            auto* owner = static_cast<Owner*>(info);
            journal::call(QStringLiteral("launchScreen"),
                          {{QStringLiteral("released"), owner->name}});
            delete owner;
        },
        owner);
}

} // namespace

PictureLayer::PictureLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

PictureLayer::~PictureLayer() {
    runReady();
}

void PictureLayer::setImage(const QImage& image) {
    m_image = image;
    update();
}

void PictureLayer::setImageFile(const QString& path, const QString& name,
                                std::function<void()> ready) {
    m_file = path;
    m_name = name;
    m_ready = std::move(ready);
    m_image = QImage();
    m_decodedFor = m_decoding = QSize();
    decodeFile();
}

void PictureLayer::decodeFile() {
    const QSize pixels = (QSizeF(size()) * devicePixelRatioF()).toSize();
    if (m_file.isEmpty() || !isVisibleTo(window()) || pixels.isEmpty()) return;
    if (pixels == m_decoding || (m_decoding.isEmpty() && pixels == m_decodedFor)) return;
    m_decoding = pixels;
    const bool aspectFill = m_aspectFill;
    QtConcurrent::run([path = m_file, pixels, aspectFill] {
        return decodeToFill(path, pixels, aspectFill);
    }).then(this, [this, pixels](const QImage& image) { takeDecoded(image, pixels); });
}

void PictureLayer::takeDecoded(const QImage& image, QSize pixels) {
    // A turn or a hide since: that picture is no longer wanted.
    if (pixels != m_decoding) return;
    m_decoding = QSize();
    m_decodedFor = pixels;
    m_image = withReleaseNote(image, m_name);
    update();
    runReady();
}

void PictureLayer::runReady() {
    if (auto ready = std::exchange(m_ready, nullptr)) ready();
}

void PictureLayer::resizeEvent(QResizeEvent*) {
    decodeFile();
}

void PictureLayer::showEvent(QShowEvent*) {
    decodeFile();
}

// Out of sight, a picture read from a file takes no memory; it is read again if shown again.
void PictureLayer::hideEvent(QHideEvent* event) {
    if (event->spontaneous() || m_file.isEmpty()) return;
    m_image = QImage();
    m_decodedFor = m_decoding = QSize();
    runReady();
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
    if (m_image.isNull()) {
        // A picture on its way shows nothing yet; one that could not be read leaves white.
        if (m_decoding.isEmpty()) painter.fillRect(rect(), Qt::white);
        return;
    }
    drawFilling(painter, rect(), m_image, m_aspectFill);
    if (!m_drawn && !m_name.isEmpty()) {
        m_drawn = true;
        // The clock is the system's monotonic one, so that a watcher can tell how long after
        // the process's start the picture came.
        journal::call(QStringLiteral("launchScreen"),
                      {{QStringLiteral("drawn"), m_name},
                       {QStringLiteral("clock"), double(QDeadlineTimer::current().deadline())}});
    }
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
