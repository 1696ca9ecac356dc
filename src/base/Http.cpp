#include "base/Http.h"

#include "base/Folders.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkDiskCache>
#include <QThread>

namespace http {

namespace {

/// The default store, with its whole list readable.
class CookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::allCookies;
    using QNetworkCookieJar::QNetworkCookieJar;
};

} // namespace

QNetworkAccessManager& manager() {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    static QNetworkAccessManager* manager = [] {
        auto* nam = new QNetworkAccessManager(QCoreApplication::instance());
        // Qt can wind up a request still on its way only while the application is whole; as
        // a child of the application it would go after that, and leave the request's objects
        // on the network thread behind.
        qAddPostRoutine([] { delete manager; });
        if (!Folders::current().data().isEmpty()) {
            auto* cache = new QNetworkDiskCache(nam);
            cache->setCacheDirectory(Folders::current().caches() + QStringLiteral("/http"));
            nam->setCache(cache);
        }
        nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        nam->setCookieJar(new CookieJar(nam));
        return nam;
    }();
    return *manager;
}

QList<QNetworkCookie> allCookies() {
    // Someone may have set a store of their own; it keeps its list to itself.
    if (auto* jar = dynamic_cast<CookieJar*>(manager().cookieJar())) return jar->allCookies();
    return {};
}

QNetworkRequest request(const QUrl& url) {
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutSeconds * 1000);
    return request;
}

QNetworkRequest uncachedRequest(const QUrl& url) {
    QNetworkRequest uncached = request(url);
    uncached.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    uncached.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                          QNetworkRequest::AlwaysNetwork);
    return uncached;
}

} // namespace http
