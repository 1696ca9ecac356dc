#pragma once

#include "platform/WebView.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <memory>

class QWebEngineDownloadRequest;
class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace webengine {

class Engine;
class EnginePage;
class ReferrerInterceptor;

/// One web view in the browser engine: its page, the shell's scripts and bridge, the navigation
/// decider and the load events in the phone's terms.
///
/// Navigations that a script starts (`location = …`) reach the decider as `Other`; only a link
/// that the user really clicked is `LinkActivated`, with `rawUrl` as the page wrote it. A load
/// that the decider refuses never reports a start; it ends in `loadFailed` with code 102.
class EngineWebView : public platform::WebView {
    Q_OBJECT
public:
    /// The widget is a child of `parent`; the engine must outlive this view.
    /// The view takes the page the engine has prepared, if any.
    EngineWebView(Engine& engine, QWidget* parent);
    ~EngineWebView() override;

    /// A page for a view still to come, its renderer on its way.
    static std::unique_ptr<QWebEnginePage> preparePage(QWebEngineProfile* profile);

    QWidget* widget() override;

    void addUserScript(const platform::UserScript& script) override;
    void addMessageHandler(const QString& name) override;
    void
    setNavigationDecider(std::function<bool(const platform::NavigationAction&)> decider) override;
    void setMediaPlaybackRequiresUserAction(bool required) override;
    void setFullScreenDecider(std::function<bool(bool on)> decider) override;
    void setScriptPanelHandler(
        std::function<void(const platform::ScriptPanel&, platform::ScriptPanelAnswer)> handler)
        override;

    void load(const QUrl& url) override;
    void loadHtml(const QString& html, const QUrl& baseUrl) override;
    void loadWithReferrer(const QUrl& url, const QUrl& referrer) override;
    void reload() override;
    void stop() override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    void goBack() override;
    void goForward() override;
    void goBackToFirst() override;

    QUrl url() const override;
    QUrl requestedUrl() const override;
    QString title() const override;
    double estimatedProgress() const override { return m_progress; }
    bool isLoading() const override { return m_loading; }

    void runJavaScript(const QString& script,
                       std::function<void(const QVariant&)> done = {}) override;

    QPointF scrollPosition() const override;
    QSizeF contentsSize() const override;
    void setBottomInset(int points) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class EnginePage;

    /// Whether the last click of the user was on a link to `url`, a moment ago.
    bool takeClickOn(const QUrl& url);
    bool decideNavigation(const QUrl& url, platform::NavigationAction::Type type, bool mainFrame);
    /// True when the line was the bridge's own, which never reaches the log.
    bool takeBridgeLine(const QString& message);
    void loadingChanged(const QWebEngineLoadingInfo& info);
    void downloadRequested(QWebEngineDownloadRequest* download);
    void rendererTerminated();
    void reportStop();
    void takeOverQuietLoad();
    void tellTakenOverStart();
    void fail(const platform::LoadError& error);
    void installScripts();
    void acceptTouches(QWidget* widget);

    Engine& m_engine;
    // Declared before the page, which points at it, so that it outlives the page.
    std::unique_ptr<ReferrerInterceptor> m_referrers;
    std::unique_ptr<EnginePage> m_page;
    QPointer<QWebEngineView> m_view;
    bool m_closing = false;

    QStringList m_handlers;
    QList<platform::UserScript> m_userScripts;
    std::function<bool(const platform::NavigationAction&)> m_decider;
    std::function<void(const platform::ScriptPanel&, platform::ScriptPanelAnswer)> m_panelHandler;
    std::function<bool(bool)> m_fullScreenDecider;

    // The user's last real click, from the bridge's click listener.
    QString m_clickedHref;
    QElapsedTimer m_clickTime;

    // The main-frame address that the decider refused last; its load events are the refusal's.
    QUrl m_refusedUrl;
    // Inside a load that is never told as one: refused, or for an address of another app.
    bool m_quietLoad = false;
    // The address of that load.
    QUrl m_quietUrl;
    // A load that took the place of a quiet one has not been told as started yet.
    bool m_takenOverStartUntold = false;
    // The renderer died; what the engine reports of its load until the next one starts is old.
    bool m_rendererGone = false;
    // A stopped load is told a moment later, or as soon as the next load event comes: a
    // download that stopped it is known only then.
    bool m_stopPending = false;
    QTimer m_stopTimer;
    bool m_stoppedByDownload = false;
    QUrl m_stoppedUrl;
    // loadHtml's document arrives as a data: address; the decider sees the base address instead.
    bool m_htmlPending = false;
    QUrl m_htmlBase;

    bool m_loading = false;
    double m_progress = 0;
    QUrl m_lastRequested;
    // The load under way has its document: a failure now leaves the page on screen.
    bool m_committed = false;
    // Where the top document has scrolled and how big it is, as its bridge script tells.
    QPointF m_scrollPosition;
    QSizeF m_contentsSize;
    int m_bottomInset = 0;
};

} // namespace webengine
