#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QUrl>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace testing_support {

/// One request as the server read it.
struct HttpRequest {
    QByteArray method;
    QByteArray target;                    ///< path with query, as sent
    QByteArray path;                      ///< target without the query
    QMap<QByteArray, QByteArray> headers; ///< names in lower case
    QByteArray body;
};

/// What a route answers.
struct HttpResponse {
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; ///< extra headers, e.g. Set-Cookie
    bool neverAnswer = false; ///< keep the connection open and never reply (time-out tests)
    /// Promise more than the body, send the body, and drop the connection a moment later, as
    /// a server that goes down in the middle of a page.
    bool cutShort = false;

    /// The bytes as a file; with `honourRange`, "Range: bytes=a-b" (or "a-") gives 206 with
    /// Content-Range, and a range past the end gives 416.
    static HttpResponse file(const QByteArray& bytes, const QByteArray& contentType,
                             const HttpRequest& request, bool honourRange = true);
};

/// A small HTTP/1.1 server on 127.0.0.1 for tests, on a random port, in the test's own event
/// loop: keep-alive and Content-Length bodies, no chunked uploads, no threads.
class LoopbackServer : public QObject {
public:
    /// Listens at once.
    explicit LoopbackServer(QObject* parent = nullptr);
    ~LoopbackServer() override;

    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    /// Exact path match, without the query; unknown paths answer 404.
    void route(const QByteArray& path, Handler handler);

    /// http://127.0.0.1:PORT/...
    QUrl url(const QString& pathAndQuery = QStringLiteral("/")) const;
    quint16 port() const;

    /// Every request received, in order.
    QList<HttpRequest> requests() const;
    int requestCount(const QByteArray& path) const;

    /// Stops listening and drops open connections: the server is "down".
    void close();
    /// Listens again on the same port: the server is back up. False when the port is taken.
    bool listenAgain();

private:
    /// What one connection has sent but not yet been answered for.
    struct Connection {
        QByteArray buffer;
        bool stalled = false; ///< a neverAnswer reply holds it open; nothing more is read
    };

    void accept();
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const HttpRequest& request, bool keepAlive);

    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
    QMap<QByteArray, Handler> m_routes;
    QList<HttpRequest> m_requests;
    QMap<QTcpSocket*, Connection> m_connections;
};

} // namespace testing_support
