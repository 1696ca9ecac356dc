/*
 * Keeps a stored ad-block list current in two requests: the first asks the provider service for
 * the version and address of the list, the second fetches the list if that version differs from
 * the stored one. Both answers arrive asynchronously, and the signals report only a stored list or
 * an unchanged version; failures emit nothing.
 */
#include "shell/AdBlockList.h"

#include "base/DataRequest.h"
#include "base/Http.h"
#include "base/Services.h"
#include "base/Strings.h"
#include "base/UserDefaults.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>

Q_LOGGING_CATEGORY(lcAdBlock, "appshell.adblock")

void AdBlockList::getADHost() {
    const auto address = services::address(
        QStringLiteral("provider"), QStringLiteral("/index.php?g=port&m=unionadvblock&a=fileget"));
    if (!address) {
        qCInfo(lcAdBlock) << "no provider service: the ad-block list stays as it is";
        return;
    }
    DataRequest().PostForUrl(
        address->toString(QUrl::FullyEncoded), {}, this,
        [this](const QVariant& reply) {
            const QVariantMap map = reply.toMap();
            // Accepts the code as text or as a number. A missing code, or a reply that is not a
            // map, reads as 0 and ends here.
            if (map.value(QStringLiteral("code")).toString().toInt() != 200 &&
                map.value(QStringLiteral("code")).toInt() != 200)
                return;
            const QVariantMap data = map.value(QStringLiteral("data")).toMap();
            const QString version = data.value(QStringLiteral("vno")).toString();
            const auto stored = UserDefaults::standard().string(QStringLiteral("vnoNum"));
            // Compares for equality, not order, so an older version number also brings a new
            // download. On the first run nothing is stored and the list is fetched.
            if (stored && *stored == version) {
                Q_EMIT upToDate();
                return;
            }
            const QUrl list(data.value(QStringLiteral("url")).toString());
            if (list.scheme() == QLatin1String("http") || list.scheme() == QLatin1String("https"))
                download(list, version);
        },
        [](const RequestError& error) {
            qCInfo(lcAdBlock) << "the list's version query failed:" << error.code;
        });
}

// The version is stored only once the list is on disk, so a failed fetch or write is tried
// again at the next launch.
void AdBlockList::download(const QUrl& address, const QString& version) {
    QNetworkReply* reply = http::manager().get(http::request(address));
    connect(reply, &QNetworkReply::finished, this, [this, reply, version] {
        // Scheduled first so that each return below still frees the reply.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) return;
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(reply->readAll());
        // Invalid UTF-8 rejects the whole text before writeString() runs, which leaves the earlier
        // list in place.
        if (decoder.hasError() ||
            !strings::writeString(text, QStringLiteral("/easylistchina+easylist.txt")))
            return;
        UserDefaults::standard().setObject(QStringLiteral("vnoNum"), version);
        Q_EMIT updated(version);
    });
}
