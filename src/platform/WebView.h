#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>

class QWidget;

namespace platform {

/// A script that runs in every page of a web view.
struct UserScript {
    enum class Time { DocumentStart, DocumentEnd };
    QString source;
    Time time = Time::DocumentStart;
    bool allFrames = true;
};

/// A navigation the page or the user asks for, before it happens.
struct NavigationAction {
    enum class Type { LinkActivated, FormSubmitted, BackForward, Reload, Typed, Redirect, Other };
    QUrl url;
    /// The address as the page wrote it: QUrl rewrites some custom-scheme addresses.
    QString rawUrl;
    Type type = Type::Other;
    bool mainFrame = true;
    /// A real click of the user (the shell's own click listener saw it), not a script.
    bool userActivated = false;
};

/// Why a load failed, in the phone's error codes: -1009 offline, -1005 connection lost,
/// -1001 time-out, -1003 unknown host, -1004 refused, -999 superseded or stopped (ends
/// quietly), 102 refused by the policy or turned into a download.
struct LoadError {
    int code = 0;
    QString description;
    /// The page was there but is something the web view cannot show (a download).
    bool unsupportedContent = false;
    /// The page had arrived and is still shown (a connection cut in the middle of it); else
    /// the load failed before anything of the new page was there.
    bool afterCommit = false;
};

/// A page's alert, confirm or prompt, waiting for its one answer.
struct ScriptPanel {
    enum class Kind { Alert, Confirm, Prompt };
    Kind kind = Kind::Alert;
    QString text;
    /// The prompt's default text.
    QString defaultText;
};

/// Answers a script panel: `accepted` is the confirming button, `text` the prompt's field. The
/// first call counts; later calls, and calls after the page has gone, do nothing.
using ScriptPanelAnswer = std::function<void(bool accepted, const QString& text)>;

/// One web view: a page in the browser engine, its scripts, its bridge messages and its
/// load events. Created by `WebEngine`; lives on the main thread.
class WebView : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// The widget to put in a screen.
    virtual QWidget* widget() = 0;

    /// Scripts and message handlers take effect from the next page on.
    virtual void addUserScript(const UserScript& script) = 0;
    /// Pages reach `name` as window.webkit.messageHandlers[name].postMessage(body), in every
    /// frame; messages arrive as `scriptMessage`.
    virtual void addMessageHandler(const QString& name) = 0;
    /// Decides every navigation before it starts; without one, everything is allowed.
    virtual void setNavigationDecider(std::function<bool(const NavigationAction&)> decider) = 0;
    virtual void setMediaPlaybackRequiresUserAction(bool required) = 0;
    /// Shows the page's alert, confirm and prompt panels; the page's script waits for the
    /// answer. Without a handler a panel answers at once: no, and no text. Overrides keep the
    /// handler, so it comes by value even though this default drops it.
    virtual void setScriptPanelHandler(
        // NOLINTNEXTLINE(performance-unnecessary-value-param)
        std::function<void(const ScriptPanel& panel, ScriptPanelAnswer answer)> handler) {
        Q_UNUSED(handler)
    }

    /// Decides a page's asking to show one of its elements, such as a video, over the whole
    /// screen (`on`) and to leave that again; true lets it. Without a decider pages have no
    /// full screen. Overrides keep the decider, so it comes by value.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    virtual void setFullScreenDecider(std::function<bool(bool on)> decider) { Q_UNUSED(decider) }

    virtual void load(const QUrl& url) = 0;
    virtual void loadHtml(const QString& html, const QUrl& baseUrl) = 0;
    /// Loads `url` as a page that `referrer` sent the user to.
    virtual void loadWithReferrer(const QUrl& url, const QUrl& referrer) {
        Q_UNUSED(referrer)
        load(url);
    }
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    /// Returns to the first entry of the back list.
    virtual void goBackToFirst() = 0;

    virtual QUrl url() const = 0;
    /// The address of the load under way, or of the last one asked for.
    virtual QUrl requestedUrl() const = 0;
    virtual QString title() const = 0;
    /// Load progress from 0 to 1.
    virtual double estimatedProgress() const = 0;
    virtual bool isLoading() const = 0;

    /// Runs a whole script in the top frame; `done` gets its value (invalid on an error).
    virtual void runJavaScript(const QString& script,
                               std::function<void(const QVariant&)> done = {}) = 0;

    virtual QPointF scrollPosition() const = 0;
    virtual QSizeF contentsSize() const = 0;
    /// Room below the end of every page from now on (points), so that its last line can
    /// scroll clear of a translucent bar over the view's bottom.
    virtual void setBottomInset(int points) { Q_UNUSED(points) }

Q_SIGNALS:
    void scriptMessage(const QString& handler, const QVariant& body);
    void loadStarted();
    void progressChanged(double progress);
    void urlChanged(const QUrl& url);
    void titleChanged(const QString& title);
    void loadFinished();
    void loadFailed(const platform::LoadError& error);
    void scrollPositionChanged(const QPointF& position);
    /// window.open or a link with a target: the address a new window would show;
    /// `userActivated` when the user's real click on a link asked for it.
    void newWindowRequested(const QUrl& url, bool userActivated);
};

/// One row of the bundle's replacement table: requests whose address after the host is like
/// `pattern` ("*" any run, "?" one character, case-sensitive) are served from `file`, a name
/// under LocalResource/.
struct ResourceReplacement {
    QString pattern;
    QString file;
};

/// The browser engine: one shared profile (cookies, cache, user agent) for every web view.
class WebEngine {
public:
    virtual ~WebEngine() = default;

    virtual std::unique_ptr<WebView> createWebView(QWidget* parent) = 0;
    /// The engine's own user agent, before the app changes it.
    virtual QString defaultUserAgent() const = 0;
    /// The user agent of every web view's requests, from the next request on.
    virtual void setUserAgent(const QString& userAgent) = 0;

    /// The table that interception follows, first matching row first. An engine that cannot
    /// intercept keeps every request on the network.
    virtual void setReplacementTable(const QList<ResourceReplacement>& table) { Q_UNUSED(table) }
    /// Turns interception on or off for every web view of the process at once.
    virtual void setResourceReplacement(bool on) { Q_UNUSED(on) }
    virtual bool resourceReplacement() const { return false; }
};

} // namespace platform
