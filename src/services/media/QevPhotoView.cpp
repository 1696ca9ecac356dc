/*
 * Shows one photo fitted into the view, with zoom, pan, a progress view while it loads and a
 * button to try again after a failure. Setting a photo clears the old picture and queues a load
 * that looks in the memory cache first and then calls the picture loader; a load number lets late
 * answers for an earlier photo be ignored. The picture's place follows from three values: its
 * fitted size, the zoom and the scroll offset. Gestures and animations change the last two within
 * their limits, and painting works out the frame from all three.
 */
#include "services/media/QevPhotoView.h"

#include "services/media/ConfinedImageLoader.h"
#include "services/media/QevProgressView.h"

#include <QCache>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>
#include <cmath>

namespace {

// Pictures shown lately, by address, so that paging back shows them at once.
QCache<QString, QImage>& shownPictures() {
    static QCache<QString, QImage> cache(QevPhotoView::kMemoryCacheKb);
    return cache;
}

int costKb(const QImage& image) {
    // Counted in kilobytes, the unit of the cache's limit, and at least 1, so that a picture under
    // 1024 bytes still takes up room.
    return int(qMax<qsizetype>(1, image.sizeInBytes() / 1024));
}

// The fit of a picture into the view: its own size when it fits, else scaled down whole.
QSizeF fitted(QSizeF image, QSizeF view) {
    // Also keeps the divisions below from meeting a zero height.
    if (image.isEmpty() || view.isEmpty()) return {};
    if (image.width() <= view.width() && image.height() <= view.height()) return image;
    if (view.width() / view.height() > image.width() / image.height())
        return {view.height() * image.width() / image.height(), view.height()};
    // The width is the tighter side here: a picture of 2000 by 1000 in a view of 400 by 800
    // becomes 400 by 200.
    return {view.width(), view.width() * image.height() / image.width()};
}

} // namespace

QevPhotoView::QevPhotoView(QWidget* parent)
    : QWidget(parent)
    , m_progressView(new QevProgressView(this))
    , m_failButton(new QPushButton(QStringLiteral("重新加载"), this)) {
    m_progressView->resize(60, 60);
    m_progressView->setProgress(0);
    m_progressView->hide();

    QFont font = m_failButton->font();
    font.setPixelSize(15);
    m_failButton->setFont(font);
    m_failButton->setFlat(true);
    m_failButton->setCursor(Qt::PointingHandCursor);
    m_failButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: transparent; border: 1px solid white;"
        " border-radius: 5px; padding: 0; }"));
    const QSize text = QFontMetrics(font).boundingRect(m_failButton->text()).size();
    m_failButton->resize(text + QSize(10, 10));
    m_failButton->hide();
    connect(m_failButton, &QPushButton::clicked, this, &QevPhotoView::clickFail);
}

QevPhotoView::~QevPhotoView() = default;

void QevPhotoView::setPhoto(std::shared_ptr<QevPhoto> photo) {
    m_photo = std::move(photo);
    // Each call takes a new number, and the callbacks below compare theirs with it. An answer for
    // an earlier photo, or for an earlier try at the same one, is then dropped.
    ++m_load;
    if (m_move) m_move->stop();
    m_image = QImage();
    m_progressView->hide();
    m_failButton->hide();
    layoutImage();
    if (!m_photo) return;
    Q_EMIT willShowPhoto(m_photo.get());

    const QUrl url = m_photo->url();
    if (url.isEmpty()) {
        // A photo without an address can still bring its own image, which is shown without any
        // loading.
        if (!m_photo->image().isNull()) showImage(m_photo->image());
        return;
    }
    const QString address = url.toString();
    m_progressView->setProgress(0);
    const quint64 load = m_load;
    // The cache is asked first, and answers later, like the network.
    QMetaObject::invokeMethod(
        this,
        [this, url, address, load] {
            if (load != m_load) return;
            if (const QImage* shown = shownPictures().object(address)) return showImage(*shown);
            // The progress view stays hidden for a picture already on disk.
            m_progressView->setVisible(!media::isInDiskCache(url));
            placeButtons();
            media::PictureLoadOptions options;
            options.preferCache = true;
            options.progress = [this, load](qint64 received, qint64 expected) {
                // Without a length the share is unknown; it stays at nothing.
                if (load == m_load && expected > 0)
                    m_progressView->setProgress(
                        float(qMin(1.0, double(received) / double(expected))));
            };
            media::loadConfinedPicture(
                address, this,
                [this, address, load](std::optional<QImage> image) {
                    if (load != m_load) return;
                    m_progressView->hide();
                    if (!image) {
                        m_failButton->show();
                        m_failButton->raise();
                        return clearZoomScale();
                    }
                    // The cache owns the copy and may delete it during the insert if it costs more
                    // than the limit, so the picture is shown from the loader's image and not from
                    // the cache.
                    shownPictures().insert(address, new QImage(*image), costKb(*image));
                    showImage(*image);
                },
                options);
        },
        Qt::QueuedConnection);
}

void QevPhotoView::clickFail() {
    // Starts over under a new load number, which also sends willShowPhoto again.
    setPhoto(m_photo);
}

void QevPhotoView::showImage(const QImage& image) {
    m_progressView->hide();
    m_failButton->hide();
    m_image = image;
    m_zoom = kMinimumZoomScale;
    m_offset = {};
    layoutImage();
}

void QevPhotoView::layoutImage() {
    // The base size has to be set first, because setState clamps the offset against it.
    m_base = m_image.isNull() ? QSizeF() : fitted(m_image.deviceIndependentSize(), size());
    setState(m_zoom, m_offset);
    placeButtons();
}

