#include "backends/webengine/EngineWebView.h"

#include "platform/AudioSession.h"
#include "platform/Platform.h"

#include "backends/webengine/Engine.h"
#include "backends/webengine/LoadErrors.h"

#include <QChildEvent>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcPageConsole, "appshell.page.console", QtWarningMsg)

namespace webengine {

namespace {

// How long after a real click a link navigation still counts as that click's.
constexpr qint64 clickLifetimeMs = 1500;
// How long a stopped load waits for the download that may have stopped it.
constexpr int stopSettleMs = 250;

platform::NavigationAction::Type actionType(QWebEnginePage::NavigationType type) {
    using Type = platform::NavigationAction::Type;
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return Type::LinkActivated;
    case QWebEnginePage::NavigationTypeTyped:
        return Type::Typed;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return Type::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
        return Type::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return Type::Reload;
    case QWebEnginePage::NavigationTypeRedirect:
        return Type::Redirect;
    default:
        return Type::Other;
    }
}

// Whether the engine itself loads addresses of this kind; others belong to other apps.
bool engineShows(const QUrl& url) {
    static const QStringList builtIn{QStringLiteral("http"),  QStringLiteral("https"),
                                     QStringLiteral("file"),  QStringLiteral("data"),
                                     QStringLiteral("about"), QStringLiteral("blob"),
                                     QStringLiteral("qrc")};
    const QString scheme = url.scheme();
    return builtIn.contains(scheme) ||
           QWebEngineUrlScheme::schemeByName(scheme.toUtf8()).name() == scheme.toUtf8();
}

QWebEngineScript engineScript(const QString& name, const QString& source,
                              QWebEngineScript::InjectionPoint point, bool allFrames) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(point);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(allFrames);
    return script;
}

} // namespace

/// Gives a load that the shell started for a page the page's address as its referrer: the
/// engine drops a Referer given with the load itself.
class ReferrerInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    void expect(const QUrl& url, const QUrl& referrer) {
        m_url = url;
        m_referrer = referrer;
    }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (!m_url.isValid() || info.requestUrl() != m_url ||
            info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            return;
        info.setHttpHeader(QByteArrayLiteral("Referer"), m_referrer.toEncoded());
        m_url.clear();
    }

private:
    QUrl m_url;
    QUrl m_referrer;
};

/// The engine's page of one EngineWebView: hands navigations, console lines and script panels
/// to it.
///
/// A script panel is the one place where the main thread waits: the engine asks for the answer
/// inside its call, so the page runs a nested loop until the panel is answered. When the owner
/// goes meanwhile, or while it handles a bridge line, the page is orphaned: a waiting panel's
/// loop ends and its script gets "no", and the page deletes itself once the engine's call has
/// returned.
class EnginePage : public QWebEnginePage {
public:
    EnginePage(EngineWebView* owner, QWebEngineProfile* profile)
        : QWebEnginePage(profile), m_owner(owner) {}

    /// A page made ahead of its view is the view's from here on.
    void adopt(EngineWebView& owner) { m_owner = &owner; }

    /// Called by the owner as it goes: true when a panel is waiting, and the page then ends
    /// its own life.
    bool orphan() {
        m_owner = nullptr;
        if (m_inConsoleCall) return true;
        if (!m_panelLoop) return false;
        m_panelLoop->quit();
        return true;
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        return m_owner && m_owner->decideNavigation(url, actionType(type), isMainFrame);
    }

    void javaScriptAlert(const QUrl&, const QString& message) override {
        runPanel({platform::ScriptPanel::Kind::Alert, message, {}});
    }

    bool javaScriptConfirm(const QUrl&, const QString& message) override {
        return runPanel({platform::ScriptPanel::Kind::Confirm, message, {}}).accepted;
    }

