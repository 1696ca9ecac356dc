/*
 * Shows a list of photos as full-screen pages that slide sideways under one finger. The browser
 * object only carries the settings: show builds the page controller from them, makes it the
 * browser's parent and wires its signals back to the browser. Touch and mouse input both run
 * through the same finger handlers, which settle on one gesture and then either shift the shared
 * drag offset or pass the move on to the current photo view. When a drag ends, an animation
 * carries the offset to rest, and only its natural end changes the current index, the kept pages,
 * the counter and the title.
 */
#include "services/media/QevPhotoBrowser.h"

#include "base/Bundle.h"
#include "platform/Screen.h"
#include "ui/Motion.h"
#include "ui/Notch.h"
#include "ui/PushTransition.h"
#include "ui/StatusBar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTouchEvent>
#include <QVariantAnimation>
#include <cmath>

namespace {

// A finger must move this far (points) before a touch is a drag rather than a tap.
constexpr double kSlop = 8;
// How long the pages take to push in or out.
constexpr int kPushMs = 300;
// Two taps this close in time (ms) and place (points) are a double tap.
constexpr qint64 kDoubleTapMs = 350;
constexpr double kDoubleTapDistance = 40;

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The back arrow: the bundle's own image when it has one, else a white chevron for the
// dark pages.
QIcon backIcon() {
    const QString own = Bundle::main().bundleFilePath(QStringLiteral("backBtn.png"));
    if (!own.isEmpty()) return QIcon(own);
    // The pixmap is 132 by 132 pixels at a ratio of 3, so the path below is drawn in a space of 44
    // by 44 points.
    QPixmap chevron(QSize(44, 44) * 3);
    chevron.setDevicePixelRatio(3);
    chevron.fill(Qt::transparent);
    QPainter painter(&chevron);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath path;
    path.moveTo(26, 12);
    path.lineTo(16, 22);
    path.lineTo(26, 32);
    painter.drawPath(path);
    return QIcon(chevron);
}

void setWhiteText(QLabel* label, int pixelSize) {
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

QevPhotoBrowser::QevPhotoBrowser() = default;
QevPhotoBrowser::~QevPhotoBrowser() = default;

QevPhotoList QevPhotoBrowser::photosWithAddresses(const QStringList& addresses) {
    QevPhotoList photos;
    for (const QString& address : addresses) {
        auto photo = std::make_shared<QevPhoto>();
        const QUrl url(address);
        // A text that gives no valid address still adds its photo, so that positions in the list
        // keep matching the addresses, the titles and the start index.
        if (url.isValid()) photo->setUrl(url);
        photos.append(photo);
    }
    return photos;
}

QevPhotoPageController* QevPhotoBrowser::show(std::unique_ptr<QevPhotoBrowser> browser) {
    // Each early return destroys the browser with its unique_ptr; ownership moves only once there
    // is a screen to present over.
    if (!browser || browser->m_photos.isEmpty()) return nullptr;
    ui::PhoneWindow* window = ui::PhoneWindow::current();
    ui::Screen* over = window ? window->visibleScreen() : nullptr;
    if (!over) return nullptr;

    // The pages push in from the right over what the window showed.
    const QPixmap before = window->grab();
    // The window was grabbed before the bar is hidden and the pages are presented, because that
    // picture is what the transition pushes away.
    window->statusBar()->setBarHidden(true);
    auto* pages = new QevPhotoPageController(browser->m_photos, browser->m_initSelectIndex,
                                             browser->m_orientation);
    pages->setTitles(browser->m_titles);
    QevPhotoBrowser* owned = browser.release();
    // From here the pages own the browser as their QObject child and delete it with themselves, in
    // place of the released unique_ptr.
    owned->setParent(pages);
    connect(pages, &QevPhotoPageController::didShowPhoto, owned, &QevPhotoBrowser::didShowPhoto);
    connect(pages, &QevPhotoPageController::pagesHidden, owned, &QevPhotoBrowser::didHidden);
    over->present(pages, false);
    ui::pushTransition(window, before, ui::PushFrom::Right, kPushMs);
    return pages;
}

QevPhotoPageController::QevPhotoPageController(QevPhotoList photos, qint64 selectIndex,
                                               int orientation, QWidget* parent)
    : ui::Screen(parent)
    , m_photos(std::move(photos))
    , m_current(m_photos.isEmpty() ? 0 : qBound<qint64>(0, selectIndex, m_photos.size() - 1))
    , m_orientation(orientation) {
    // The list shares its photos with the caller, so the index is written into the caller's
    // objects too. A photo listed twice ends up with its later position.
    for (qsizetype i = 0; i < m_photos.size(); ++i)
        m_photos[i]->setIndex(i);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // The background starts clear and darkens to black.
    ui::motion::run(this, ui::motion::fadeMs, QEasingCurve::InOutQuad, [this](qreal t) {
        m_backdrop = t;
        update();
    });
}

QevPhotoPageController::~QevPhotoPageController() = default;

void QevPhotoPageController::viewDidLoad() {
    // Runs before the bars are made, which is why ensurePages tests them for null before raising
    // them.
    ensurePages();

    m_navView = new QWidget(this);
    m_navView->setObjectName(QStringLiteral("navView"));
    m_imgTitleLabel = new QLabel(m_navView);
    m_imgTitleLabel->setObjectName(QStringLiteral("imgTitleLabel"));
    setWhiteText(m_imgTitleLabel, 18);
    if (m_titles && !m_titles->isEmpty()) m_imgTitleLabel->setText(m_titles->first());

    m_backBtn = new QPushButton(m_navView);
    m_backBtn->setObjectName(QStringLiteral("backBtn"));
    m_backBtn->setFlat(true);
    m_backBtn->setIcon(backIcon());
    m_backBtn->setIconSize(QSize(44, 44));
    m_backBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: none; }"));
    connect(m_backBtn, &QPushButton::clicked, this, &QevPhotoPageController::hidden);

    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    setWhiteText(m_pageLabel, 17);
    m_pageLabel->setText(pageText());

    layOutPages();
    layOutBars();
}

void QevPhotoPageController::setTitles(std::optional<QStringList> titles) {
    m_titles = std::move(titles);
    // Before the screen has loaded there is no label yet; viewDidLoad then takes the title from
    // m_titles.
    if (m_imgTitleLabel && m_titles && !m_titles->isEmpty())
        m_imgTitleLabel->setText(m_titles->first());
}

QString QevPhotoPageController::pageText() const {
    // The index counts from 0 and the text from 1: index 0 of 5 photos reads "1/5".
    return QStringLiteral("%1/%2").arg(m_current + 1).arg(m_photos.size());
}

QString QevPhotoPageController::titleText() const {
    return m_imgTitleLabel ? m_imgTitleLabel->text() : QString();
}

// The move deletes itself once stopped and the QPointer then turns null, so the pointer is tested
// before the state.
bool QevPhotoPageController::isPaging() const {
    return m_pageMove && m_pageMove->state() == QAbstractAnimation::Running;
}

int QevPhotoPageController::supportedOrientations() const {
    if (m_orientation == 2) return platform::MaskLandscapeRight;
    if (m_orientation == 1) return platform::MaskPortrait;
    return platform::MaskAllButUpsideDown;
}

ui::InterfaceOrientation QevPhotoPageController::preferredOrientation() const {
    return m_orientation == 2 ? ui::InterfaceOrientation::LandscapeRight
                              : ui::InterfaceOrientation::Portrait;
}

void QevPhotoPageController::viewWillAppear(bool animated) {
    ui::Screen::viewWillAppear(animated);
    auto* window = ui::PhoneWindow::current();
    if (!window) return;
    // A window already turned in a permitted way is left alone and nothing is remembered, so
    // leaving then turns nothing back.
    if (!(supportedOrientations() & ui::orientationMaskBit(window->interfaceOrientation()))) {
        if (!m_orientationBefore) m_orientationBefore = window->interfaceOrientation();
        window->setInterfaceOrientation(preferredOrientation());
    }
}

void QevPhotoPageController::viewWillDisappear(bool animated) {
    ui::Screen::viewWillDisappear(animated);
    if (auto* window = ui::PhoneWindow::current(); window && m_orientationBefore)
        window->setInterfaceOrientation(*m_orientationBefore);
    m_orientationBefore.reset();
}

void QevPhotoPageController::hidden() {
    auto* window = ui::PhoneWindow::current();
    const QPixmap before = window ? window->grab() : QPixmap();
    // The grab above must precede this and the dismiss: it holds the picture of the pages that
    // slides out, while the window itself goes on to show what lay beneath.
    if (window) window->statusBar()->setBarHidden(false);
    dismiss(false);
    // What was beneath pushes the pages out to the right.
    ui::pushTransition(window, before, ui::PushFrom::Left, kPushMs);
    Q_EMIT pagesHidden();
}

void QevPhotoPageController::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The backdrop runs from 0 to 1 and is scaled to an alpha: 0.5 gives 128, 1 gives 255.
    painter.fillRect(rect(), QColor(0, 0, 0, int(std::lround(m_backdrop * 255))));
}

