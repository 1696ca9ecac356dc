/*
 * Shows one confined address in a web container under a bar that can shrink, hide and come back.
 * Loading the view builds the container and the bar, registers the screen as the container's
 * delegate and then starts the first load; container events afterwards drive the title and the
 * bar. Page commands, scrolling and rotation all write the same constraints, and layOut turns
 * these into frames. navBarHeight holds the full height for the orientation, while
 * constraints.navHight is the height at this moment, so the two differ while the bar is partly or
 * fully hidden.
 */
#include "screens/QRCodeResultController.h"

#include "base/Bundle.h"
#include "base/Confinement.h"
#include "base/Settings.h"
#include "screens/CustomNavBar.h"
#include "screens/LocalPages.h"
#include "ui/GestureArbiter.h"
#include "ui/Motion.h"
#include "ui/NavigationStack.h"
#include "ui/Notch.h"
#include "ui/PhoneWindow.h"
#include "web/PageGestures.h"

#include <QFileInfo>
#include <QLabel>
#include <QResizeEvent>
#include <cmath>

namespace {

QImage bundleImage(const QString& name) {
    if (name.isEmpty()) return {};
    const QString path = Bundle::main().resourcePath(name);
    return path.isEmpty() ? QImage() : QImage(path);
}

double barAlpha() {
    return settings::number(QStringLiteral("NavBarAlpha"));
}

} // namespace

std::optional<QUrl> confinedOutsideUrl(const QString& address) {
    const QString text = address.trimmed();
    // Text without a colon comes back whole as the scheme, so a bare host name matches none of the
    // cases below and is refused.
    const QString scheme = text.section(QLatin1Char(':'), 0, 0).toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        // "http" alone reads as a relative path and "http:x" has no host: neither loads a page.
        const QUrl url = encodedStartUrl(text);
        // The scheme is tested again on the parsed URL, because the text before the colon alone
        // does not prove that the parser sees a web address.
        const bool web =
            (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
            confinement::mayRead(url);
        return web ? std::optional(url) : std::nullopt;
    }
    if (scheme == QLatin1String("data")) return QUrl(text);
    // A bundle file loads by its own name, links resolved.
    if (const QUrl url(text); scheme == QLatin1String("file") && confinement::isInsideBundle(url))
        return QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).canonicalFilePath());
    return std::nullopt;
}

QRCodeResultController::QRCodeResultController(QWidget* parent) : ui::Screen(parent) {}

// The container is a child widget, which Qt deletes only after this destructor body has run.
// Clearing both delegates first keeps it from calling into a half-destroyed screen.
QRCodeResultController::~QRCodeResultController() {
    if (m_container) {
        m_container->setDelegate(nullptr);
        m_container->setJsDelegate(nullptr);
    }
}

QRCodeResultController* QRCodeResultController::pushWithUrl(ui::NavigationStack* stack,
                                                            const QString& beginUrl,
                                                            const QString& title) {
    auto* screen = new QRCodeResultController();
    screen->beginUrl = beginUrl;
    if (!title.isEmpty()) screen->setTitle(title);
    // The bar's own colours come from the settings when the view loads, whoever opens it.
    const QVariant background = settings::isOn(QStringLiteral("is_nav_menu"))
                                    ? settings::value(QStringLiteral("NavBarBgColor"))
                                    : settings::value(QStringLiteral("StatusBarColor"));
    // Title, address and colours are set before the push, since viewDidLoad reads the address, the
    // title and titleColor.
    screen->navBgColor = setting::directColour(background, barAlpha());
    screen->titleColor = setting::directColour(settings::value(QStringLiteral("NavBarTitleColor")));
    if (stack)
        stack->push(screen, true);
    else
        screen->deleteLater();
    // Without a stack the screen is already due for deletion, so the returned pointer holds only
    // until the event loop gets to it.
    return screen;
}

QLabel* QRCodeResultController::titleLabel() const {
    return m_navView ? m_navView->titleLabel() : nullptr;
}
NavBarButton* QRCodeResultController::leftButton() const {
    return m_navView ? m_navView->leftButton() : nullptr;
}
NavBarLine* QRCodeResultController::navBarLineView() const {
    return m_navView ? m_navView->lineView() : nullptr;
}

