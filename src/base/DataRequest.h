#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <optional>

/// Why a form post failed.
struct RequestError {
    QString domain;
    int code = 0;
    QString description;
    /// The HTTP status when a reply came; 0 otherwise.
    int httpStatus = 0;
};

/// Posts form fields to an HTTP service and hands back the reply parsed as JSON. Exactly one
/// of the two blocks runs, once, on the main thread, and only while `context` lives.
class DataRequest {
public:
    using Success = std::function<void(const QVariant& reply)>;
    using Failure = std::function<void(const RequestError& error)>;

    /// Sent as "User-Agent" when not empty.
    QString userAgent;
    /// When set, told just before `success` of the addresses the reply came through: the
    /// request's own, then each redirect's.
    std::function<void(const QList<QUrl>& route)> routeTaken;

    /// Without a network nothing is sent and `failure` gets "NetWorkWrong", -1, "网络已断开".
    /// An empty body (or one space) succeeds with an invalid reply.
    void PostForUrl(const QString& url, const QVariantMap& fields, QObject* context,
                    Success success, const Failure& failure) const;

    /// Whether the device reaches a network now.
    static bool isExistenceNetwork();

    /// The form body: every name and value percent-encoded by itself.
    static QByteArray formBody(const QVariantMap& fields);
    /// A reply body as JSON: an object, a list or a bare value ("3", "\"ok\""); nothing when
    /// the body is not exactly one JSON value.
    static std::optional<QVariant> parseReply(const QByteArray& body);
    /// Whether a reply's content type is one this helper parses ("; charset" ignored).
    static bool isAcceptedContentType(const QByteArray& contentType);
};
