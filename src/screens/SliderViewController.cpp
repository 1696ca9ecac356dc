#include "screens/SliderViewController.h"

#include "platform/Device.h"
#include "platform/Platform.h"
#include "ui/GestureArbiter.h"
#include "ui/PhoneWindow.h"
#include "web/ChromeFlags.h"

#include <QEasingCurve>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace slide {

/// A plain area that turns a tap on itself, or on children that leave the press to it, into
/// a call. A press that wanders further than a finger's slop is a drag, not a tap.
class TapArea : public QWidget {
public:
    explicit TapArea(QWidget* parent) : QWidget(parent) {}

    std::function<void()> tapped;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        m_pressed = event->position();
        m_wandered = false;
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (QLineF(m_pressed, event->position()).length() >= ui::GestureArbiter::kSlop)
            m_wandered = true;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (m_wandered ||
            QLineF(m_pressed, event->position()).length() >= ui::GestureArbiter::kSlop)
            return;
        if (tapped) tapped();
    }

private:
    QPointF m_pressed;
    bool m_wandered = false;
};

/// Draws the slid main pane: its latest grab, scaled into the pane's frame, with the shadow
/// that its edge casts on the menu. It takes no input.
class PaneMirror : public QWidget {
public:
    explicit PaneMirror(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QPixmap picture;
    QRectF frame;
    bool shadow = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        if (shadow) {
            // A soft black edge at opacity 0.2, two points left and one down. Only its rim
            // shows, so the inside the pane covers is left out of the four fills.
            const QRectF cast = frame.translated(-2, 1);
            const QRect covered(
                QPoint(int(std::ceil(frame.left())), int(std::ceil(frame.top()))),
                QPoint(int(std::floor(frame.right())) - 1, int(std::floor(frame.bottom())) - 1));
            painter.save();
            painter.setClipRegion(QRegion(rect()).subtracted(QRegion(covered)));
            for (int ring = 4; ring >= 1; --ring) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(0, 0, 0, int(0.2 * 255 / 4)));
                painter.drawRect(cast.adjusted(-ring, -ring, ring, ring));
            }
            painter.restore();
        }
        painter.drawPixmap(frame, picture, QRectF(picture.rect()));
    }
};

} // namespace slide

namespace {
QPointer<SliderViewController>& sharedInstance() {
    static QPointer<SliderViewController> instance;
    return instance;
}
} // namespace

SliderViewController::SliderViewController(QWidget* parent)
    : ui::Screen(parent)
    , m_mainContentView(new QWidget(this))
    , m_leftSideView(new slide::TapArea(this))
    , m_mirror(new slide::PaneMirror(this))
    , m_mainCView(new slide::TapArea(this)) {
    m_leftSideView->hide();
    m_mirror->hide();
    m_mainCView->hide();
    m_refresh.setInterval(100);
    // The mirror follows the pane's content while the menu stands open. While it moves, the
    // last picture moves with it: a grab of the pane takes 4 to 5 ms, which the frames of a
    // slide cannot spare.
    connect(&m_refresh, &QTimer::timeout, this, [this] {
        if (!isMoving()) refreshMirror();
    });
}

SliderViewController::~SliderViewController() {
    stopMove();
}

SliderViewController* SliderViewController::sharedSliderController() {
    QPointer<SliderViewController>& instance = sharedInstance();
    if (!instance) instance = new SliderViewController();
    return instance;
}

void SliderViewController::setLeftVC(ui::Screen* screen) {
    if (screen == m_leftVC) return;
    delete m_leftVC.data();
    m_leftVC = screen;
    if (screen) {
        screen->setParent(m_leftSideView);
        screen->hide();
    }
}

void SliderViewController::setMainVC(ui::Screen* screen) {
    if (screen == m_mainVC) return;
    delete m_mainVC.data();
    m_mainVC = screen;
    if (screen) {
        screen->setParent(m_mainContentView);
        screen->hide();
    }
}