// A see-through bar gets an offset that cancels its full height, for example 88 and -88, so the
// page can run beneath it; an opaque bar needs no offset.
double QRCodeResultController::translucentTop() const {
    return barAlpha() < 1 ? -navBarHeight : 0;
}

void QRCodeResultController::viewDidLoad() {
    m_container = new PWKWebView(this);
    m_navView = new CustomNavBar(this);
    if (auto* window = ui::PhoneWindow::current()) {
        connect(window, &ui::PhoneWindow::interfaceOrientationChanged, this,
                &QRCodeResultController::statusBarOrientationChange);
        // The right swipe: the window's arbiter tells every drag of this screen's pages.
        if (ui::GestureArbiter* arbiter = window->gestureArbiter())
            attachSwipe(arbiter);
        else
            connect(window, &ui::PhoneWindow::gestureArbiterReady, this,
                    &QRCodeResultController::attachSwipe, Qt::SingleShotConnection);
    }

    const bool notched = ui::deviceIsNotched();
    constraints.navHight = notched ? 88 : 64;
    constraints.leftBtnTop = notched ? 44 : 20;
    constraints.webViewBottom = notched ? 34 : 0;
    scorllHiddenNavbar = settings::isOn(QStringLiteral("SlideHideNavLayout"));
    // This has to be set before translucentTop is called, which reads it.
    navBarHeight = float(constraints.navHight);
    constraints.webViewTop = translucentTop();

    const double alpha = barAlpha();
    QLabel* title = m_navView->titleLabel();
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, titleColor);
    title->setPalette(palette);
    // Type "1" uses an image and "0" a colour; any other value sets no background here.
    const QString type = settings::text(QStringLiteral("navBackgroundType"));
    if (type == QLatin1String("1"))
        m_navView->setContents(imageByApplyingAlpha(
            alpha, bundleImage(settings::text(QStringLiteral("navBackgroundImageiOS")))));
    else if (type == QLatin1String("0"))
        m_navView->setBackgroundColour(
            setting::directColour(settings::value(QStringLiteral("NavBarBgColor")), alpha));
    title->setText(this->title());
    NavBarButton* backButton = m_navView->leftButton();
    backButton->setImage(bundleImage(settings::text(QStringLiteral("BackBtn"))));
    backButton->setShown(true);
    connect(backButton, &QAbstractButton::clicked, this, &QRCodeResultController::back);
    // Without the nav menu the separator goes and the status bar colour replaces a colour set
    // above.
    if (settings::isOn(QStringLiteral("is_nav_menu"))) {
        m_navView->lineView()->setColour(
            setting::directColour(settings::value(QStringLiteral("NavBarLineColor")), alpha));
    } else {
        m_navView->lineView()->hide();
        m_navView->setBackgroundColour(
            setting::directColour(settings::value(QStringLiteral("StatusBarColor")), alpha));
    }

    // The host is in place before the first load, so no early event is lost.
    m_container->setDelegate(this);
    m_container->setJsDelegate(this);
    // beginUrl wins whenever it is not empty: if it is refused, nothing loads and openUrl is not
    // tried.
    if (!beginUrl.isEmpty()) {
        if (const auto url = confinedOutsideUrl(beginUrl)) m_container->myWebView()->load(*url);
    } else if (!openUrl.isEmpty()) {
        if (const auto url = confinedOutsideUrl(openUrl.toString(QUrl::FullyEncoded)))
            m_container->myWebView()->load(*url);
    }
    layOut();
    m_container->show();
    m_navView->show();
}

void QRCodeResultController::layOut() {
    // A resize can arrive before the view has loaded, when there is neither bar nor container to
    // place.
    if (!m_navView) return;
    const bar_layout::Frames frames = bar_layout::frames(size(), constraints);
    m_container->setGeometry(frames.container);
    m_navView->place(frames);
}

void QRCodeResultController::resizeEvent(QResizeEvent* event) {
    ui::Screen::resizeEvent(event);
    layOut();
}