    bool javaScriptPrompt(const QUrl&, const QString& message, const QString& defaultText,
                          QString* result) override {
        const Answer answer = runPanel({platform::ScriptPanel::Kind::Prompt, message, defaultText});
        if (answer.accepted && result) *result = answer.text;
        return answer.accepted;
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int line, const QString&) override {
        if (!m_owner) return;
        // A bridge line is handled at once, so that an answer leaves for the page without
        // waiting for the event loop. Its receivers may close the view meanwhile: the page
        // then outlives its owner until this call has returned.
        m_inConsoleCall = true;
        const bool bridgeLine = m_owner->takeBridgeLine(message);
        m_inConsoleCall = false;
        if (!m_owner) {
            deleteLater();
            return;
        }
        if (bridgeLine) return;
        // The page's own lines, without their source address: it may carry a query.
        if (level == ErrorMessageLevel)
            qCWarning(lcPageConsole, "page error (line %d): %s", line, qUtf8Printable(message));
        else
            qCDebug(lcPageConsole, "page (line %d): %s", line, qUtf8Printable(message));
    }

private:
    struct Answer {
        bool accepted = false;
        QString text;
    };
    /// What the panel's answer function and the waiting call share; it outlives both.
    struct PanelState {
        bool answered = false;
        Answer answer;
        QEventLoop* loop = nullptr;
    };

    Answer runPanel(const platform::ScriptPanel& panel) {
        if (!m_owner || !m_owner->m_panelHandler || m_panelLoop) return {};
        auto state = std::make_shared<PanelState>();
        m_owner->m_panelHandler(panel, [state](bool accepted, const QString& text) {
            if (state->answered) return;
            state->answered = true;
            state->answer = {accepted, text};
            if (state->loop) state->loop->quit();
        });
        // The engine asks for alert, confirm and prompt as calls that must return the answer,
        // and the page's script waits for them as it does on a phone. The loop keeps the main
        // thread serving events (the panel itself, touches, other pages, timers) until the
        // user answers; a closed container ends it at once with "no". It runs only here.
        if (!state->answered && m_owner) {
            QEventLoop loop;
            state->loop = &loop;
            m_panelLoop = &loop;
            loop.exec();
            m_panelLoop = nullptr;
            state->loop = nullptr;
        }
        if (!m_owner) {
            // The owner went while the panel waited: nothing more is asked of this page.
            deleteLater();
            return {};
        }
        return state->answered ? state->answer : Answer{};
    }

    EngineWebView* m_owner;
    QEventLoop* m_panelLoop = nullptr;
    bool m_inConsoleCall = false;
};

namespace {

std::unique_ptr<EnginePage> pageFor(EngineWebView& owner, Engine& engine) {
    std::unique_ptr<EnginePage> page(static_cast<EnginePage*>(engine.takePreparedPage().release()));
    if (!page) return std::make_unique<EnginePage>(&owner, engine.profile());
    page->adopt(owner);
    return page;
}

} // namespace

std::unique_ptr<QWebEnginePage> EngineWebView::preparePage(QWebEngineProfile* profile) {
    auto page = std::make_unique<EnginePage>(nullptr, profile);
    // Any call that needs the page's document sets it up, its renderer process with it; this
    // one leaves no trace in the page's history.
    page->runJavaScript(QString());
    return page;
}