void SliderViewController::viewDidLoad() {
    m_canPanShowLeft = true;
    m_pose = closedPose();
    // The closed menu lies out of sight: it is built once the first page is on its way, or
    // when a move uncovers it before that.
    if (m_leftVC && m_canShowLeft) QTimer::singleShot(0, this, [this] { loadLeft(); });
    m_mirror->shadow = slidesPane() && platform::Platform::current().device &&
                       slide::castsShadow(platform::Platform::current().device->machine());
    // The stacking: the main pane at the back; the menu over it, under the pane's picture
    // (style 0) or over everything (the overlay menu).
    m_leftSideView->raise();
    m_mirror->raise();
    m_mainCView->raise();
    if (!slidesPane()) m_leftSideView->raise();
    m_leftSideView->tapped = [this] { closeSideBar(); };
    m_mainCView->tapped = [this] {
        if (m_tapEnabled) closeSideBar();
    };
    poseMenu(closedPose().menu);
    showContentControllerWithModel(m_mainVC
                                       ? QString::fromLatin1(m_mainVC->metaObject()->className())
                                       : QStringLiteral("MainViewController"));
    layOut();

    if (auto* window = ui::PhoneWindow::current()) {
        if (ui::GestureArbiter* arbiter = window->gestureArbiter())
            attachArbiter(arbiter);
        else
            connect(window, &ui::PhoneWindow::gestureArbiterReady, this,
                    &SliderViewController::attachArbiter, Qt::SingleShotConnection);
    }
}

void SliderViewController::showContentControllerWithModel(const QString& model) {
    Q_UNUSED(model)
    closeSideBarWithAnimate(false, {});
    if (m_mainVC) {
        m_mainVC->setParent(m_mainContentView);
        m_mainVC->setGeometry(m_mainContentView->rect());
        m_mainVC->show();
    }
}

void SliderViewController::loadLeft() {
    if (!m_leftVC || !m_canShowLeft || m_leftVC->isViewLoaded()) return;
    m_leftVC->loadViewIfNeeded();
    m_leftVC->show();
    if (isAppeared()) {
        m_leftVC->beginAppearance(true, false);
        m_leftVC->endAppearance();
    }
}

void SliderViewController::viewWillAppear(bool animated) {
    if (m_leftVC && m_leftVC->isViewLoaded()) m_leftVC->beginAppearance(true, animated);
}

void SliderViewController::viewDidAppear(bool animated) {
    if (!m_leftVC || !m_leftVC->isViewLoaded()) return;
    // A menu built since this screen began to appear has had no first half yet.
    m_leftVC->beginAppearance(true, animated);
    m_leftVC->endAppearance();
}

void SliderViewController::viewWillDisappear(bool animated) {
    if (m_leftVC && m_leftVC->isViewLoaded()) m_leftVC->beginAppearance(false, animated);
}

void SliderViewController::viewDidDisappear(bool) {
    if (m_leftVC && m_leftVC->isViewLoaded()) m_leftVC->endAppearance();
}

int SliderViewController::supportedOrientations() const {
    return m_mainVC ? m_mainVC->supportedOrientations() : ui::Screen::supportedOrientations();
}

void SliderViewController::resizeEvent(QResizeEvent* event) {
    ui::Screen::resizeEvent(event);
    layOut();
}

void SliderViewController::layOut() {
    m_mainContentView->setGeometry(rect());
    if (m_mainVC && m_mainVC->parentWidget() == m_mainContentView)
        m_mainVC->setGeometry(m_mainContentView->rect());
    m_leftSideView->setGeometry(rect());
    if (m_leftVC) m_leftVC->setGeometry(m_leftSideView->rect());
    m_mirror->setGeometry(rect());
    placePane();
}

QRectF SliderViewController::mainPaneFrame() const {
    return slide::paneFrame(QSizeF(size()), m_pose.paneX, m_pose.paneScale);
}

bool SliderViewController::isMoving() const {
    return m_move || m_pan != Pan::None;
}

SliderViewController::Pose SliderViewController::openPose() const {
    Pose pose;
    if (slidesPane()) {
        pose.paneX = m_leftOffset;
        pose.paneScale = m_leftScale;
    }
    pose.menu = {1, 0};
    return pose;
}

SliderViewController::Pose SliderViewController::closedPose() const {
    Pose pose;
    pose.menu = {m_leftScale, -double(m_menuTravel)};
    return pose;
}

