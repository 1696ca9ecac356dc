/*
 * Shows a video by painting the platform player's frames itself, with the controls drawn on top.
 * What the user asked for is kept in m_wantPlaying, apart from what the player reports; the
 * player's callbacks compare the two and pause a player that starts unasked. Callbacks and public
 * methods change the members and then call updateControls() or update(), and paintEvent draws from
 * those members and the player's position and duration. While the seek bar is held, m_seeking
 * makes the bar lead the player; otherwise the player's position moves the bar. Without a player
 * the view still works as a widget and shows the error text.
 */
#include "services/media/VideoPlayerView.h"

#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolButton>
#include <cmath>

Q_LOGGING_CATEGORY(videoLog, "appshell.services.video")

namespace {

// Height of the top and bottom bars. layOut() and paintEvent() both build on it, so the child
// widgets and the painted text stay in line.
constexpr int kBar = 44;

// 65000 ms gives "01:05" and a negative time "00:00". Minutes are not carried into hours, and two
// digits are only the least: 100 minutes read "100:00".
QString clock(qint64 milliseconds) {
    const qint64 seconds = qMax<qint64>(0, milliseconds / 1000);
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool loading(platform::MediaStatus status) {
    return status == platform::MediaStatus::Loading || status == platform::MediaStatus::Stalled ||
           status == platform::MediaStatus::Buffering;
}

const QString kFailed = QStringLiteral("视频加载失败");

/// The seek bar: wherever the finger lands on it, the handle comes there and follows it.
class SeekBar : public QSlider {
public:
    explicit SeekBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // With an empty range, as after a duration of 0, there is no place to jump to.
        if (event->button() == Qt::LeftButton && maximum() > minimum()) {
            QStyleOptionSlider option;
            initStyleOption(&option);
            const QRect handle =
                style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
            // A press on the handle itself keeps the value, so taking hold of it off its centre
            // does not shift the position.
            if (!handle.contains(event->position().toPoint())) {
                const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option,
                                                             QStyle::SC_SliderGroove, this);
                // Half the handle is taken off so that its middle lands under the finger. With a
                // groove of 214 at 0 and a handle of 14, a press at 107 gives 100 of a span of
                // 200, the middle of the range. Positions beyond either end are clamped by
                // sliderValueFromPosition().
                const int x = int(event->position().x()) - groove.x() - handle.width() / 2;
                setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), x,
                                                         groove.width() - handle.width()));
            }
        }
        // The handle is under the finger now: the press takes hold of it.
        QSlider::mousePressEvent(event);
    }
};

} // namespace

VideoPlayerView::VideoPlayerView(QWidget* parent)
    : QWidget(parent)
    , m_back(new QToolButton(this))
    , m_seek(new SeekBar(this))
    , m_spinner(new QTimer(this)) {
    // Qt no longer clears the background with this attribute, so paintEvent() has to cover the
    // whole widget; its black fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // m_player stays null without a media kit, which is why the public methods test it before use.
    if (platform::MediaKit* media = platform::media())
        m_player = media->createPlayer(platform::PlayerOutputs::SoundAndPicture);
    if (m_player) {
        m_player->onFrame = [this](const platform::MediaFramePtr& frame) {
            // Converted only when painted: the decoder's threads did the work, this keeps a
            // handle.
            m_frame = frame;
            ++m_frames;
            update();
        };
        m_player->onStatusChanged = [this](platform::MediaStatus status) {
            // A pause asked for while loading wins over the player's own start.
            if (!m_wantPlaying && m_player->playbackState() == platform::PlaybackState::Playing)
                m_player->pause();
            // Ending withdraws the wish to play, so the button turns back to the triangle and the
            // next press calls play(), which starts over.
            if (status == platform::MediaStatus::Ended) m_wantPlaying = false;
            updateControls();
        };
        // The player's own message is dropped for one fixed text. A non-empty m_error also hides
        // the play button and stops the spinner.
        m_player->onError = [this](const QString&) {
            m_error = kFailed;
            updateControls();
        };
        m_player->onPlaybackStateChanged = [this](platform::PlaybackState) {
            // The same check as on a status change: it catches an unwanted start whichever
            // callback reports it.
            if (!m_wantPlaying && m_player->playbackState() == platform::PlaybackState::Playing)
                m_player->pause();
            updateControls();
        };
        m_player->onDurationChanged = [this](qint64 duration) {
            // The bar counts in milliseconds like the player, so its value goes to setPosition()
            // without conversion.
            m_seek->setRange(0, int(duration));
            update();
        };
        m_player->onPositionChanged = [this](qint64 position) {
            // While the bar is held, reports from the player would pull the handle from under the
            // finger. When it is not held, setValue() emits no sliderMoved, so following the
            // player does not seek it again.
            if (!m_seeking) m_seek->setValue(int(position));
            update();
        };
    } else {
        m_error = kFailed;
    }

    m_back->setText(QStringLiteral("‹"));
    m_back->setAccessibleName(QStringLiteral("返回"));
    m_back->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; background: transparent; border: none; font-size: 30px; }"));
    connect(m_back, &QToolButton::clicked, this, &VideoPlayerView::backButtonClicked);

    m_seek->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal { height: 3px; background: rgba(255,255,255,70); }"
        "QSlider::sub-page:horizontal { background: white; }"
        "QSlider::handle:horizontal { background: white; width: 14px; margin: -6px 0;"
        " border-radius: 7px; }"));
    // The picture and the time follow the finger while seeking.
    connect(m_seek, &QSlider::sliderPressed, this, [this] {
        // Set before the seek, so that a position reported during setPosition() already leaves the
        // bar alone.
        m_seeking = true;
        if (m_player) {
            // A player that has run to its end shows no more frames until it is paused again.
            if (m_player->status() == platform::MediaStatus::Ended) m_player->pause();
            // SeekBar moves its value before the base class emits sliderPressed, so this is the
            // place that was pressed.
            m_player->setPosition(m_seek->value());
        }
        update();
    });
    connect(m_seek, &QSlider::sliderMoved, this, [this](int position) {
        if (m_player) m_player->setPosition(position);
        update();
    });
    connect(m_seek, &QSlider::sliderReleased, this, [this] {
        // Cleared before the last seek, so that the position it leads to may move the bar again.
        m_seeking = false;
        if (m_player) m_player->setPosition(m_seek->value());
    });

    m_spinner->setInterval(80);
    // Twelve steps of 80 ms make one turn in just under a second.
    connect(m_spinner, &QTimer::timeout, this, [this] {
        m_spinnerStep = (m_spinnerStep + 1) % 12;
        update();
    });
    layOut();
}