// The photo on either side of the current one is made ahead, so that a drag shows it; the
// rest are dropped.
void QevPhotoPageController::ensurePages() {
    // Going from page 3 to 4 drops 2, keeps 3 and 4 and makes 5 below. The hide takes a dropped
    // page off the screen at once, since deleteLater waits for the event loop, and erase hands
    // back the next valid iterator.
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        if (std::abs(it.key() - m_current) > 1) {
            it.value()->deleteLater();
            it.value()->hide();
            it = m_pages.erase(it);
        } else {
            ++it;
        }
    }
    for (qint64 i = m_current - 1; i <= m_current + 1; ++i) {
        if (i < 0 || i >= m_photos.size() || m_pages.contains(i)) continue;
        auto* page = new QevPhotoView(this);
        page->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        page->resize(size());
        page->show();
        page->setPhoto(m_photos[i]);
        m_pages.insert(i, page);
    }
    // A newly made page is stacked above its older siblings and would cover the bars.
    if (m_navView) m_navView->raise();
    if (m_pageLabel) m_pageLabel->raise();
}

void QevPhotoPageController::layOutPages() {
    // With a width of 390 the step is 400. At current page 2 and a drag of -100, page 1 lies at
    // -500, page 2 at -100 and page 3 at 300.
    const double step = width() + kPageSpacing;
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        QevPhotoView* page = it.value();
        if (page->size() != size()) page->resize(size());
        page->move(int(std::lround(double(it.key() - m_current) * step + m_drag)), 0);
    }
}

