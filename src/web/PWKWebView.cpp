#include "web/PWKWebView.h"

#include "base/DataRequest.h"
#include "base/Notifications.h"
#include "base/Settings.h"
#include "base/UserDefaults.h"
#include "platform/Platform.h"
#include "platform/Reachability.h"
#include "ui/Alerts.h"
#include "ui/GestureArbiter.h"
#include "ui/Hud.h"
#include "ui/Notch.h"
#include "ui/PhoneWindow.h"
#include "ui/Screen.h"
#include "ui/StatusBar.h"
#include "web/ChromeFlags.h"
#include "web/GetCSSManager.h"
#include "web/LoadProgressBar.h"
#include "web/LongPressMenu.h"
#include "web/NavigationPolicy.h"
#include "web/PageFullScreen.h"
#include "web/PageGestures.h"
#include "web/PagePreferences.h"
#include "web/ResourceReplacement.h"
#include "web/UserAgent.h"
#include "web/VersionCheck.h"
#include "web/WebWindowStack.h"
#include "web/bridge/JSSDKManager.h"
#include "web/bridge/WebImgBrowse.h"
#include "web/commands/CodeScanning.h"
#include "web/commands/CommandDispatcher.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>
#include <cmath>

Q_LOGGING_CATEGORY(lcContainer, "appshell.web")

namespace {

platform::WebEngine* theEngine = nullptr;
bool userAgentComposed = false;

// A text setting trimmed, or the fallback when that leaves nothing.
QString trimmedOr(const QString& key, const QString& fallback) {
    const QString text = settings::text(key).trimmed();
    return text.isEmpty() ? fallback : text;
}

bool anyLongPressSetting() {
    for (const char* key : {"is_qcode", "ShieldLongPress", "longClickSaveImage",
                            "longClickCopyImageUrl", "JSControlOpenUrl", "longClickCopyUrl"})
        if (settings::isOn(QLatin1String(key))) return true;
    return false;
}

} // namespace

void PWKWebView::setEngine(platform::WebEngine* engine) {
    theEngine = engine;
}
platform::WebEngine* PWKWebView::engine() {
    return theEngine;
}

PWKWebView::PWKWebView(QWidget* parent)
    : QWidget(parent)
    , m_preferences(std::make_unique<PagePreferences>())
    , m_windows(new WebWindowStack(this)) {}

PWKWebView::~PWKWebView() {
    reloadTimerRemove();
}

platform::WebView* PWKWebView::myWebView() {
    if (m_windows->empty()) {
        isOpenOtherApp = settings::isOn(QStringLiteral("isOpenOtherApp"));
        navAlpha = -1;
        m_hiddenHudPro = settings::number(QStringLiteral("HiddeHUDProgress"));
        m_hiddeLunchImgPro = settings::number(QStringLiteral("HiddeLunchImgProsess"));
        startY = -10;
        creatUserAgent();
        if (settings::isOn(QStringLiteral("isReadResource"))) wkRegisterScheme();
        m_windows->setFirst(makeWebView());
        if (auto* window = ui::PhoneWindow::current()) {
            connect(window, &ui::PhoneWindow::interfaceOrientationChanged, this,
                    &PWKWebView::statusBarOrientationChange);
            statusBarOrientationChange(window->interfaceOrientation());
        }
        navAlpha = settings::number(QStringLiteral("NavBarAlpha"));
        m_canRefresh = m_commandState.refState = settings::isOn(QStringLiteral("is_Refresh"));
        m_gestures = new PageGestures(this, m_canRefresh);
    }
    return m_windows->top();
}

// Every web view of the container, the first and every stacked window, is made alike.
std::unique_ptr<platform::WebView> PWKWebView::makeWebView() {
    Q_ASSERT(theEngine);
    auto webView = theEngine->createWebView(this);
    JSSDKManager::loadJSSDK(webView.get());
    WebImgBrowse::registImgBrowse(webView.get());
    webView->setMediaPlaybackRequiresUserAction(!settings::isOn(QStringLiteral("playMusicauto")));
    // The engine has no callout to switch off: its own menu is off for every view, and the
    // long-press menu below is the only thing a long press shows.
    if (anyLongPressSetting()) {
        if (!m_longPressMenu) m_longPressMenu = new LongPressMenu(*this);
        m_longPressMenu->attach(webView.get());
    }
    if (settings::isOn(QStringLiteral("ShieldLongPress")))
        if (const auto style = JSSDKManager::noSelectionStyle())
            webView->addUserScript({*style, platform::UserScript::Time::DocumentEnd, true});

    if (m_progressView == nullptr) {
        m_progressView = new LoadProgressBar(
            setting::directColour(settings::value(QStringLiteral("ProgressColor"))),
            setting::directColour(settings::value(QStringLiteral("TrackColor"))), this);
        m_progressView->hide();
    }
    connectLoadEvents(webView.get());
    navigationPolicy()->attach(webView.get());
    page_full_screen::attach(webView.get(), [this] { m_windows->layoutWindows(); });
    return webView;
}