EngineWebView::EngineWebView(Engine& engine, QWidget* parent)
    : m_engine(engine), m_page(pageFor(*this, engine)) {
    auto* view = new QWebEngineView(parent);
    view->setPage(m_page.get());
    // A phone has no desktop menu: a long press or a right click opens nothing of the engine's
    // own (a window of its own that would take the next tap), and the shell's sheet is all a
    // long press shows.
    view->setContextMenuPolicy(Qt::PreventContextMenu);
    m_view = view;
    // The engine's widget that takes input comes and goes with the renderer: every one of
    // them takes touches, so that the mouse acting as a finger gives pages real touches.
    view->installEventFilter(this);
    acceptTouches(view);

    QWebEnginePage* page = m_page.get();
    // The app's active playback session takes the device's audio from its pages.
    if (platform::AudioSession* audio = platform::Platform::current().audio) {
        page->setAudioMuted(audio->isActive());
        connect(audio, &platform::AudioSession::activeChanged, page,
                &QWebEnginePage::setAudioMuted);
    }
    connect(page, &QWebEnginePage::loadingChanged, this, &EngineWebView::loadingChanged);
    connect(page, &QWebEnginePage::loadProgress, this, [this](int percent) {
        if (m_quietLoad || !m_loading) return;
        m_progress = qBound(0, percent, 100) / 100.0;
        Q_EMIT progressChanged(m_progress);
    });
    connect(page, &QWebEnginePage::urlChanged, this, &platform::WebView::urlChanged);
    connect(page, &QWebEnginePage::titleChanged, this, &platform::WebView::titleChanged);
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            &EngineWebView::rendererTerminated);
    connect(page, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) {
                // Nothing opens here: the shell decides what a new window is. A link's target
                // and window.open look alike to the engine; only the click listener knows.
                const QUrl url = request.requestedUrl();
                const bool clicked = takeClickOn(url);
                QMetaObject::invokeMethod(
                    this, [this, url, clicked] { Q_EMIT newWindowRequested(url, clicked); },
                    Qt::QueuedConnection);
            });
    connect(page, &QWebEnginePage::fullScreenRequested, this,
            [this](QWebEngineFullScreenRequest request) {
                if (m_fullScreenDecider && m_fullScreenDecider(request.toggleOn()))
                    request.accept();
                else
                    request.reject();
            });
    connect(engine.profile(), &QWebEngineProfile::downloadRequested, this,
            &EngineWebView::downloadRequested);

    // The engine tells of a download only after the load it stopped; one that has not come
    // by then is not coming.
    m_stopTimer.setSingleShot(true);
    m_stopTimer.setInterval(stopSettleMs);
    connect(&m_stopTimer, &QTimer::timeout, this, &EngineWebView::reportStop);

    installScripts();
}

EngineWebView::~EngineWebView() {
    m_closing = true;
    delete m_view.data();
    // A page inside a script panel is still in the engine's call: it goes once that returns.
    if (m_page->orphan()) {
        m_page->setUrlRequestInterceptor(nullptr);
        (void)m_page.release();
    } else
        m_page.reset();
}

QWidget* EngineWebView::widget() {
    return m_view.data();
}

void EngineWebView::addUserScript(const platform::UserScript& script) {
    m_userScripts.append(script);
    installScripts();
}

void EngineWebView::addMessageHandler(const QString& name) {
    if (m_handlers.contains(name)) return;
    m_handlers.append(name);
    installScripts();
}

void EngineWebView::setNavigationDecider(
    std::function<bool(const platform::NavigationAction&)> decider) {
    m_decider = std::move(decider);
}

void EngineWebView::setFullScreenDecider(std::function<bool(bool)> decider) {
    m_fullScreenDecider = std::move(decider);
    // Pages see `document.fullscreenEnabled` only where someone decides their requests.
    m_page->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled,
                                     bool(m_fullScreenDecider));
}

void EngineWebView::setScriptPanelHandler(
    std::function<void(const platform::ScriptPanel&, platform::ScriptPanelAnswer)> handler) {
    m_panelHandler = std::move(handler);
}

void EngineWebView::setMediaPlaybackRequiresUserAction(bool required) {
    m_page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, required);
}

void EngineWebView::load(const QUrl& url) {
    m_htmlPending = false;
    m_lastRequested = url;
    m_page->load(url);
}

void EngineWebView::loadHtml(const QString& html, const QUrl& baseUrl) {
    m_htmlPending = true;
    m_htmlBase = baseUrl.isEmpty() ? QUrl(QStringLiteral("about:blank")) : baseUrl;
    m_page->setHtml(html, baseUrl);
}

void EngineWebView::loadWithReferrer(const QUrl& url, const QUrl& referrer) {
    if (referrer.isValid() && !referrer.isEmpty()) {
        if (!m_referrers) {
            m_referrers = std::make_unique<ReferrerInterceptor>();
            m_page->setUrlRequestInterceptor(m_referrers.get());
        }
        m_referrers->expect(url, referrer);
    }
    load(url);
}