void QevPhotoPageController::layOutBars() {
    // A resize can arrive before viewDidLoad has made the bars.
    if (!m_navView) return;
    const bool landscape = width() > height();
    const bool notched = ui::deviceIsNotched();
    const int top = landscape ? 0 : (notched ? 30 : 20);
    m_navView->setGeometry(0, top, width(), 44);
    m_imgTitleLabel->setGeometry(m_navView->rect());
    // Turned on a notched screen, the back arrow keeps clear of the sensor housing.
    m_backBtn->setGeometry(ui::sideInset(notched, landscape), 0, 50, 44);
    m_pageLabel->setGeometry(0, height() - 30 - 20, width(), 20);
    m_navView->raise();
    m_pageLabel->raise();
}

void QevPhotoPageController::resizeEvent(QResizeEvent* event) {
    ui::Screen::resizeEvent(event);
    // The running move aims at an offset worked out from the old width. Stopping it midway does
    // not emit finished, so its page change is dropped and the current page goes back to its
    // place.
    if (m_pageMove) m_pageMove->stop();
    m_drag = 0;
    layOutPages();
    layOutBars();
}

// The parent is tested as well, so that a hit on a widget inside a button counts as the button.
bool QevPhotoPageController::onButton(QPointF at) const {
    QWidget* child = childAt(at.toPoint());
    return child && (qobject_cast<QAbstractButton*>(child) ||
                     qobject_cast<QAbstractButton*>(child->parentWidget()));
}

