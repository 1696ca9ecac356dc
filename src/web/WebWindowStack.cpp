#include "web/WebWindowStack.h"

#include "base/Confinement.h"
#include "platform/WebView.h"
#include "ui/Hud.h"
#include "web/NavigationPolicy.h"
#include "web/PWKWebView.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPropertyAnimation>
#include <QWidget>

namespace {

// What a page, a code or another app names may load: the web, data, and the bundle's own
// files. Nothing from outside runs as script in the window it opens.
bool mayLoad(const QUrl& url) {
    return confinement::mayRead(url);
}

} // namespace

WebWindowStack::WebWindowStack(PWKWebView* container) : QObject(container), m_container(container) {
    container->installEventFilter(this);
}

WebWindowStack::~WebWindowStack() {
    if (m_slide) m_slide->stop();
}

void WebWindowStack::setFirst(std::unique_ptr<platform::WebView> webView) {
    Q_ASSERT(m_windows.empty());
    webView->widget()->setGeometry(windowPlace());
    webView->widget()->show();
    m_windows.push_back({std::move(webView), {}});
    Q_EMIT topChanged(top());
}

platform::WebView* WebWindowStack::top() const {
    return m_windows.empty() ? nullptr : m_windows.back().webView.get();
}

platform::WebView* WebWindowStack::first() const {
    return m_windows.empty() ? nullptr : m_windows.front().webView.get();
}

platform::WebView* WebWindowStack::below() const {
    return m_windows.size() < 2 ? nullptr : m_windows[m_windows.size() - 2].webView.get();
}

int WebWindowStack::tagOf(const platform::WebView* webView) const {
    for (std::size_t i = 0; i < m_windows.size(); ++i)
        if (m_windows[i].webView.get() == webView) return int(i);
    return -1;
}

bool WebWindowStack::isSliding() const {
    return m_slide != nullptr;
}

