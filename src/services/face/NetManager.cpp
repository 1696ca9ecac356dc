#include "services/face/NetManager.h"

#include "base/Http.h"
#include "platform/Platform.h"
#include "platform/Reachability.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

Q_LOGGING_CATEGORY(faceNetLog, "appshell.services.face")

namespace {

QNetworkRequest requestFor(const QUrl& address) {
    // Face replies are answers to one picture; none is kept.
    QNetworkRequest request = http::uncachedRequest(address);
    request.setTransferTimeout(NetManager::kTimeoutSeconds * 1000);
    return request;
}

} // namespace

void failLater(NetError error, NetCompletion completion) {
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [error, completion = std::move(completion)] {
                           if (completion) completion(error, QByteArray());
                       });
}

NetManager& NetManager::sharedInstance() {
    static NetManager manager;
    return manager;
}

QByteArray NetManager::encodeQuery(const NetParameters& parameters) {
    QByteArrayList pairs;
    for (const auto& [key, value] : parameters)
        pairs.append(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
    return pairs.join('&');
}

bool NetManager::acceptsContentType(const QByteArray& contentType) {
    static const QByteArrayList accepted = {
        "text/json", "text/javascript",       "application/json", "text/plain",
        "text/html", "application/xhtml+xml", "application/xml"};
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    return accepted.contains(type);
}

QPointer<QNetworkReply> NetManager::postDataWithPath(const QUrl& address,
                                                     const NetParameters& parameters,
                                                     NetCompletion completion) {
    if (!address.isValid() || address.isEmpty()) {
        failLater({NetError::Kind::NoService, 0}, std::move(completion));
        return nullptr;
    }
    if (address.toString(QUrl::RemoveQuery).endsWith(QLatin1String("oauth/2.0/token"))) {
        QNetworkRequest request = requestFor(address);
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        return send(http::manager().post(request, encodeQuery(parameters)), std::move(completion));
    }
    QVariantMap body;
    for (const auto& [key, value] : parameters)
        body.insert(key, value);
    return postJsonWithPath(address, body, std::move(completion));
}

QPointer<QNetworkReply> NetManager::postJsonWithPath(const QUrl& address, const QVariantMap& body,
                                                     NetCompletion completion) {
    if (!address.isValid() || address.isEmpty()) {
        failLater({NetError::Kind::NoService, 0}, std::move(completion));
        return nullptr;
    }
    QJsonObject object;
    for (auto it = body.begin(); it != body.end(); ++it) {
        const QJsonValue value = QJsonValue::fromVariant(it.value());
        // A value JSON cannot hold: the request is not sent at all.
        if (value.isUndefined() || (value.isNull() && !it.value().isNull())) {
            qCWarning(faceNetLog) << "request body cannot be JSON, key" << it.key();
            failLater({NetError::Kind::Serialisation, 0}, std::move(completion));
            return nullptr;
        }
        object.insert(it.key(), value);
    }
    QNetworkRequest request = requestFor(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    return send(http::manager().post(request, QJsonDocument(object).toJson(QJsonDocument::Compact)),
                std::move(completion));
}

QPointer<QNetworkReply> NetManager::getDataWithPath(const QUrl& address,
                                                    const NetParameters& parameters,
                                                    NetCompletion completion) {
    if (address.isEmpty()) return nullptr;
    QUrl target = address;
    if (!parameters.isEmpty())
        target.setQuery(QString::fromLatin1(encodeQuery(parameters)), QUrl::StrictMode);
    return send(http::manager().get(requestFor(target)), std::move(completion));
}

QPointer<QNetworkReply> NetManager::send(QNetworkReply* reply, NetCompletion completion) {
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, completion = std::move(completion)] {
            reply->deleteLater();
            const QByteArray body = reply->readAll();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            std::optional<NetError> error;
            if (status == 0 || (reply->error() != QNetworkReply::NoError &&
                                reply->error() < QNetworkReply::ContentAccessDenied &&
                                reply->error() >= QNetworkReply::ConnectionRefusedError))
                error = NetError{NetError::Kind::Transport, status};
            else if (status < 200 || status > 299)
                error = NetError{NetError::Kind::Status, status};
            else if (!acceptsContentType(
                         reply->header(QNetworkRequest::ContentTypeHeader).toByteArray()))
                error = NetError{NetError::Kind::ContentType, status};
            // The address carries the token: only the outcome is logged.
            if (error)
                qCInfo(faceNetLog)
                    << "face request failed, status" << status << "error" << int(reply->error());
            if (completion) completion(error, body);
        });
    return reply;
}

QString NetManager::networkStatusMode() {
    const platform::Reachability* reachability = platform::Platform::current().reachability;
    if (!reachability) return QStringLiteral("未知错误");
    switch (reachability->status()) {
    case platform::NetworkStatus::NotReachable:
        return QStringLiteral("NoInternet");
    case platform::NetworkStatus::ViaWWAN:
        return QStringLiteral("2G/3G");
    case platform::NetworkStatus::ViaWiFi:
        return QStringLiteral("Wifi");
    }
    return QStringLiteral("未知错误");
}

bool NetManager::isReachableNet() {
    return isReachableViaWWAN() || isReachableViaWiFi();
}

bool NetManager::isReachableViaWWAN() {
    const auto* reachability = platform::Platform::current().reachability;
    return reachability && reachability->status() == platform::NetworkStatus::ViaWWAN;
}

bool NetManager::isReachableViaWiFi() {
    const auto* reachability = platform::Platform::current().reachability;
    return reachability && reachability->status() == platform::NetworkStatus::ViaWiFi;
}