void EngineWebView::reload() {
    m_page->triggerAction(QWebEnginePage::Reload);
}

void EngineWebView::stop() {
    m_page->triggerAction(QWebEnginePage::Stop);
}

bool EngineWebView::canGoBack() const {
    return m_page->history()->canGoBack();
}

bool EngineWebView::canGoForward() const {
    return m_page->history()->canGoForward();
}

void EngineWebView::goBack() {
    m_page->triggerAction(QWebEnginePage::Back);
}

void EngineWebView::goForward() {
    m_page->triggerAction(QWebEnginePage::Forward);
}

void EngineWebView::goBackToFirst() {
    QWebEngineHistory* history = m_page->history();
    if (history->currentItemIndex() > 0) history->goToItem(history->itemAt(0));
}

// The engine forgets a stopped load's address; the shell asks for it again.
QUrl EngineWebView::requestedUrl() const {
    return m_lastRequested.isValid() ? m_lastRequested : m_page->requestedUrl();
}

QUrl EngineWebView::url() const {
    return m_page->url();
}

QString EngineWebView::title() const {
    return m_page->title();
}

void EngineWebView::runJavaScript(const QString& script,
                                  std::function<void(const QVariant&)> done) {
    if (!done) {
        m_page->runJavaScript(script, QWebEngineScript::MainWorld);
        return;
    }
    QPointer<EngineWebView> self(this);
    m_page->runJavaScript(script, QWebEngineScript::MainWorld,
                          [self, done = std::move(done)](const QVariant& result) {
                              // A page that goes away answers nothing.
                              if (self && !self->m_closing) done(result);
                          });
}

// The bridge script's reports, not the engine's: a view whose first page loaded before its
// window was shown was seen without the engine's reports of scroll position and size.
QPointF EngineWebView::scrollPosition() const {
    return m_scrollPosition;
}

QSizeF EngineWebView::contentsSize() const {
    return m_contentsSize;
}

// The room is a box after the document's body, in a style sheet of its own that the page
// cannot see among its elements; running it again replaces the height.
namespace {
QString bottomInsetScript(int points) {
    return QStringLiteral(
               "(function(h){const d=document;if(!d.adoptedStyleSheets)return;"
               "let s=d.adoptedStyleSheets.find(x=>x.appshellInset);"
               "if(!s){s=new CSSStyleSheet();s.appshellInset=true;"
               "d.adoptedStyleSheets=[...d.adoptedStyleSheets,s];}"
               "s.replaceSync(h>0?'html::after{content:\"\";display:block;height:'+h+'px}':'');"
               "})(%1);")
        .arg(points);
}
} // namespace

void EngineWebView::setBottomInset(int points) {
    if (points == m_bottomInset) return;
    m_bottomInset = points;
    installScripts();
    m_page->runJavaScript(bottomInsetScript(points), QWebEngineScript::MainWorld);
}

bool EngineWebView::eventFilter(QObject* watched, QEvent* event) {
    // The type first: while the view is being destroyed it still sends events here, and
    // reading the QPointer then casts an object that is no longer a view.
    if (event->type() == QEvent::ChildPolished && watched == m_view) {
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            acceptTouches(child);
    }
    return platform::WebView::eventFilter(watched, event);
}

void EngineWebView::acceptTouches(QWidget* widget) {
    if (widget && !widget->testAttribute(Qt::WA_AcceptTouchEvents))
        widget->setAttribute(Qt::WA_AcceptTouchEvents);
}

