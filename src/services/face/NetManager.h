#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkReply;

/// Why a face cloud request failed before or beside the reply.
struct NetError {
    enum class Kind {
        /// The service is not configured, or the address is not one.
        NoService,
        /// The body could not be built; nothing was sent.
        Serialisation,
        /// No reply: no network, refused, timed out.
        Transport,
        /// A reply with a status outside 2xx.
        Status,
        /// A reply of a content type the client does not take.
        ContentType,
    };
    Kind kind = Kind::Transport;
    /// The HTTP status, when a reply came.
    int status = 0;
};

/// What a request hands back: the error, if any, and whatever body came with the reply (also
/// with an error). Called once, on the main thread.
using NetCompletion =
    std::function<void(const std::optional<NetError>& error, const QByteArray& body)>;

/// Request parameters in the order given; values are texts.
using NetParameters = QList<QPair<QString, QString>>;

/// The small HTTP layer under the face cloud client: POSTs a form or a JSON object, GETs with
/// a query, and hands back the raw reply. Every request times out after 20 seconds.
class NetManager {
public:
    static NetManager& sharedInstance();

    static constexpr int kTimeoutSeconds = 20;

    /// POSTs `parameters` to `address`: form-encoded when the address ends with
    /// "oauth/2.0/token", else as a JSON object of texts. Null when nothing was sent.
    QPointer<QNetworkReply> postDataWithPath(const QUrl& address, const NetParameters& parameters,
                                             NetCompletion completion);
    /// The same, with a JSON body of any values; a body that cannot be JSON is not sent.
    QPointer<QNetworkReply> postJsonWithPath(const QUrl& address, const QVariantMap& body,
                                             NetCompletion completion);
    /// GETs `address` with the parameters as a percent-encoded query. Null, and no call of
    /// `completion`, for an empty address.
    QPointer<QNetworkReply> getDataWithPath(const QUrl& address, const NetParameters& parameters,
                                            NetCompletion completion);

    /// "NoInternet", "2G/3G", "Wifi", or "未知错误" when the state is not known.
    static QString networkStatusMode();
    static bool isReachableNet();
    static bool isReachableViaWWAN();
    static bool isReachableViaWiFi();

    /// key=value pairs joined by "&", each side percent-encoded ("+" as %2B).
    static QByteArray encodeQuery(const NetParameters& parameters);
    /// Whether a reply of this Content-Type is taken.
    static bool acceptsContentType(const QByteArray& contentType);

private:
    QPointer<QNetworkReply> send(QNetworkReply* reply, NetCompletion completion);
};

/// Hands `completion` the error through the event loop, as a reply would come.
void failLater(NetError error, NetCompletion completion);