void QevPhotoView::placeButtons() {
    m_progressView->move((width() - m_progressView->width()) / 2,
                         (height() - m_progressView->height()) / 2);
    m_failButton->move((width() - m_failButton->width()) / 2,
                       (height() - m_failButton->height()) / 2);
}

QRectF QevPhotoView::imageFrame() const {
    if (m_image.isNull()) return {};
    const QSizeF content = contentSize();
    // Smaller than the view, the picture sits in the middle, on whole points; larger, it
    // scrolls.
    const double x =
        content.width() < width() ? std::floor((width() - content.width()) * 0.5f) : -m_offset.x();
    // A picture 200 high in a view 800 high starts at 300; one higher than the view starts at
    // minus the scroll offset.
    const double y = content.height() < height() ? std::floor((height() - content.height()) * 0.5f)
                                                 : -m_offset.y();
    return {QPointF(x, y), content};
}

QPointF QevPhotoView::clampedOffset(double zoom, QPointF offset) const {
    const QSizeF content = m_base * zoom;
    // Content 1200 wide in a view 400 wide scrolls from 0 to 800; content narrower than the view
    // has no room, so its offset is 0.
    const double maxX = qMax(0.0, content.width() - width());
    const double maxY = qMax(0.0, content.height() - height());
    return {qBound(0.0, offset.x(), maxX), qBound(0.0, offset.y(), maxY)};
}

void QevPhotoView::setState(double zoom, QPointF offset) {
    m_zoom = qBound(kMinimumZoomScale, zoom, kMaximumZoomScale);
    // Clamped with the zoom already bounded, since the room to scroll depends on it.
    m_offset = clampedOffset(m_zoom, offset);
    update();
}

void QevPhotoView::setZoomScale(double scale, QPointF anchor) {
    if (m_image.isNull()) return;
    if (m_move) m_move->stop();
    const QRectF frame = imageFrame();
    const QPointF onPicture = (anchor - frame.topLeft()) / m_zoom;
    const double zoom = qBound(kMinimumZoomScale, scale, kMaximumZoomScale);
    // Keeps the picture point under the anchor in place: with the frame at 0 and zoom 1, point 100
    // under anchor 100 lies at 200 at zoom 2, so the offset becomes 100. The clamp wins near the
    // edges.
    setState(zoom, onPicture * zoom - anchor);
}

void QevPhotoView::clearZoomScale() {
    // A zoom that has only just started may still read the minimum, so a running move has to be
    // turned back as well.
    if (m_image.isNull() || (m_zoom == kMinimumZoomScale && !isZooming())) return;
    animateTo(kMinimumZoomScale, {});
}

void QevPhotoView::doubleTap(QPointF at) {
    if (m_image.isNull()) return;
    if (m_zoom != kMinimumZoomScale) return animateTo(kMinimumZoomScale, {});
    // Zooming onto a one-point square around the finger: as far in as allowed, that point in
    // the middle wherever the edges let it.
    const QPointF onPicture = (at - imageFrame().topLeft()) / m_zoom;
    const double zoom = kMaximumZoomScale;
    // Scrolled so that the point lands in the middle: at a zoom of 2 in a view 400 wide, point 300
    // gives 600 - 200 = 400. animateTo clamps the result at the edges.
    animateTo(zoom, onPicture * zoom - QPointF(width() / 2.0, height() / 2.0));
}

QPointF QevPhotoView::panBy(QPointF delta) {
    if (m_image.isNull()) return delta;
    if (m_move) m_move->stop();
    const QPointF before = m_offset;
    setState(m_zoom, m_offset - delta);
    // Gives back the part of the move that the edges refused: a delta of 30 with only 10 left to
    // scroll returns 20.
    return delta + (m_offset - before);
}

bool QevPhotoView::isZooming() const {
    return m_move && m_move->state() == QAbstractAnimation::Running;
}

void QevPhotoView::animateTo(double zoom, QPointF offset) {
    if (m_move) m_move->stop();
    const double fromZoom = m_zoom;
    const QPointF fromOffset = m_offset;
    // Clamped for the final zoom beforehand, so the blend heads for a place that the last setState
    // will not shift.
    const QPointF toOffset = clampedOffset(zoom, offset);
    auto* move = new QVariantAnimation(this);
    move->setDuration(250);
    move->setStartValue(0.0);
    move->setEndValue(1.0);
    move->setEasingCurve(QEasingCurve::OutCubic);
    connect(move, &QVariantAnimation::valueChanged, this, [=, this](const QVariant& value) {
        const double t = value.toDouble();
        m_zoom = qBound(kMinimumZoomScale, fromZoom + (zoom - fromZoom) * t, kMaximumZoomScale);
        // Clamped again on each step, because the room to scroll changes with the zoom on the way.
        m_offset = clampedOffset(m_zoom, fromOffset + (toOffset - fromOffset) * t);
        update();
    });
    // Runs only when the move reaches its end; one stopped early leaves zoom and offset where they
    // were.
    connect(move, &QVariantAnimation::finished, this, [=, this] { setState(zoom, toOffset); });
    m_move = move;
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

void QevPhotoView::paintEvent(QPaintEvent*) {
    if (m_image.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(imageFrame(), m_image);
}

void QevPhotoView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new size (a turn of the phone) starts again from the fit.
    if (m_move) m_move->stop();
    // Reset before the layout, which would otherwise apply the old zoom and offset to the new fit.
    m_zoom = kMinimumZoomScale;
    m_offset = {};
    layoutImage();
}