bool EngineWebView::decideNavigation(const QUrl& url, platform::NavigationAction::Type type,
                                     bool mainFrame) {
    using Type = platform::NavigationAction::Type;
    platform::NavigationAction action;
    action.url = url;
    action.rawUrl = url.toString(QUrl::FullyEncoded);
    action.type = type;
    action.mainFrame = mainFrame;

    if (m_htmlPending && mainFrame && url.scheme() == QLatin1String("data")) {
        // The document of loadHtml: the page is at its base address.
        m_htmlPending = false;
        action.url = m_htmlBase;
        action.rawUrl = m_htmlBase.toString(QUrl::FullyEncoded);
        action.type = Type::Other;
    }

    const bool recentClick = m_clickTime.isValid() && m_clickTime.elapsed() <= clickLifetimeMs;
    if (type == Type::LinkActivated) {
        // The engine reports `location = …` like a link: only the user's click makes it one.
        const QString clicked = m_clickedHref;
        if (takeClickOn(url)) {
            action.rawUrl = clicked;
            action.userActivated = true;
        } else {
            action.type = Type::Other;
        }
    } else if (type == Type::FormSubmitted && recentClick) {
        action.userActivated = true;
        m_clickTime.invalidate();
    }

    const bool allowed = !m_decider || m_decider(action);
    if (mainFrame) m_refusedUrl = allowed ? QUrl() : url;
    if (mainFrame && allowed && m_quietLoad && url != m_quietUrl) takeOverQuietLoad();
    if (mainFrame && allowed && type != Type::BackForward) m_lastRequested = action.url;
    // An address the engine cannot show would go to the desktop's handler: it never leaves
    // from here, whatever the decider said. It ends as an unsupported address.
    return allowed && engineShows(url);
}

bool EngineWebView::takeClickOn(const QUrl& url) {
    const bool recentClick = m_clickTime.isValid() && m_clickTime.elapsed() <= clickLifetimeMs;
    if (!recentClick || m_clickedHref.isEmpty() || QUrl(m_clickedHref) != url) return false;
    m_clickTime.invalidate();
    return true;
}

bool EngineWebView::takeBridgeLine(const QString& message) {
    const QString& token = m_engine.token();
    if (!message.startsWith(token)) return false;
    const QJsonDocument document = QJsonDocument::fromJson(message.mid(token.size()).toUtf8());
    const QJsonObject record = document.object();
    if (record.contains(QLatin1String("commit"))) {
        m_committed = true;
        m_scrollPosition = {};
        m_contentsSize = {};
        return true;
    }
    if (record.contains(QLatin1String("scroll"))) {
        const QJsonArray at = record.value(QLatin1String("scroll")).toArray();
        const QJsonArray size = record.value(QLatin1String("size")).toArray();
        m_contentsSize = QSizeF(size.at(0).toDouble(), size.at(1).toDouble());
        const QPointF position(at.at(0).toDouble(), at.at(1).toDouble());
        if (position == m_scrollPosition) return true;
        m_scrollPosition = position;
        Q_EMIT scrollPositionChanged(position);
        return true;
    }
    if (record.contains(QLatin1String("click"))) {
        m_clickedHref = record.value(QLatin1String("click")).toString();
        m_clickTime.start();
        return true;
    }
    const QString handler = record.value(QLatin1String("handler")).toString();
    if (!m_handlers.contains(handler)) return true;
    Q_EMIT scriptMessage(handler, record.value(QLatin1String("body")).toVariant());
    return true;
}

// A load that takes the place of a refused navigation at once (a bundle page that the shell
// loads for the refused address) gets no start from the engine, and the refused one no stop:
// the engine only reports the new load's end. The refusal ends here, and the new load is told
// as started once the engine has its answer, before the page's scripts run.
void EngineWebView::takeOverQuietLoad() {
    m_quietLoad = false;
    m_quietUrl.clear();
    m_takenOverStartUntold = true;
    QMetaObject::invokeMethod(this, &EngineWebView::tellTakenOverStart, Qt::QueuedConnection);
}

void EngineWebView::tellTakenOverStart() {
    if (!m_takenOverStartUntold) return;
    m_takenOverStartUntold = false;
    Q_EMIT loadFailed(loadError(phone::FrameLoadInterrupted));
    m_loading = true;
    m_progress = 0;
    if (m_view) acceptTouches(m_view->focusProxy());
    Q_EMIT loadStarted();
}

