#include "services/social/SocialHttp.h"

#include "base/Http.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace social {

namespace {
Q_LOGGING_CATEGORY(logSocial, "appshell.social")
} // namespace

QString withQuery(const QString& path, const QList<QPair<QString, QString>>& fields) {
    QStringList pairs;
    for (const auto& [name, value] : fields)
        pairs.append(name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return path + QLatin1Char('?') + pairs.join(QLatin1Char('&'));
}

void getBytes(const std::optional<QUrl>& url, QObject* context,
              const std::function<void(std::optional<QByteArray>)>& done) {
    QPointer<QObject> receiver(context);
    if (!url) {
        // The service is not configured for this build: nothing goes out.
        QTimer::singleShot(0, QCoreApplication::instance(), [receiver, done] {
            if (receiver && done) done(std::nullopt);
        });
        return;
    }
    // The query carries tokens and secrets and the answer often a token: none of it goes to
    // the disk cache, which keeps both.
    QNetworkReply* reply = http::manager().get(http::uncachedRequest(*url));
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, receiver, done] {
        reply->deleteLater();
        const QByteArray body = reply->readAll();
        if (reply->error() != QNetworkReply::NoError)
            qCWarning(logSocial).noquote()
                << "request to" << reply->url().adjusted(QUrl::RemoveQuery).toString()
                << "failed with code" << int(reply->error());
        if (!receiver || !done) return;
        done(body.isEmpty() ? std::nullopt : std::optional<QByteArray>(body));
    });
}

} // namespace social