bool QevPhotoPageController::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* touch = static_cast<QTouchEvent*>(event);
        QList<QPointF> points;
        // Lifted fingers are left out, so a pinch that loses one finger arrives as a single point.
        for (const QEventPoint& point : touch->points())
            if (point.state() != QEventPoint::Released) points.append(point.position());
        if (event->type() == QEvent::TouchBegin) {
            // A touch on a button is left to become its click.
            if (touch->points().isEmpty() || onButton(touch->points().first().position())) {
                // Once the begin is refused, Qt sends no more of this touch here and makes mouse
                // events from it, which the button understands.
                event->ignore();
                return false;
            }
            // While this is set the mouse handlers stand aside, so mouse events arriving during a
            // touch do not drive the gesture a second time.
            m_touchActive = true;
            fingersDown(points);
        } else if (event->type() == QEvent::TouchUpdate) {
            if (!points.isEmpty()) fingersMoved(points);
        } else {
            m_touchActive = false;
            fingersUp(touch->points().isEmpty() ? m_lastAt : touch->points().first().position());
        }
        event->accept();
        return true;
    }
    case QEvent::TouchCancel:
        m_touchActive = false;
        fingersCancelled();
        event->accept();
        return true;
    default:
        return ui::Screen::event(event);
    }
}

// Without a touch screen the mouse is the finger.
void QevPhotoPageController::mousePressEvent(QMouseEvent* event) {
    if (m_touchActive || event->button() != Qt::LeftButton)
        return ui::Screen::mousePressEvent(event);
    fingersDown({event->position()});
}

void QevPhotoPageController::mouseMoveEvent(QMouseEvent* event) {
    // A move or release counts only after a press that was taken here; otherwise it goes to the
    // base class.
    if (m_touchActive || m_finger == Finger::None) return ui::Screen::mouseMoveEvent(event);
    fingersMoved({event->position()});
}

void QevPhotoPageController::mouseReleaseEvent(QMouseEvent* event) {
    if (m_touchActive || m_finger == Finger::None) return ui::Screen::mouseReleaseEvent(event);
    fingersUp(event->position());
}

void QevPhotoPageController::fingersDown(const QList<QPointF>& points) {
    if (points.isEmpty()) return;
    // Each gesture starts undecided. It turns into a pan or a page drag once the finger has gone
    // far enough, or into a pinch when two fingers are down, and stays a tap if neither happens.
    m_finger = Finger::Undecided;
    m_pressAt = m_lastAt = points.first();
    m_speed.start(points.first());
    if (points.size() >= 2) fingersMoved(points);
}

void QevPhotoPageController::fingersMoved(const QList<QPointF>& points) {
    if (m_finger == Finger::None || points.isEmpty()) return;
    QevPhotoView* page = currentPhotoView();
    if (points.size() >= 2) {
        const QPointF middle = (points[0] + points[1]) / 2;
        const double apart = distance(points[0], points[1]);
        if (m_finger != Finger::Pinching) {
            // A page half dragged goes back before the pinch takes over.
            if (m_finger == Finger::Paging) settlePaging(0);
            m_finger = Finger::Pinching;
            // The zoom is measured from the start of the pinch, not from the last event: fingers
            // 100 apart at zoom 1 ask for 1.5 when they reach 150. The floor of 1 keeps the
            // division below from meeting zero.
            m_pinchDistance = qMax(1.0, apart);
            m_pinchZoom = page ? page->zoomScale() : 1;
        }
        if (page)
            page->setZoomScale(m_pinchZoom * apart / m_pinchDistance, page->mapFrom(this, middle));
        m_lastAt = middle;
        return;
    }
    if (m_finger == Finger::Pinching) return; // one finger left after a pinch: nothing more

    const QPointF at = points.first();
    const QPointF delta = at - m_lastAt;
    m_speed.add(at);
    if (m_finger == Finger::Undecided) {
        // m_lastAt is not moved on while undecided, so the first delta past the threshold covers
        // the whole way from the press: moves to 3 and then 9 points give a delta of 9.
        if (distance(at, m_pressAt) < kSlop) return;
        const bool zoomed = page && page->zoomScale() > QevPhotoView::kMinimumZoomScale;
        m_finger = zoomed ? Finger::Panning : Finger::Paging;
        if (m_finger == Finger::Paging) {
            // Catching the pages in mid-move keeps m_drag where it stands, so they carry on from
            // under the finger. The caught move's page change does not happen; the end of this
            // drag decides anew.
            if (m_pageMove) m_pageMove->stop();
            for (auto it = m_pages.begin(); it != m_pages.end(); ++it)
                if (it.key() != m_current) it.value()->clearZoomScale();
        }
    }
    m_lastAt = at;
    if (m_finger == Finger::Panning) {
        page->panBy(delta);
        return;
    }
    // Past either end the pages give only a little.
    const bool beyond =
        (m_drag > 0 && m_current == 0) || (m_drag < 0 && m_current == m_photos.size() - 1);
    // On the first page, with the drag already to the right, a finger move of 30 points adds only
    // 10.
    m_drag += beyond ? delta.x() / 3 : delta.x();
    layOutPages();
}

