#include "base/Http.h"

#include "base/Folders.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QThread>

namespace http {

QNetworkAccessManager& manager() {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    static QNetworkAccessManager* manager = [] {
        auto* nam = new QNetworkAccessManager(QCoreApplication::instance());
        if (!Folders::current().data().isEmpty()) {
            auto* cache = new QNetworkDiskCache(nam);
            cache->setCacheDirectory(Folders::current().caches() + QStringLiteral("/http"));
            nam->setCache(cache);
        }
        nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        return nam;
    }();
    return *manager;
}

QNetworkRequest request(const QUrl& url) {
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutSeconds * 1000);
    return request;
}

} // namespace http