NavigationPolicy* PWKWebView::navigationPolicy() {
    if (!m_navigationPolicy) {
        m_navigationPolicy = new NavigationPolicy(*this);
        // A link that the settings stack opens in a window of this container; every decision
        // turns the bundle's stand-in files on again.
        m_navigationPolicy->setWindowOpener(
            [this](const QString& address) { openNewWindowWithUrl(address); });
        NavigationPolicy::setInterceptionSwitch(
            [](bool on) { resource_replacement::openAndCloseWKRegisterSchemeWithSwitch(on); });
    }
    return m_navigationPolicy;
}

void PWKWebView::connectLoadEvents(platform::WebView* webView) {
    connect(webView, &platform::WebView::scriptMessage, this,
            [this](const QString& handler, const QVariant& body) {
                Q_EMIT scriptMessage(handler, body);
                commands::dispatch(*this, handler, body);
            });
    connect(webView, &platform::WebView::loadStarted, this, [this, webView] {
        // At the start the view still shows the old address; the one under way is asked for.
        const QUrl address =
            webView->requestedUrl().isEmpty() ? webView->url() : webView->requestedUrl();
        didStartProvisionalNavigation(address);
    });
    connect(webView, &platform::WebView::progressChanged, this,
            [this, webView](double progress) { progressChanged(webView, progress); });
    connect(webView, &platform::WebView::urlChanged, this, [this] {
        preloadDic.reset();
        resetLastPage(currentWebView());
    });
    connect(webView, &platform::WebView::loadFinished, this,
            [this, webView] { didFinishNavigation(webView); });
    connect(webView, &platform::WebView::loadFailed, this, &PWKWebView::didFailNavigation);
    connect(webView, &platform::WebView::scrollPositionChanged, this,
            &PWKWebView::scrollViewDidScroll);
    attachGestures(webView);
}

// The agent belongs to the engine's profile: it is composed once, before any page loads, so
// the first request already carries it and stacked windows never repeat the token.
void PWKWebView::creatUserAgent() {
    if (userAgentComposed || !theEngine) return;
    userAgentComposed = true;
    theEngine->setUserAgent(composeUserAgent(theEngine->defaultUserAgent(),
                                             settings::text(QStringLiteral("userAgentType")),
                                             settings::text(QStringLiteral("CustomUA"))));
}

void PWKWebView::resetLastPage(platform::WebView* webView) {
    if (webView) m_preferences->resetLastPage(*this, webView->url().toString(QUrl::FullyEncoded));
}

void PWKWebView::didStartProvisionalNavigation(const QUrl& address) {
    m_preferences->atNavigationStart(*this, address.toString(QUrl::FullyEncoded));
    ChromeFlags* flags = ChromeFlags::current();
    if (settings::isOn(QStringLiteral("is_bottom_menu")) && flags &&
        flags->statusBarHiddenNow() != flags->statusBarHiddenForever() && height() > width()) {
        const bool hidden = flags->statusBarHiddenForever();
        flags->setStatusBarHiddenNow(hidden);
        // The screens lay their bars out again for the status bar that is back (or gone).
        Q_EMIT NotificationCenter::instance().statusBarHidden(hidden);
    }
    loadFail = false;
    // A pull's own header shows the reload: no indicator over it.
    const bool pulled = m_gestures && m_gestures->isRefreshing();
    if (settings::isOn(QStringLiteral("is_hud")) && !pulled) {
        if (settings::text(QStringLiteral("LoadType")) == QLatin1String("0")) {
            m_progressView->setGeometry(0, 0, width(), 2);
            m_progressView->show();
            m_progressView->raise();
        } else {
            ui::Hud::showSpinner(this);
            m_hudShown = true;
        }
    }
    if (m_delegate) m_delegate->webViewDidStartLoad(this);
}

