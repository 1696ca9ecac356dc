#pragma once

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QUrl>
#include <QWidget>
#include <memory>

class QPushButton;
class QVariantAnimation;
class QevProgressView;

/// One photo of a browser: a web address, or a picture in hand when it has none.
class QevPhoto {
public:
    QUrl url() const { return m_url; }
    void setUrl(const QUrl& url) { m_url = url; }
    QImage image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }

    /// Its place in the browser's list, from 0; the browser numbers its photos.
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    /// Whether it went to the album from the browser.
    bool isSave() const { return m_isSave; }
    void setSave(bool saved) { m_isSave = saved; }

private:
    QUrl m_url;
    QImage m_image;
    qint64 m_index = 0;
    bool m_isSave = false;
};

/// The zoomable picture of one photo: fitted to the view and centred, zoomed between 1 and 3,
/// with a drawn indicator while it loads and "重新加载" when loading failed. It takes no
/// touches itself: the page screen around it reads the finger and calls the gestures here.
class QevPhotoView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinimumZoomScale = 1;
    static constexpr double kMaximumZoomScale = 3;

    explicit QevPhotoView(QWidget* parent = nullptr);
    ~QevPhotoView() override;

    /// Shows the photo: loads its address (from the caches when they hold it) or shows its
    /// picture. Null hides everything.
    void setPhoto(std::shared_ptr<QevPhoto> photo);
    QevPhoto* photo() const { return m_photo.get(); }
    bool hasImage() const { return !m_image.isNull(); }

    double zoomScale() const { return m_zoom; }
    /// Zooms to `scale` (clamped) keeping what lies under `anchor` (view coordinates) there.
    void setZoomScale(double scale, QPointF anchor);
    /// Back to the smallest zoom, animated.
    void clearZoomScale();
    /// At the smallest zoom, zooms in fully around `at`; otherwise back out. Animated.
    void doubleTap(QPointF at);
    /// Moves zoomed content with the finger; what cannot be moved (at an edge) is returned.
    QPointF panBy(QPointF delta);
    /// Whether a move is running.
    bool isZooming() const;

    /// Where the picture is drawn, in this view's coordinates.
    QRectF imageFrame() const;

    QevProgressView* progressView() const { return m_progressView; }
    QPushButton* failButton() const { return m_failButton; }

    /// Largest decoded size the browser keeps in memory, in kilobytes.
    static constexpr int kMemoryCacheKb = 96 * 1024;

Q_SIGNALS:
    void willShowPhoto(QevPhoto* photo);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void clickFail();
    void showImage(const QImage& image);
    void layoutImage();
    void placeButtons();
    void setState(double zoom, QPointF offset);
    void animateTo(double zoom, QPointF offset);
    QSizeF contentSize() const { return m_base * m_zoom; }
    QPointF clampedOffset(double zoom, QPointF offset) const;

    std::shared_ptr<QevPhoto> m_photo;
    QImage m_image;
    // The picture's size at the smallest zoom, and the scrolled part of the zoomed content.
    QSizeF m_base;
    double m_zoom = kMinimumZoomScale;
    QPointF m_offset;
    QPointer<QVariantAnimation> m_move;
    QevProgressView* m_progressView;
    QPushButton* m_failButton;
    // Tells the answer of the load in progress from those of loads before it.
    quint64 m_load = 0;
};