void QRCodeResultController::statusBarOrientationChange() {
    auto* window = ui::PhoneWindow::current();
    if (!window || !m_navView) return;
    const int code = bar_layout::statusBarOrientationCode(window->interfaceOrientation());
    const bool notched = ui::deviceIsNotched();
    // Codes 3 and 4 are landscape and 1 is upright portrait. Any other code keeps the last full
    // height and button offsets.
    if (code == 3 || code == 4) {
        navBarHeight = 44;
        constraints.leftBtnTop = 0;
        if (notched) constraints.leftBtnL = 25;
        constraints.webViewBottom = notched ? 20 : 0;
    } else if (code == 1) {
        navBarHeight = notched ? 88 : 64;
        constraints.leftBtnTop = notched ? 44 : 20;
        // Undoes the side offset that landscape sets on a notched screen.
        constraints.leftBtnL = 0;
        constraints.webViewBottom = notched ? 34 : 0;
    }
    constraints.webViewTop = translucentTop();
    constraints.navHight = navBarHeight;
    layOut();
}

void QRCodeResultController::back() {
    platform::WebView* page = m_container ? m_container->myWebView() : nullptr;
    if (page && page->canGoBack())
        page->goBack();
    else if (ui::NavigationStack* stack = navigationStack())
        stack->pop(true);
}

// All three limits must hold. A move of (60, 20) at 300 points a second passes, as 20 is under
// half of 60; (60, 30) fails, and a leftward move fails on its negative x.
bool QRCodeResultController::isRightSwipe(QPointF translation, QPointF velocity) {
    constexpr double minimumWay = 50;
    constexpr double minimumSpeed = 300;
    return translation.x() >= minimumWay && std::abs(translation.y()) < translation.x() / 2 &&
           velocity.x() >= minimumSpeed;
}

void QRCodeResultController::attachSwipe(ui::GestureArbiter* arbiter) {
    connect(arbiter, &ui::GestureArbiter::panEnded, this, &QRCodeResultController::panEnded);
}

void QRCodeResultController::panEnded(QWidget* widget, QPointF translation, QPointF velocity,
                                      bool cancelled) {
    if (cancelled || !m_container || !isRightSwipe(translation, velocity)) return;
    platform::WebView* page = m_container->currentWebView();
    // The arbiter also reports drags on other widgets, so only one on the page now in front
    // counts.
    if (!page || page->widget() != widget) return;
    // A swipe that the container took, through the page's history or off a stacked window,
    // is done there; a second step back would skip a page.
    if (PageGestures* gestures = m_container->pageGestures();
        gestures && gestures->mode() != PageGestures::Mode::None)
        return;
    ui::NavigationStack* stack = navigationStack();
    // A screen that is covered or still sliding must not react, or one swipe could pop the wrong
    // screen or pop twice.
    if (stack && (stack->top() != this || stack->isMoving())) return;
    back();
}

// Goes back to beginUrl through the same check as the first load. With an empty beginUrl there is
// no address and the page stays as it is.
void QRCodeResultController::reloadHomePage() {
    if (!m_container) return;
    if (const auto url = confinedOutsideUrl(beginUrl)) m_container->myWebView()->load(*url);
}

// MARK: container events

std::optional<bool> QRCodeResultController::webView(PWKWebView*,
                                                    const platform::NavigationAction&) {
    return true;
}

// A title given to the screen always stays. Otherwise the label follows the document, both during
// loading and at its end.
void QRCodeResultController::showDocumentTitle() {
    if (m_navView && title().isEmpty())
        m_navView->titleLabel()->setText(m_container->myWebView()->title());
}

void QRCodeResultController::webViewDidFinishLoad(PWKWebView*) {
    showDocumentTitle();
}

void QRCodeResultController::webViewLoading(PWKWebView*) {
    showDocumentTitle();
}

QString QRCodeResultController::webViewTitle() {
    return m_navView ? m_navView->titleLabel()->text() : QString();
}

void QRCodeResultController::setVCTitle(const QString& title) {
    // Only the label changes, not title(), so on a screen without its own title the next loading
    // event writes the document title over it.
    if (m_navView) m_navView->titleLabel()->setText(title);
}

// MARK: the bar