void PWKWebView::progressChanged(platform::WebView* webView, double progress) {
    if (myWebView()->estimatedProgress() > 0 && !loadFail) show();
    if (m_delegate) m_delegate->webViewLoading(this);
    if (webView != myWebView()) return;
    if (m_hiddenHudPro > 0 && progress >= m_hiddenHudPro) ui::Hud::hide(this);
    if (m_hiddeLunchImgPro > 0 && progress >= m_hiddeLunchImgPro && !isPopupPrompt) {
        if (ChromeFlags* flags = ChromeFlags::current()) {
            QPointer<PWKWebView> self(this);
            flags->hiddenLunchImageWithResult([self](bool gone) {
                if (self && gone) self->isPopupPrompt = true;
            });
        }
    }
    if (m_progressView->isVisible()) {
        m_progressView->setGeometry(0, 0, width(), 2);
        m_progressView->raise();
        m_progressView->setProgress(progress);
    }
    if (progress < 1 && settings::isOn(QStringLiteral("TimeoutAlert"))) {
        const double setting = settings::number(QStringLiteral("progressValue"));
        const double threshold = setting > 0 && setting < 1 ? setting : 0.7;
        if (progress < threshold) {
            m_timerCountJudge = int(settings::integer(QStringLiteral("progressTimer1")));
            if (!m_reloadTimer) {
                m_timerCount = 0;
                m_reloadTimer = new QTimer(this);
                m_reloadTimer->setInterval(1000);
                connect(m_reloadTimer, &QTimer::timeout, this, &PWKWebView::isReloadView);
                m_reloadTimer->start();
            }
        } else {
            m_timerCountJudge = int(settings::integer(QStringLiteral("progressTimer2")));
        }
    }
    if (progress >= 1) {
        reloadTimerRemove();
        if (m_progressView->isVisible()) m_progressView->fadeOut();
    }
}

void PWKWebView::isReloadView() {
    ++m_timerCount;
    if (m_timerCount != m_timerCountJudge) return;
    ui::Hud::hide(this);
    if (!isPopupPrompt) return;
    myWebView()->stop();
    checkVersionAndStoreVersion();
    reloadTimerRemove();
    QPointer<PWKWebView> self(this);
    ui::showAlert(
        {QStringLiteral("提醒"),
         trimmedOr(QStringLiteral("dataFail_message_ios"), QStringLiteral("数据加载失败")),
         {{trimmedOr(QStringLiteral("dataFail_cancel_ios"), QStringLiteral("取消")),
           ui::AlertButton::Style::Cancel,
           {}},
          {trimmedOr(QStringLiteral("dataFail_sure_ios"), QStringLiteral("重新加载")),
           ui::AlertButton::Style::Default, [self] {
               if (self) self->reloadStoppedPage();
           }}}});
}

// The load that timed out was stopped before its page came: ask for that page again, not for
// the one still on screen.
void PWKWebView::reloadStoppedPage() {
    platform::WebView* webView = myWebView();
    const QUrl requested = webView->requestedUrl();
    if (requested.isValid() && requested != webView->url())
        webView->load(requested);
    else
        webView->reload();
}

void PWKWebView::reloadTimerRemove() {
    if (!m_reloadTimer) return;
    m_reloadTimer->stop();
    m_reloadTimer->deleteLater();
    m_reloadTimer = nullptr;
}

void PWKWebView::endLoadIndicators() {
    ui::Hud::hide(this);
    if (m_progressView->isVisible()) m_progressView->fadeOut();
}

void PWKWebView::didFinishNavigation(platform::WebView* webView) {
    openAndCloseWKRegisterSchemeWithSwitch(true);
    injectStyleAndScript(webView);
    ui::Hud::hide(this);
    if (m_delegate) m_delegate->webViewDidFinishLoad(this);
    checkVersionAndStoreVersion();
    // Pages learn how often the app was opened today, once per new count.
    if (settings::isOn(QStringLiteral("isTodayOpenNumber"))) {
        UserDefaults& defaults = UserDefaults::standard();
        const qint64 opened = defaults.integer(QStringLiteral("appOpenNumber"));
        if (defaults.integer(QStringLiteral("dateNum")) < opened) {
            defaults.setObject(QStringLiteral("dateNum"), QString::number(opened));
            webView->runJavaScript(QStringLiteral("todayOpenAppNumber(\"%1\")").arg(opened));
        }
    }
}

void PWKWebView::didFailNavigation(const platform::LoadError& error) {
    openAndCloseWKRegisterSchemeWithSwitch(true);
    endLoadIndicators();
    // A superseded or stopped load ends quietly.
    if (error.code == -999) return;
    if (error.code == 102) {
        if (error.unsupportedContent)
            ui::showAlert({QStringLiteral("打开失败"),
                           QStringLiteral("不支持打开该文件"),
                           {ui::AlertButton::ok()}});
        return;
    }
    // A page that had arrived stays on screen, cut short as it is: the fail page is for
    // a page that never came.
    if (error.afterCommit) return;
    errorCode = error.code;
    loadFail = true;
    checkVersionAndStoreVersion();
    if (m_delegate) m_delegate->webViewDidFailLoad(this, error);
}

