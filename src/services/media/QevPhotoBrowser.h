#pragma once

#include "services/media/QevPhotoView.h"
#include "ui/Paging.h"
#include "ui/PhoneWindow.h"
#include "ui/Screen.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVariantAnimation;
class QevPhotoPageController;

using QevPhotoList = QList<std::shared_ptr<QevPhoto>>;

/// A full-screen browser of remote photos: callers fill one in and hand it to `show`. The
/// pages own it while they are on screen and take it with them when they close.
class QevPhotoBrowser : public QObject {
    Q_OBJECT
public:
    QevPhotoBrowser();
    ~QevPhotoBrowser() override;

    /// One photo per address text, in order; a text that is no address gives a photo
    /// without one, which shows nothing.
    static QevPhotoList photosWithAddresses(const QStringList& addresses);

    const QevPhotoList& photos() const { return m_photos; }
    void setPhotos(QevPhotoList photos) { m_photos = std::move(photos); }
    qint64 initSelectIndex() const { return m_initSelectIndex; }
    /// The page shown first; one outside the list is taken as the nearest end.
    void setInitSelectIndex(qint64 index) { m_initSelectIndex = index; }
    /// A title per page; pages past the end keep the title shown last.
    void setTitles(std::optional<QStringList> titles) { m_titles = std::move(titles); }
    /// 1 portrait only, 2 landscape right only, anything else portrait and both landscapes.
    void setOrientation(int orientation) { m_orientation = orientation; }

    /// Hides the status bar and presents the pages over the window's visible screen; from
    /// then on they own the browser. Without photos or a window nothing is shown and the
    /// browser goes with the pointer. The pages, or null.
    static QevPhotoPageController* show(std::unique_ptr<QevPhotoBrowser> browser);

Q_SIGNALS:
    void didShowPhoto(QevPhoto* photo);
    /// The pages have closed; the browser goes with them.
    void didHidden();

private:
    QevPhotoList m_photos;
    qint64 m_initSelectIndex = 0;
    std::optional<QStringList> m_titles;
    int m_orientation = 0;
};

/// The paging screen of a browser: the photos side by side with a 10-point gap, a top bar
/// with the back button and the page's title, and the page counter at the bottom. One finger
/// pages (or moves a zoomed photo), two pinch, a double tap zooms.
class QevPhotoPageController : public ui::Screen {
    Q_OBJECT
public:
    static constexpr int kPageSpacing = 10;

    QevPhotoPageController(QevPhotoList photos, qint64 selectIndex, int orientation,
                           QWidget* parent = nullptr);
    ~QevPhotoPageController() override;

    /// Shows the first title at once when there is one.
    void setTitles(std::optional<QStringList> titles);
    /// The back button: shows the status bar again and closes the pages.
    void hidden();

    qint64 currentIndex() const { return m_current; }
    /// The page shown now.
    QevPhotoView* currentPhotoView() const { return m_pages.value(m_current); }
    QString pageText() const;
    QString titleText() const;
    QWidget* navView() const { return m_navView; }
    QPushButton* backButton() const { return m_backBtn; }
    /// Whether a page move is running.
    bool isPaging() const;

    int supportedOrientations() const override;
    /// Where the pages open: landscape right for 2, portrait otherwise.
    ui::InterfaceOrientation preferredOrientation() const;

Q_SIGNALS:
    void didShowPhoto(QevPhoto* photo);
    void pagesHidden();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Finger { None, Undecided, Paging, Panning, Pinching };

    void fingersDown(const QList<QPointF>& points);
    void fingersMoved(const QList<QPointF>& points);
    void fingersUp(QPointF at);
    void fingersCancelled();
    void tapped(QPointF at);
    void settlePaging(double velocity);
    void movePagesTo(double offset, std::function<void()> done);
    void pageChanged(int step);
    void ensurePages();
    void layOutPages();
    void layOutBars();
    bool onButton(QPointF at) const;

    QevPhotoList m_photos;
    qint64 m_current = 0;
    int m_orientation = 0;
    std::optional<QStringList> m_titles;
    QMap<qint64, QevPhotoView*> m_pages;
    // How far the pages are dragged from the current one's place, in points.
    double m_drag = 0;
    QPointer<QVariantAnimation> m_pageMove;
    // The background's alpha: clear when the pages open, black a moment later.
    double m_backdrop = 0;

    QWidget* m_navView = nullptr;
    QLabel* m_imgTitleLabel = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_backBtn = nullptr;

    Finger m_finger = Finger::None;
    bool m_touchActive = false;
    QPointF m_pressAt;
    QPointF m_lastAt;
    ui::FingerSpeed m_speed;
    double m_pinchDistance = 0;
    double m_pinchZoom = 1;
    QPointF m_lastTapAt;
    QElapsedTimer m_lastTap;
    // The way the window was turned before the pages turned it, to turn it back on leaving.
    std::optional<ui::InterfaceOrientation> m_orientationBefore;
};