void QevPhotoPageController::fingersUp(QPointF at) {
    const Finger finger = m_finger;
    m_finger = Finger::None;
    // A finger still undecided at its release never left the small circle around the press, so it
    // is a tap. Pans and pinches need nothing more here.
    if (finger == Finger::Undecided) return tapped(at);
    if (finger == Finger::Paging) settlePaging(m_speed.velocity().x());
}

void QevPhotoPageController::fingersCancelled() {
    // A cancelled drag is settled as if the finger had stood still, and a cancelled press does not
    // count as a tap.
    if (m_finger == Finger::Paging) settlePaging(0);
    m_finger = Finger::None;
}

// A single tap does nothing; two close together zoom.
void QevPhotoPageController::tapped(QPointF at) {
    const bool second = m_lastTap.isValid() && m_lastTap.elapsed() < kDoubleTapMs &&
                        distance(at, m_lastTapAt) < kDoubleTapDistance;
    if (!second) {
        m_lastTap.start();
        m_lastTapAt = at;
        return;
    }
    // Forgetting the pair makes a third quick tap the first of a new pair, so it does not zoom
    // straight back.
    m_lastTap.invalidate();
    if (QevPhotoView* page = currentPhotoView()) page->doubleTap(page->mapFrom(this, at));
}

void QevPhotoPageController::settlePaging(double velocity) {
    const double step = width() + kPageSpacing;
    int direction = m_drag == 0 ? 0 : ui::paging::turn(m_drag, velocity, width());
    // Turning past either end is refused, so the target below becomes 0 and the pages slide back.
    if (m_current + direction < 0 || m_current + direction >= m_photos.size()) direction = 0;
    // A forward turn moves the pages to the left: with a step of 400, direction 1 ends at -400.
    // The index changes only when the move is over.
    movePagesTo(-direction * step, [this, direction] {
        if (direction != 0) pageChanged(direction);
    });
}

void QevPhotoPageController::movePagesTo(double offset, std::function<void()> done) {
    // Only one move may write m_drag at a time. A move stopped here before its end never runs its
    // done.
    if (m_pageMove) m_pageMove->stop();
    auto* move = new QVariantAnimation(this);
    move->setDuration(250);
    move->setStartValue(m_drag);
    move->setEndValue(offset);
    move->setEasingCurve(QEasingCurve::OutCubic);
    connect(move, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_drag = value.toDouble();
        layOutPages();
    });
    connect(move, &QVariantAnimation::finished, this, [this, offset, done = std::move(done)] {
        m_drag = offset;
        // The turn is made before the layout, and nothing jumps: with a step of 400, page 3 stands
        // at 0 both with current 2 and drag -400 and with current 3 and drag 0.
        if (done) done();
        layOutPages();
    });
    m_pageMove = move;
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

void QevPhotoPageController::pageChanged(int step) {
    // The caller has already checked that the new index lies in the list. It must change before
    // ensurePages and layOutPages, which both count from it.
    m_current += step;
    m_drag = 0;
    ensurePages();
    layOutPages();
    m_pageLabel->setText(pageText());
    if (m_titles && m_current < m_titles->size()) m_imgTitleLabel->setText(m_titles->at(m_current));
    // Sent only after a page turn, so the photo the browser opens on is not announced.
    Q_EMIT didShowPhoto(m_photos[m_current].get());
}