// The player goes first, while everything its callbacks write to still exists. Left to the member
// order it would go last, after m_frame and m_error, because it is declared before them.
VideoPlayerView::~VideoPlayerView() {
    if (m_player) m_player->stop();
    m_player.reset();
}

void VideoPlayerView::setVideoUrl(const QUrl& url) {
    // Dropping the old frame brings the placeholder back until the new video delivers one.
    m_frame.reset();
    m_frames = 0;
    if (!m_player) {
        // No player on this machine: the address fails as one that cannot be played.
        qCWarning(videoLog) << "no video player on this machine for" << url.toDisplayString();
        m_error = kFailed;
        updateControls();
        return;
    }
    // The old error is cleared before the source is set, so that one reported during setSource()
    // is not lost.
    m_error.clear();
    m_player->setSource(url);
    // Makes good a play() that came before the address.
    if (m_wantPlaying) m_player->play();
    updateControls();
}

void VideoPlayerView::setTitle(const QString& title) {
    m_title = title;
    update();
}

void VideoPlayerView::setPlaceholderImage(const QImage& image) {
    m_placeholder = image;
    update();
}

void VideoPlayerView::play() {
    // Set before the player starts: the callbacks pause a player that is playing while this is
    // false.
    m_wantPlaying = true;
    if (m_player) {
        // A video that has run to its end starts again from the beginning.
        if (m_player->status() == platform::MediaStatus::Ended) m_player->setPosition(0);
        m_player->play();
    }
    updateControls();
}

void VideoPlayerView::pause() {
    m_wantPlaying = false;
    if (m_player) m_player->pause();
    updateControls();
}

void VideoPlayerView::stop() {
    // The last frame is kept, so it stays painted after a stop.
    m_wantPlaying = false;
    if (m_player) m_player->stop();
    updateControls();
}

QImage VideoPlayerView::currentFrame() const {
    return m_frame ? m_frame->toImage() : QImage();
}

void VideoPlayerView::updateControls() {
    // An error wins over loading, so the spinner never runs behind the error text.
    const bool busy = m_error.isEmpty() && m_player && loading(m_player->status());
    // Starting a running timer would begin its interval anew, and frequent status changes could
    // then hold the animation still.
    if (busy && !m_spinner->isActive()) m_spinner->start();
    if (!busy) m_spinner->stop();
    update();
}

// Used for both drawing and hit testing, so the disc seen is the area that reacts. In a view of
// 320 by 180 it spans 132 to 188 across and 62 to 118 down.
QRectF VideoPlayerView::playButtonRect() const {
    return {width() / 2.0 - 28, height() / 2.0 - 28, 56, 56};
}