void QRCodeResultController::jsHiddenNavBar(bool hidden) {
    if (!m_navView) return;
    navBarHidden = hidden;
    // With the setting on, a hide command also turns scroll hiding off, so that scrolling does not
    // bring the bar back; showing the bar turns it on again.
    if (settings::isOn(QStringLiteral("SlideHideNavLayout"))) scorllHiddenNavbar = !hidden;
    // Hidden, the bar keeps the status area of this orientation: 44 on a notched screen in
    // portrait, 20 without a notch, nothing in landscape.
    const double from = constraints.navHight;
    const double to = hidden ? hiddenBarHeight() : navBarHeight;
    const double fromTop = constraints.webViewTop;
    // The hidden offset cancels the hidden height: with a full bar of 88 the bar shrinks to 44 and
    // the offset becomes -44.
    const double toTop = hidden ? 44 - navBarHeight : translucentTop();
    // The speed is constant at 500 ms for 44 points, so a bar that is halfway there, with 22 left,
    // takes 250 ms.
    const int milliseconds = int(std::abs(to - from) / 44 * 500);
    if (m_barMove) m_barMove->stop();
    // The bar is already at its target, but the page offset may still differ, so both are set at
    // once.
    if (milliseconds <= 0) {
        constraints.navHight = to;
        constraints.webViewTop = toTop;
        layOut();
        return;
    }
    m_barMove = ui::motion::run(this, milliseconds, QEasingCurve::InOutQuad,
                                [this, from, to, fromTop, toTop](qreal t) {
                                    constraints.navHight = ui::motion::mix(from, to, t);
                                    constraints.webViewTop = ui::motion::mix(fromTop, toTop, t);
                                    layOut();
                                });
}

void QRCodeResultController::jsHiddenNavBarNonParametric() {
    if (!settings::isOn(QStringLiteral("is_nav_menu"))) return;
    // A bar still moving counts by where it is going.
    const double now =
        m_barMove ? (navBarHidden ? hiddenBarHeight() : navBarHeight) : constraints.navHight;
    // Anything taller than the hidden height counts as shown, so a bar that scrolling has partly
    // shrunk gets hidden.
    jsHiddenNavBar(now > hiddenBarHeight());
}

void QRCodeResultController::jsChangeNabbarColor(const QColor& colour, bool) {
    if (!m_navView) return;
    // The image is cleared first so that it does not stay along with the new colour.
    m_navView->setContents({});
    m_navView->setBackgroundColour(colour);
}

// MARK: scroll hiding

void QRCodeResultController::webViewDidScroll(PWKWebView* container) {
    platform::WebView* page = container->myWebView();
    const double range = page->contentsSize().height() - container->height();
    // A negative startY means there is no reference point to measure from. A page with 44 points
    // or less to scroll is left alone, as the bar's own travel would use up that range.
    if (container->startY < 0 || range <= 44) return;
    const double y = page->scrollPosition().y();
    if (y < 0 || y > range) {
        // Past either end the reference is dropped, which makes later calls return early until
        // startY is set to zero or more again, and the bar is brought back in full.
        container->startY = -10;
        if (scorllHiddenNavbar) jsHiddenNavBar(false);
        return;
    }
    const double d = y - container->startY;
    const double full = navBarHeight;
    if (scorllHiddenNavbar) {
        double bar = constraints.navHight;
        if (d > 0 && bar > full - 44)
            bar = std::max(full - 44, bar - d);
        else if (d < 0 && bar < full)
            bar = std::min(full, bar - d);
        if (bar != constraints.navHight) {
            // A running animation would overwrite the height set here on its next tick.
            if (m_barMove) m_barMove->stop();
            constraints.navHight = bar;
            layOut();
            container->setContentOffset(QPointF(0, container->startY));
            return;
        }
    }
    // The bar took nothing, so the reference moves along with the page; the next distance is then
    // counted from here and not from where the drag began.
    container->startY = float(container->contentOffset().y());
}

void QRCodeResultController::webViewDidEndDragging(PWKWebView*, bool willDecelerate) {
    // If the page glides on, snapping waits for webViewDidEndDecelerating.
    if (!willDecelerate) snapBar();
}

void QRCodeResultController::webViewDidEndDecelerating(PWKWebView*) {
    snapBar();
}

void QRCodeResultController::snapBar() {
    if (!m_container || !scorllHiddenNavbar || m_container->startY < 0) return;
    platform::WebView* page = m_container->myWebView();
    if (page->contentsSize().height() - m_container->height() <= 44) return;
    // The bar goes to the nearer end. With a full height of 88 the limit is 66: at 70 it opens, at
    // exactly 66 it closes.
    if (constraints.navHight > navBarHeight - 22) {
        jsHiddenNavBar(false);
    } else {
        jsHiddenNavBar(true);
        // The hide call above may have switched scroll hiding off. It is restored because this
        // hide came from scrolling, and scrolling back must be able to reveal the bar.
        scorllHiddenNavbar = true;
    }
}
