#include "backends/webengine/Engine.h"

#include "base/Http.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QWebEngineCookieStore>
#include <QWebEngineUrlScheme>

#include "backends/webengine/EngineWebView.h"
#include "backends/webengine/LocalResources.h"
#include "base/Folders.h"
#include "platform/Reachability.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace webengine {

void Engine::registerSchemes() {
    QWebEngineUrlScheme scheme(QByteArrayLiteral("myapp"));
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled |
                    QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(scheme);

    // Bundle files that stand in for network files: secure, so https pages load them without
    // mixed-content blocking; host syntax, so relative addresses inside them resolve.
    QWebEngineUrlScheme local{QByteArray(local_resources::kScheme)};
    local.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    local.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled |
                   QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(local);
}

/// Blocks every request to the network while the device is offline, loopback included: the
/// simulated phone has no network at all then. While replacement is on, it sends the listed
/// addresses to the bundle instead.
class OfflineInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    explicit OfflineInterceptor(platform::Reachability* reachability)
        : m_reachability(reachability) {}

    /// One switch for the whole process: every web view shares this interceptor.
    bool replacing = false;
    QList<platform::ResourceReplacement> table;

    // The engine calls this on the main thread, where the reachability lives.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        // A form that posts goes to the network with its body; only reads are replaced.
        if (replacing && !table.isEmpty() && info.requestMethod() == "GET") {
            if (const auto local = local_resources::replacementFor(info.requestUrl(), table)) {
                info.redirect(*local);
                return;
            }
        }
        if (!m_reachability || m_reachability->isReachable()) return;
        const QString scheme = info.requestUrl().scheme();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
            scheme == QLatin1String("ws") || scheme == QLatin1String("wss"))
            info.block(true);
    }

private:
    QPointer<platform::Reachability> m_reachability;
};

namespace {

QString randomToken() {
    QString token;
    auto* random = QRandomGenerator::system();
    for (int i = 0; i < 4; ++i)
        token += QStringLiteral("%1").arg(random->generate(), 8, 16, QLatin1Char('0'));
    return token;
}

QString readScript(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The web engine's script %s is missing from the build", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

} // namespace

Engine::Engine(platform::Reachability* reachability)
    : m_interceptor(std::make_unique<OfflineInterceptor>(reachability))
    , m_token(randomToken())
    , m_bridgeSource(readScript(QStringLiteral(":/webengine/bridge.js"))) {
    const Folders& folders = Folders::current();
    if (folders.data().isEmpty()) {
        m_profile = std::make_unique<QWebEngineProfile>(); // off the record
    } else {
        // One named profile is the pool that every web view of the app shares.
        m_profile = std::make_unique<QWebEngineProfile>(QStringLiteral("pool"));
        m_profile->setPersistentStoragePath(folders.library() + QStringLiteral("/Cookies"));
        m_profile->setCachePath(folders.caches() + QStringLiteral("/Web"));
        m_profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        // Cookies that would end with the session outlive the app, as they do on the phone.
        m_profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    }
    m_profile->setUrlRequestInterceptor(m_interceptor.get());
    m_localResources = std::make_unique<local_resources::SchemeHandler>();
    m_profile->installUrlSchemeHandler(QByteArray(local_resources::kScheme),
                                       m_localResources.get());
    QWebEngineSettings* settings = m_profile->settings();
    // Failures go to the shell, which shows its own page for them.
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // A phone shows no standing scroll bars beside its pages.
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    // tel:, weixin:// and the like reach the navigation decider instead of failing quietly.
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    m_defaultUserAgent = m_profile->httpUserAgent();
    keepCookies();
}

// Every cookie a page sets lives 360 days, session cookies too, so users stay signed in; and
// the app's own HTTP client sends the same cookies as its pages. A cookie the site deletes
// is gone from both and does not come back.
void Engine::keepCookies() {
    QWebEngineCookieStore* store = m_profile->cookieStore();
    QNetworkCookieJar* jar = QCoreApplication::instance() && !Folders::current().data().isEmpty()
                                 ? http::manager().cookieJar()
                                 : nullptr;
    QObject::connect(
        store, &QWebEngineCookieStore::cookieAdded, store,
        [store, jar](const QNetworkCookie& cookie) {
            const QDateTime keep = QDateTime::currentDateTimeUtc().addSecs(kCookieLifetimeSeconds);
            if (cookie.isSessionCookie() || cookie.expirationDate() < keep.addDays(-1)) {
                QNetworkCookie lasting = cookie;
                lasting.setExpirationDate(keep);
                store->setCookie(lasting);
            }
            if (jar) jar->insertCookie(cookie);
        });
    QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, store,
                     [jar](const QNetworkCookie& cookie) {
                         if (jar) jar->deleteCookie(cookie);
                     });
    store->loadAllCookies();
}

Engine::~Engine() = default;

std::unique_ptr<platform::WebView> Engine::createWebView(QWidget* parent) {
    return std::make_unique<EngineWebView>(*this, parent);
}

std::unique_ptr<QWebEnginePage> Engine::takePreparedPage() {
    return std::move(m_preparedPage);
}

void Engine::prepareNextPage() {
    if (!m_preparedPage) m_preparedPage = EngineWebView::preparePage(m_profile.get());
}

void Engine::setUserAgent(const QString& userAgent) {
    m_profile->setHttpUserAgent(userAgent);
}

void Engine::setReplacementTable(const QList<platform::ResourceReplacement>& table) {
    m_interceptor->table = table;
}

void Engine::setResourceReplacement(bool on) {
    m_interceptor->replacing = on;
}

bool Engine::resourceReplacement() const {
    return m_interceptor->replacing;
}

QString Engine::bridgeScript(const QStringList& handlers) const {
    // The file is one function expression; its arguments go in as JSON, never as pasted text.
    const QJsonArray arguments{m_token, QJsonArray::fromStringList(handlers)};
    return m_bridgeSource.trimmed() + QStringLiteral(".apply(null, ") +
           QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact)) +
           QStringLiteral(");");
}

} // namespace webengine