void WebWindowStack::openNewWindowWithUrl(const QString& address) {
    if (m_windows.empty()) m_container->myWebView();
    // An address no web view shows takes the rest of the navigation decision in place of the
    // window's load: a phone number reaches the dialler, and no empty window is left behind.
    const QUrl url(address);
    if (!mayLoad(url)) {
        m_container->navigationPolicy()->decideOutsideWindow(address);
        return;
    }
    // A window asked for while another slides out comes after that one has gone.
    finishSlide();
    m_container->isNewWindows = true;
    m_container->startY = -10.0F;
    std::unique_ptr<platform::WebView> webView = m_container->makeWebView();
    QWidget* view = webView->widget();
    PWKWebViewDelegate* host = m_container->delegate();
    m_windows.back().title = host ? host->webViewTitle() : QString();
    platform::WebView* opened = webView.get();
    m_windows.push_back({std::move(webView), {}});

    const QRect place = windowPlace();
    view->setGeometry(place.translated(place.width(), 0));
    view->show();
    view->raise();
    opened->load(url);
    Q_EMIT topChanged(opened);

    auto* slide = new QPropertyAnimation(view, "pos", view);
    slide->setDuration(kSlideMs);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setEndValue(place.topLeft());
    m_slideIn = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void WebWindowStack::closeWindowWithRefresh(bool refresh) {
    if (topTag() == 0 || isSliding()) return;
    uncoverBelow();
    m_container->isNewWindows = false;
    slideOut(true, [this, refresh] {
        PWKWebViewDelegate* host = m_container->delegate();
        if (host) host->setVCTitle(m_windows[m_windows.size() - 2].title);
        removeTop();
        if (refresh) top()->reload();
    });
}

void WebWindowStack::closeSwipedWindow(bool refresh) {
    if (topTag() == 0 || isSliding()) return;
    uncoverBelow();
    m_container->isNewWindows = false;
    ui::Hud::hide(m_container);
    PWKWebViewDelegate* host = m_container->delegate();
    if (host) host->setVCTitle(m_windows[m_windows.size() - 2].title);
    removeTop();
    if (refresh) top()->reload();
}

void WebWindowStack::webviewBack() {
    platform::WebView* webView = top();
    if (!webView || isSliding()) return;
    if (webView->canGoBack())
        webView->goBack();
    else
        closeWindowWithRefresh(false);
}

void WebWindowStack::webViewGoBackHome() {
    if (platform::WebView* webView = top()) webView->goBackToFirst();
}

void WebWindowStack::backtToHome(const QString& address) {
    if (m_windows.empty() || isSliding()) return;
    const QUrl url(address);
    if (topTag() == 0) {
        if (mayLoad(url)) first()->load(url);
        return;
    }
    // The page below the top has stalled loads of its own no more: the first window shows,
    // with its own page's preferences.
    m_container->reloadTimerRemove();
    m_container->didStartProvisionalNavigation(first()->url());
    if (PWKWebViewDelegate* host = m_container->delegate())
        host->setVCTitle(m_windows.front().title);
    while (m_windows.size() > 2) {
        std::unique_ptr<platform::WebView> between = std::move(m_windows[1].webView);
        m_windows.erase(m_windows.begin() + 1);
        release(std::move(between));
    }
    slideOut(false, [this, url] {
        removeTop();
        if (mayLoad(url)) top()->load(url);
    });
}

// The uncovered window's page preferences go to the chrome, as if its page started anew:
// the bar, its buttons, the tab bar and the pull follow the page that is about to show.
void WebWindowStack::uncoverBelow() {
    // A stalled load of the closing window must not alert over the healthy page below.
    m_container->reloadTimerRemove();
    m_container->didStartProvisionalNavigation(below()->url());
}

void WebWindowStack::slideOut(bool hideIndicators, std::function<void()> done) {
    if (hideIndicators) ui::Hud::hide(m_container);
    QWidget* view = top()->widget();
    const QRect place = windowPlace();
    auto* slide = new QPropertyAnimation(view, "pos", this);
    slide->setDuration(kSlideMs);
    slide->setEasingCurve(QEasingCurve::InOutCubic);
    slide->setEndValue(place.topRight() + QPoint(1, 0));
    m_slide = slide;
    m_slideDone = std::move(done);
    connect(slide, &QAbstractAnimation::finished, this, &WebWindowStack::finishSlide);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void WebWindowStack::finishSlide() {
    if (!m_slide) return;
    QPointer<QPropertyAnimation> slide = std::exchange(m_slide, nullptr);
    std::function<void()> done = std::exchange(m_slideDone, nullptr);
    if (slide && slide->state() == QAbstractAnimation::Running) {
        disconnect(slide, nullptr, this, nullptr);
        slide->stop();
    }
    if (done) done();
}

void WebWindowStack::removeTop() {
    if (m_windows.size() < 2) return;
    std::unique_ptr<platform::WebView> closed = std::move(m_windows.back().webView);
    m_windows.pop_back();
    m_windows.back().title.clear();
    release(std::move(closed));
    Q_EMIT topChanged(top());
}

// A closed window gives its page back: deleted once the event that closed it is done, since
// it may be one of its own messages.
void WebWindowStack::release(std::unique_ptr<platform::WebView> webView) {
    if (!webView) return;
    webView->disconnect(m_container);
    webView->widget()->hide();
    webView.release()->deleteLater();
}

void WebWindowStack::layoutWindows() {
    const QRect place = windowPlace();
    for (std::size_t i = 0; i < m_windows.size(); ++i) {
        QWidget* view = m_windows[i].webView->widget();
        const bool closing = isSliding() && i + 1 == m_windows.size();
        view->setGeometry(closing ? place.translated(place.width(), 0) : place);
    }
    // A window sliding in ends in the place of the new size.
    if (m_slideIn) m_slideIn->setEndValue(place.topLeft());
}

bool WebWindowStack::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_container && event->type() == QEvent::Resize) layoutWindows();
    return false;
}

QRect WebWindowStack::windowPlace() const {
    return m_container->rect().adjusted(m_horizontalInset, 0, -m_horizontalInset, 0);
}

void WebWindowStack::setHorizontalInset(int inset) {
    if (inset == m_horizontalInset) return;
    m_horizontalInset = inset;
    layoutWindows();
}