void SliderViewController::poseMenu(slide::MenuPose pose) {
    m_pose.menu = pose;
    if (m_changeLeftView) m_changeLeftView(pose.scale, pose.offset);
}

void SliderViewController::applyPose(const Pose& pose) {
    m_pose.paneX = pose.paneX;
    m_pose.paneScale = pose.paneScale;
    poseMenu(pose.menu);
    placePane();
}

void SliderViewController::placePane() {
    const QRectF frame = mainPaneFrame();
    m_mirror->frame = frame;
    m_mirror->update();
    m_mainCView->setGeometry(frame.toAlignedRect());
}

void SliderViewController::stopMove() {
    if (!m_move) return;
    // A new move replaces the old one, and its end no longer runs.
    QVariantAnimation* old = m_move;
    m_move = nullptr;
    old->disconnect(this);
    old->stop();
}

void SliderViewController::animateTo(const Pose& target, double seconds,
                                     std::function<void()> done) {
    stopMove();
    const Pose from = m_pose;
    auto* move = new QVariantAnimation(this);
    move->setStartValue(0.0);
    move->setEndValue(1.0);
    move->setDuration(std::max(0, int(seconds * 1000)));
    move->setEasingCurve(QEasingCurve::InOutQuad);
    connect(move, &QVariantAnimation::valueChanged, this, [this, from, target](const QVariant& v) {
        const double t = v.toDouble();
        auto mix = [t](double a, double b) { return a + (b - a) * t; };
        applyPose(
            {mix(from.paneX, target.paneX),
             mix(from.paneScale, target.paneScale),
             {mix(from.menu.scale, target.menu.scale), mix(from.menu.offset, target.menu.offset)}});
    });
    connect(move, &QVariantAnimation::finished, this, [this, target, done = std::move(done)] {
        m_move = nullptr;
        applyPose(target);
        if (done) done();
    });
    m_move = move;
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

// MARK: opening and closing

void SliderViewController::showLeftViewController() {
    if (m_showingLeft) {
        closeSideBar();
        return;
    }
    if (!leftAllowed()) return;
    uncover();
    showLeft(true);
    if (slidesPane()) m_mainCView->show();
    animateTo(openPose(), m_openSeconds, [this] {
        m_tapEnabled = true;
        setShowing(true);
    });
}

void SliderViewController::closeSideBar() {
    m_mainCView->hide();
    closeSideBarWithAnimate(true, {});
}

void SliderViewController::closeSideBarWithAnimate(bool animate,
                                                   std::function<void(bool finished)> done) {
    showLeft(false);
    m_mainCView->hide();
    auto closed = [this, done = std::move(done)] {
        m_tapEnabled = false;
        setShowing(false);
        rest();
        if (done) done(true);
    };
    if (!animate) {
        stopMove();
        applyPose(closedPose());
        closed();
        return;
    }
    animateTo(closedPose(), m_closeSeconds, std::move(closed));
}

// The menu takes touches only while it is open; closed, the touches pass to the page.
void SliderViewController::showLeft(bool show) {
    m_leftSideView->setAttribute(Qt::WA_TransparentForMouseEvents, !show);
}

void SliderViewController::setShowing(bool showing) {
    if (showing == m_showingLeft) return;
    m_showingLeft = showing;
    Q_EMIT showingLeftChanged(showing);
}

// What a pan or an opening move shows: the menu and, for the sliding pane, its picture.
void SliderViewController::uncover() {
    loadLeft();
    if (m_leftSideView->isHidden()) {
        showLeft(m_showingLeft);
        m_leftSideView->show();
    }
    if (!slidesPane() || m_mirror->isVisible()) return;
    refreshMirror();
    m_mirror->show();
    m_mirror->raise();
    m_mainCView->raise();
    m_refresh.start();
}

// Closed and still: the main pane shows itself again and takes the touches.
void SliderViewController::rest() {
    m_refresh.stop();
    m_mirror->hide();
    m_mirror->picture = QPixmap();
    m_mainCView->hide();
    m_leftSideView->hide();
}

void SliderViewController::refreshMirror() {
    m_mirror->picture = m_mainContentView->grab();
    m_mirror->update();
}

void SliderViewController::settleOpen() {
    setShowing(true);
    if (slidesPane()) m_mainCView->show();
    m_tapEnabled = true;
    showLeft(true);
    animateTo(openPose(), 0.2, {});
}

void SliderViewController::settleClose() {
    showLeft(false);
    m_mainCView->hide();
    setShowing(false);
    m_tapEnabled = false;
    animateTo(closedPose(), 0.2, [this] { rest(); });
}

// MARK: the pan

void SliderViewController::attachArbiter(ui::GestureArbiter* arbiter) {
    m_arbiter = arbiter;
    // Drags anywhere on the container come here: over the pages as theirs, elsewhere as the
    // container's own.
    arbiter->registerScrollable(this);
    connect(arbiter, &ui::GestureArbiter::panBegan, this, &SliderViewController::panBegan);
    connect(arbiter, &ui::GestureArbiter::panMoved, this, &SliderViewController::panMoved);
    connect(arbiter, &ui::GestureArbiter::panEnded, this, &SliderViewController::panEnded);
}

// Whether a pan that started at `start` (global) may move the main pane.
bool SliderViewController::mayPan(QPointF start) const {
    const ChromeFlags* flags = ChromeFlags::current();
    if (!flags || flags->swipeMode() != 2) return false;
    if (!m_canPanShowLeft && !m_showingLeft) return false;
    // A pan that could not open anything leaves the drag to the page.
    if (!leftAllowed() && !m_showingLeft) return false;
    // On the open sliding pane only the pane's picture pans, not the menu beside it.
    if (slidesPane() && m_mirror->isVisible())
        return mainPaneFrame().contains(mapFromGlobal(start));
    return true;
}

void SliderViewController::panBegan(QWidget* widget, QPointF translation) {
    if (m_pan != Pan::None || m_move || !m_arbiter || !isVisible()) return;
    if (!widget || (widget != this && !isAncestorOf(widget))) return;
    if (!slide::isHorizontal(translation)) return;
    const std::optional<QPointF> start = m_arbiter->touchStart();
    if (!start) return;
    if (!slidesPane() && m_leftSideView->isVisible()) {
        // The overlay menu pans by itself, whatever the swipe mode.
        m_pan = Pan::Menu;
        m_panStart = 0;
    } else if (mayPan(*start)) {
        m_pan = Pan::Main;
        m_panStart = m_pose.paneX;
    } else {
        return;
    }
    m_arbiter->claimTouch();
    uncover();
    panMoved(widget, translation);
}

void SliderViewController::panMoved(QWidget*, QPointF translation) {
    if (m_pan == Pan::None || !leftAllowed()) return;
    if (m_pan == Pan::Menu) {
        const double x = translation.x();
        if (x >= 0) return;
        const double f = m_pose.paneX / m_leftOffset * (1 - m_leftScale) + m_leftScale;
        poseMenu({f, x});
        return;
    }
    const auto step = slide::mainPanStep(m_panStart + translation.x(), m_pose.paneX, m_leftOffset,
                                         m_leftScale, m_menuTravel);
    if (!step) return;
    Pose pose = m_pose;
    if (slidesPane() && step->movesPane) {
        pose.paneX = step->paneX;
        pose.paneScale = step->paneScale;
    }
    pose.menu = step->menu;
    applyPose(pose);
}

void SliderViewController::panEnded(QWidget* widget, QPointF translation, QPointF, bool cancelled) {
    Q_UNUSED(cancelled)
    if (m_pan == Pan::None) return;
    panMoved(widget, translation);
    const Pan pan = std::exchange(m_pan, Pan::None);
    // The way in the pane's own coordinates, which the scale stretches.
    const double way = translation.x() / (m_pose.paneScale > 0 ? m_pose.paneScale : 1);
    const slide::Settle settle =
        pan == Pan::Main ? slide::mainPanSettle(m_panStart + way, m_judge, leftAllowed())
                         : slide::menuPanSettle(-(m_panStart + way), m_judge, leftAllowed());
    switch (settle) {
    case slide::Settle::Open:
        settleOpen();
        break;
    case slide::Settle::Close:
        settleClose();
        break;
    case slide::Settle::Unchanged:
        if (!m_showingLeft) rest();
        break;
    }
}
