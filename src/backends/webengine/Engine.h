#pragma once

#include "platform/WebView.h"

#include <QStringList>
#include <memory>

class QWebEnginePage;
class QWebEngineProfile;

namespace platform {
class Reachability;
}

namespace local_resources {
class SchemeHandler;
}

namespace webengine {

class OfflineInterceptor;

/// The browser engine of the app: one persistent profile that every web view shares, so that
/// all pages see the same cookies, storage, cache and user agent.
class Engine : public platform::WebEngine {
public:
    /// Keeps cookies and site storage in Library/Cookies and the HTTP cache in Library/Caches of
    /// the current folders (with no data folder set, nothing is written). Cleaning the caches
    /// empties the HTTP cache by removing its files: the profile's own clearing starts the
    /// engine's network afresh, and the pages already open never reach the network again. While
    /// `reachability` says NotReachable, no page or request reaches the network. Make it after the
    /// application object, and keep it until every web view it made is gone.
    explicit Engine(platform::Reachability* reachability);
    ~Engine() override;

    /// Makes the app's own scheme "myapp" and the bundle's "appres" known to the engine. Before any
    /// engine object exists, that is before the application object.
    static void registerSchemes();

    std::unique_ptr<platform::WebView> createWebView(QWidget* parent) override;
    /// Makes the page that the next web view takes and starts its renderer, so that the process
    /// comes up while the app builds its first screen instead of after its first load asks.
    void prepareNextPage();
    /// That page, once; nothing when none was prepared.
    std::unique_ptr<QWebEnginePage> takePreparedPage();
    QString defaultUserAgent() const override { return m_defaultUserAgent; }
    void setUserAgent(const QString& userAgent) override;
    void setReplacementTable(const QList<platform::ResourceReplacement>& table) override;
    void setResourceReplacement(bool on) override;
    bool resourceReplacement() const override;

    QWebEngineProfile* profile() const { return m_profile.get(); }
    /// The random text that marks the bridge's console lines; known to no page.
    const QString& token() const { return m_token; }
    /// The script that gives a frame these message handlers and the shell's click listener.
    QString bridgeScript(const QStringList& handlers) const;

    /// How long a page's cookie lives: 360 days from when it was set.
    static constexpr qint64 kCookieLifetimeSeconds = 31104000;

private:
    void keepCookies();

    // Declared before the profile, which points at it, so that it outlives the profile.
    std::unique_ptr<OfflineInterceptor> m_interceptor;
    std::unique_ptr<local_resources::SchemeHandler> m_localResources;
    std::unique_ptr<QWebEngineProfile> m_profile;
    // After the profile, so that it goes first.
    std::unique_ptr<QWebEnginePage> m_preparedPage;
    QString m_defaultUserAgent;
    QString m_token;
    QString m_bridgeSource;
};

} // namespace webengine