void EngineWebView::loadingChanged(const QWebEngineLoadingInfo& info) {
    if (m_stopPending)
        reportStop(); // the earlier load ends before anything of the next one is told
    if (m_takenOverStartUntold) {
        tellTakenOverStart();
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) return;
    }
    if (m_rendererGone) {
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
            return; // told already, as the renderer's end
        m_rendererGone = false;
    }

    // A refused navigation may still report a start (never told) and a stop (told as refused).
    // So does an address the engine cannot show (tel:, weixin://), whose start comes before
    // the decider is asked.
    if (m_quietLoad || (m_refusedUrl.isValid() && info.url() == m_refusedUrl) ||
        !engineShows(info.url())) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            m_committed = false;
            m_quietLoad = true;
            m_quietUrl = info.url();
            return;
        }
        const bool refused = m_refusedUrl.isValid() && info.url() == m_refusedUrl;
        m_quietLoad = false;
        m_quietUrl.clear();
        m_refusedUrl.clear();
        Q_EMIT loadFailed(loadError(refused ? phone::FrameLoadInterrupted : phone::UnsupportedUrl));
        return;
    }

    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        m_loading = true;
        m_committed = false;
        m_progress = 0;
        if (m_view) acceptTouches(m_view->focusProxy());
        Q_EMIT loadStarted();
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus: {
        // An error status with a body is a page like any other.
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) break;
        platform::LoadError error = loadErrorFromEngine(info.errorCode());
        error.afterCommit = m_committed && !info.isErrorPage();
        fail(error);
        return;
    }
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        m_loading = false;
        m_stopPending = true;
        m_stoppedByDownload = false;
        m_stoppedUrl = info.url();
        m_stopTimer.start();
        return;
    }
    m_loading = false;
    if (m_progress < 1) {
        m_progress = 1;
        Q_EMIT progressChanged(m_progress);
    }
    Q_EMIT loadFinished();
}

void EngineWebView::downloadRequested(QWebEngineDownloadRequest* download) {
    // Not accepted, the download is cancelled: the shell has its own downloads.
    if (download->page() != m_page.get() || !m_stopPending) return;
    m_stoppedByDownload = download->url() == m_stoppedUrl;
    reportStop();
}

void EngineWebView::reportStop() {
    m_stopPending = false;
    m_stopTimer.stop();
    platform::LoadError error =
        loadError(m_stoppedByDownload ? phone::FrameLoadInterrupted : phone::Cancelled);
    error.unsupportedContent = m_stoppedByDownload;
    Q_EMIT loadFailed(error);
}

void EngineWebView::rendererTerminated() {
    if (m_closing) return;
    if (m_stopPending) reportStop();
    // The page is gone: a failed load, so that the shell shows its fail page and can retry.
    m_quietLoad = false;
    m_quietUrl.clear();
    m_rendererGone = true;
    fail(rendererGone());
}

void EngineWebView::fail(const platform::LoadError& error) {
    m_loading = false;
    Q_EMIT loadFailed(error);
}

void EngineWebView::installScripts() {
    QWebEngineScriptCollection& scripts = m_page->scripts();
    scripts.clear();
    scripts.insert(engineScript(QStringLiteral("appshell-bridge"),
                                m_engine.bridgeScript(m_handlers),
                                QWebEngineScript::DocumentCreation, true));
    int index = 0;
    for (const platform::UserScript& script : std::as_const(m_userScripts)) {
        const auto point = script.time == platform::UserScript::Time::DocumentStart
                               ? QWebEngineScript::DocumentCreation
                               : QWebEngineScript::DocumentReady;
        scripts.insert(engineScript(QStringLiteral("appshell-script-%1").arg(index++),
                                    script.source, point, script.allFrames));
    }
    if (m_bottomInset > 0)
        scripts.insert(engineScript(QStringLiteral("appshell-bottom-inset"),
                                    bottomInsetScript(m_bottomInset),
                                    QWebEngineScript::DocumentReady, false));
}

} // namespace webengine