void PWKWebView::checkVersionAndStoreVersion() {
    VersionCheck::instance().checkVersionAndStoreVersion();
}

namespace {

// The page libraries wrapped so that they run when the page first names one of them: their
// text is the body of a function the wrapper calls then.
QString librariesOnFirstUse(const QString& libraries) {
    static const QString wrapper = [] {
        QFile file(QStringLiteral(":/shell/libraries_on_first_use.js"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed()
                                              : QString();
    }();
    return wrapper + QStringLiteral("(window, function () {\n") + libraries +
           QStringLiteral("\n});");
}

} // namespace

// The version service's style sheet reaches the page as an argument of `addNewStyle`; its
// script runs as it is, and the bundle's page libraries as the page first uses them.
void PWKWebView::injectStyleAndScript(platform::WebView* webView) {
    GetCSSManager& cache = GetCSSManager::shareManager();
    const QVariantMap inject = UserDefaults::standard().object(QStringLiteral("cssDic")).toMap();
    auto isOne = [&inject](const char* key) {
        const QVariant value = inject.value(QString::fromLatin1(key));
        return value.typeId() == QMetaType::QString && value.toString() == QLatin1String("1");
    };
    if (isOne("cssopen"))
        if (const auto css = cache.getCSS())
            JSSDKManager::callBackWebView(webView, QStringLiteral("addNewStyle"), *css);
    if (isOne("jsopen"))
        if (const auto script = cache.getJS()) webView->runJavaScript(*script);
    if (settings::isOn(QStringLiteral("isReadResource")) ||
        settings::isOn(QStringLiteral("isNoNetworkToReplace"))) {
        const QString libraries = cache.getResourcesStr();
        if (!libraries.isEmpty()) webView->runJavaScript(librariesOnFirstUse(libraries));
    }
}

// The window's arbiter tells drags and flings of this web view; its scroll events tell the
// arbiter when a fling has come to rest.
void PWKWebView::attachGestures(platform::WebView* webView) {
    auto* window = ui::PhoneWindow::current();
    if (!window) return;
    QPointer<platform::WebView> watched(webView);
    auto attach = [this, watched](ui::GestureArbiter* arbiter) {
        if (!watched) return;
        QWidget* view = watched->widget();
        arbiter->registerScrollable(view);
        // Only a drag that sets off up or down scrolls the page; a sideways one is a swipe,
        // and the bars that give way to scrolling stay as they are.
        connect(arbiter, &ui::GestureArbiter::panBegan, this,
                [this, view](QWidget* widget, QPointF translation) {
                    if (widget != view) return;
                    m_scrollDrag = std::abs(translation.y()) >= std::abs(translation.x());
                    if (m_scrollDrag) scrollViewWillBeginDragging();
                });
        connect(arbiter, &ui::GestureArbiter::dragEnded, this,
                [this, view](QWidget* widget, bool decelerate) {
                    if (widget != view || !m_scrollDrag) return;
                    if (!decelerate) m_scrollDrag = false;
                    scrollViewDidEndDragging(decelerate);
                });
        connect(arbiter, &ui::GestureArbiter::decelerationEnded, this,
                [this, view](QWidget* widget) {
                    if (widget != view || !m_scrollDrag) return;
                    m_scrollDrag = false;
                    scrollViewDidEndDecelerating();
                });
        connect(watched.data(), &platform::WebView::scrollPositionChanged, arbiter,
                [arbiter, view] { arbiter->scrollSettled(view); });
        connect(watched.data(), &QObject::destroyed, arbiter,
                [arbiter, view] { arbiter->unregisterScrollable(view); });
    };
    if (ui::GestureArbiter* arbiter = window->gestureArbiter())
        attach(arbiter);
    else
        connect(window, &ui::PhoneWindow::gestureArbiterReady, this, attach,
                Qt::SingleShotConnection);
}

void PWKWebView::scrollViewWillBeginDragging() {
    if (m_delegate) m_delegate->webViewWillBeginDragging(this);
    startY = float(contentOffset().y());
}

void PWKWebView::scrollViewDidEndDragging(bool willDecelerate) {
    if (m_delegate) m_delegate->webViewDidEndDragging(this, willDecelerate);
}

void PWKWebView::scrollViewDidEndDecelerating() {
    if (m_delegate) m_delegate->webViewDidEndDecelerating(this);
}

void PWKWebView::setCanRefresh(bool on) {
    m_canRefresh = on;
    if (m_gestures) m_gestures->setCanRefresh(on);
}

void PWKWebView::scrollViewDidScroll() {
    // Without pull-to-refresh the page cannot be pulled past its top.
    const QPointF offset = contentOffset();
    if (!m_canRefresh && offset.y() < 0) setContentOffset(QPointF(offset.x(), 0));
    if (m_delegate) m_delegate->webViewDidScroll(this);
}

void PWKWebView::reload() {
    myWebView()->reload();
}

QPointF PWKWebView::contentOffset() const {
    return m_windows->empty() ? QPointF() : m_windows->top()->scrollPosition();
}

void PWKWebView::setContentOffset(const QPointF& offset) {
    if (m_windows->empty()) return;
    m_windows->top()->runJavaScript(QStringLiteral("window.scrollTo(%1,%2)")
                                        .arg(offset.x(), 0, 'f', 1)
                                        .arg(offset.y(), 0, 'f', 1));
}

bool PWKWebView::isExistenceNetwork() {
    return DataRequest::isExistenceNetwork();
}

std::optional<QString> PWKWebView::resultExistenceNetwork() {
    const auto* reachability = platform::Platform::current().reachability;
    if (!reachability) return std::nullopt;
    switch (reachability->status()) {
    case platform::NetworkStatus::ViaWWAN:
        return QStringLiteral("2G,3G,4G网络");
    case platform::NetworkStatus::ViaWiFi:
        return QStringLiteral("WiFi");
    case platform::NetworkStatus::NotReachable:
        return QStringLiteral("NotReachable");
    }
    return std::nullopt;
}

QString PWKWebView::stringFromGBK(const QString& text) {
    QStringDecoder decoder("GB18030");
    return decoder(QByteArray::fromPercentEncoding(text.toLatin1()));
}

void PWKWebView::showMessage(const QString& text) {
    ui::Hud::showText(this, text, 3000);
}

void PWKWebView::wkRegisterScheme() {
    resource_replacement::wkRegisterScheme();
}

void PWKWebView::wkUNRegisterScheme() {
    resource_replacement::wkUNRegisterScheme();
}

void PWKWebView::openAndCloseWKRegisterSchemeWithSwitch(bool on) {
    resource_replacement::openAndCloseWKRegisterSchemeWithSwitch(on);
}

bool PWKWebView::isWKRegisterScheme() const {
    return resource_replacement::isWKRegisterScheme();
}

platform::WebView* PWKWebView::currentWebView() const {
    return m_windows->top();
}

void PWKWebView::openNewWindowWithUrl(const QString& address) {
    m_windows->openNewWindowWithUrl(address);
}
void PWKWebView::closeWindowWithRefresh(bool refresh) {
    m_windows->closeWindowWithRefresh(refresh);
}
void PWKWebView::webviewBack() {
    m_windows->webviewBack();
}
void PWKWebView::webViewGoBackHome() {
    m_windows->webViewGoBackHome();
}
void PWKWebView::backtToHome(const QString& address) {
    m_windows->backtToHome(address);
}

ui::Screen* PWKWebView::hostScreen() const {
    // The host page screen is the delegate; a container without a screen has none.
    return dynamic_cast<ui::Screen*>(m_delegate);
}

// In landscape the status bar goes, and on a notched screen the page keeps clear of the
// notch on either side; back in portrait both return.
void PWKWebView::statusBarOrientationChange(ui::InterfaceOrientation orientation) {
    auto* window = ui::PhoneWindow::current();
    if (orientation == ui::InterfaceOrientation::PortraitUpsideDown || !window) return;
    const bool landscape = ui::isLandscape(orientation);
    if (landscape) {
        window->statusBar()->setBarHidden(true);
    } else {
        ChromeFlags* flags = ChromeFlags::current();
        window->statusBar()->setBarHidden(flags && flags->statusBarHiddenNow());
    }
    if (ui::deviceIsNotched()) m_windows->setHorizontalInset(landscape ? 44 : 0);
}

void PWKWebView::getQRCallbackType() {
    commands::CodeScanning::of(*this).getQRCallbackType();
}

void PWKWebView::jsScanQRCodeWithCallback(const std::optional<QString>& callbackName) {
    commands::CodeScanning::of(*this).jsScanQRCodeWithCallback(callbackName);
}