// Draws from back to front: picture, shades, texts, then one of error, spinner or button. The back
// button and the seek bar are child widgets, which Qt paints on top afterwards.
void VideoPlayerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), Qt::black);

    // The picture, fitted into the view with its proportions kept.
    const QImage picture = m_frame ? m_frame->toImage() : m_placeholder;
    if (!picture.isNull()) {
        // A picture of 1920 by 1080 in a view of 400 by 400 becomes 400 by 225 and starts at 87.5
        // from the top; the black fill shows above and below.
        const QSizeF fitted = QSizeF(picture.size()).scaled(size(), Qt::KeepAspectRatio);
        const QRectF target(
            QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.drawImage(target, picture);
    }

    // Shades under the bars keep white text readable on a bright picture.
    QLinearGradient top(0, 0, 0, kBar + 16);
    top.setColorAt(0, QColor(0, 0, 0, 150));
    top.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(QRect(0, 0, width(), kBar + 16), top);
    QLinearGradient bottom(0, height() - kBar - 16, 0, height());
    bottom.setColorAt(0, QColor(0, 0, 0, 0));
    bottom.setColorAt(1, QColor(0, 0, 0, 150));
    painter.fillRect(QRect(0, height() - kBar - 16, width(), kBar + 16), bottom);

    QFont font = this->font();
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Starts at 48 to clear the back button, which ends at 44, and leaves the same margin on the
    // right.
    painter.drawText(QRect(48, 0, width() - 96, kBar), Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(m_title, Qt::ElideRight, width() - 96));

    font.setPixelSize(12);
    painter.setFont(font);
    // While seeking, the time is read from the bar, so it follows the finger even if the player
    // has yet to arrive there.
    painter.drawText(QRect(12, height() - kBar, 56, kBar), Qt::AlignCenter,
                     clock(m_seeking  ? m_seek->value()
                           : m_player ? m_player->position()
                                      : 0));
    painter.drawText(QRect(width() - 68, height() - kBar, 56, kBar), Qt::AlignCenter,
                     clock(m_player ? m_player->duration() : 0));

    const QPointF centre = rect().center();
    if (!m_error.isEmpty()) {
        font.setPixelSize(15);
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter, m_error);
    } else if (m_spinner->isActive()) {
        for (int i = 0; i < 12; ++i) {
            painter.save();
            painter.translate(centre);
            painter.rotate(i * 30.0);
            // Steps since a spoke was the brightest one; adding 12 keeps the remainder from going
            // negative. At step 2, spoke 2 has age 0 and alpha 255, and spoke 5 has age (2 - 5 +
            // 12) % 12 = 9 and alpha 93. The faintest, age 11, still has 57.
            const int age = (m_spinnerStep - i + 12) % 12;
            painter.setPen(
                QPen(QColor(255, 255, 255, 255 - age * 18), 3, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(0, -10), QPointF(0, -18));
            painter.restore();
        }
    } else {
        const QRectF button = playButtonRect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 110));
        painter.drawEllipse(button);
        painter.setBrush(Qt::white);
        // Follows the wish, not the player's state, so the symbol changes at once when pressed.
        if (m_wantPlaying) {
            painter.drawRect(QRectF(centre.x() - 9, centre.y() - 11, 6, 22));
            painter.drawRect(QRectF(centre.x() + 3, centre.y() - 11, 6, 22));
        } else {
            // Reaches 13 to the right but only 7 to the left: its centre of gravity then lies at
            // (-7 - 7 + 13) / 3, about the middle of the disc.
            QPainterPath triangle(QPointF(centre.x() - 7, centre.y() - 12));
            triangle.lineTo(centre.x() + 13, centre.y());
            triangle.lineTo(centre.x() - 7, centre.y() + 12);
            triangle.closeSubpath();
            painter.drawPath(triangle);
        }
    }
}

void VideoPlayerView::mousePressEvent(QMouseEvent* event) {
    // The spot also reacts while the spinner is shown in place of the button, which allows a pause
    // during loading. After an error it does nothing.
    if (m_error.isEmpty() && playButtonRect().contains(event->position())) {
        m_wantPlaying ? pause() : play();
        return;
    }
    QWidget::mousePressEvent(event);
}

void VideoPlayerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void VideoPlayerView::layOut() {
    // The bar leaves 72 on each side for the times painted there: 12 of margin, 56 of text and a
    // gap of 4. At a width of 320 it is 176 wide, and below 144 it shrinks to nothing instead of
    // going negative.
    m_back->setGeometry(4, 0, 40, kBar);
    m_seek->setGeometry(72, height() - kBar, qMax(0, width() - 144), kBar);
}
