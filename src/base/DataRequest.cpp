/*
 * Posts form fields and sorts the outcome into success or failure. PostForUrl() checks the
 * network, then the address, and sends; its finished handler then tests transport error, status,
 * content type and JSON, in that order, and the first test that fails decides the error. Failures
 * found before sending are queued on the event loop, so callers are not called back before
 * PostForUrl() returns.
 */
#include "base/DataRequest.h"

#include "base/Http.h"
#include "platform/Platform.h"
#include "platform/Reachability.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <memory>
#include <utility>

namespace {

QString fieldText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        // toString() would give "true" or "false".
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
        // 17 significant digits let a double be read back exactly; 0.1 is sent as
        // "0.10000000000000001".
        return QString::number(value.toDouble(), 'g', 17);
    default:
        return value.toString();
    }
}

// Follows the reply's redirects and tells them before the answer.
DataRequest::Success withRoute(QNetworkReply* reply, const QUrl& address,
                               std::function<void(const QList<QUrl>&)> told,
                               DataRequest::Success success) {
    // Shared because the redirect handler appends to the list while the returned block reads it
    // later.
    auto route = std::make_shared<QList<QUrl>>(QList<QUrl>{address});
    QObject::connect(reply, &QNetworkReply::redirected, reply,
                     [route](const QUrl& next) { route->append(next); });
    return [route, told = std::move(told), success = std::move(success)](const QVariant& reply) {
        told(*route);
        if (success) success(reply);
    };
}

} // namespace

std::optional<QVariant> DataRequest::parseReply(const QByteArray& body) {
    QJsonParseError error{};
    // Wrapping lets a bare value ("3", "\"ok\"") parse as well as an object or a list.
    const QJsonDocument document = QJsonDocument::fromJson('[' + body + ']', &error);
    // An empty body wraps to "[]" and "1,2" to a list of two; the size test rejects both.
    if (error.error != QJsonParseError::NoError || !document.isArray() ||
        document.array().size() != 1)
        return std::nullopt;
    return document.array().at(0).toVariant();
}

bool DataRequest::isExistenceNetwork() {
    const auto* reachability = platform::Platform::current().reachability;
    // Without a reachability object the answer is no, and PostForUrl() then sends nothing.
    return reachability && reachability->isReachable();
}

QByteArray DataRequest::formBody(const QVariantMap& fields) {
    QByteArray body;
    // The map iterates in key order, so the body is sorted by name: b=true and a="x y" give
    // "a=x%20y&b=1".
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(it.key()) + '=' +
                QUrl::toPercentEncoding(fieldText(it.value()));
    }
    return body;
}

bool DataRequest::isAcceptedContentType(const QByteArray& contentType) {
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    return type == "application/json" || type == "text/json" || type == "text/plain" ||
           type == "text/html";
}

void DataRequest::PostForUrl(const QString& url, const QVariantMap& fields, QObject* context,
                             Success success, const Failure& failure) const {
    // Becomes null when the context is destroyed, which silences both blocks. A null context
    // silences them from the start.
    QPointer<QObject> receiver(context);
    auto fail = [receiver, failure](const RequestError& error) {
        if (receiver && failure) failure(error);
    };
    // Strict parsing leaves a malformed address invalid instead of repairing it, so it ends in the
    // "unsupported URL" failure below.
    const QUrl address(url, QUrl::StrictMode);
    if (!isExistenceNetwork()) {
        QTimer::singleShot(0, QCoreApplication::instance(), [fail] {
            fail({QStringLiteral("NetWorkWrong"), -1, QStringLiteral("网络已断开"), 0});
        });
        return;
    }
    if (!address.isValid() ||
        (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https"))) {
        QTimer::singleShot(0, QCoreApplication::instance(), [fail] {
            fail({QStringLiteral("NSURLErrorDomain"), -1002, QStringLiteral("unsupported URL"), 0});
        });
        return;
    }

    QNetworkRequest request = http::request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    if (!userAgent.isEmpty()) request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    QNetworkReply* reply = http::manager().post(request, formBody(fields));
    Success answer = std::move(success);
    // The wrapper is non-empty even when `success` is empty, so the route is still told. Failures
    // do not report it.
    if (routeTaken) answer = withRoute(reply, address, routeTaken, std::move(answer));
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, receiver, success = answer, fail] {
            // Deferred because the reply is still emitting this signal.
            reply->deleteLater();
            // Reads as 0 when no HTTP reply came. A 404 sets error() too, but passes the next test
            // and is reported below with its status.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // A good status with an error means the body broke off (time-out, hang-up): what
            // arrived may still parse as JSON, but it is not the reply.
            if (reply->error() != QNetworkReply::NoError &&
                (status == 0 || (status >= 200 && status <= 299))) {
                fail({QStringLiteral("NSURLErrorDomain"), int(reply->error()),
                      QStringLiteral("the request failed"), 0});
                return;
            }
            const QByteArray body = reply->readAll();
            if (status < 200 || status > 299) {
                fail({QStringLiteral("HTTPStatusDomain"), status,
                      QStringLiteral("the server answered %1").arg(status), status});
                return;
            }
            const QByteArray type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
            // A reply with neither type nor body passes, so an empty answer can succeed; a body
            // without a type is refused.
            if (!(type.isEmpty() && body.isEmpty()) && !isAcceptedContentType(type)) {
                fail({QStringLiteral("ResponseSerializationDomain"), -1016,
                      QStringLiteral("unacceptable content type"), status});
                return;
            }
            // Two spaces are already too long for this and fail in parseReply() as not JSON.
            if (body.trimmed().isEmpty() && body.size() <= 1) {
                if (receiver && success) success(QVariant());
                return;
            }
            const auto parsed = parseReply(body);
            if (!parsed) {
                fail({QStringLiteral("ResponseSerializationDomain"), 3840,
                      QStringLiteral("the reply is not JSON"), status});
                return;
            }
            if (receiver && success) success(*parsed);
        });
}
