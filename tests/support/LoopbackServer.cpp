/*
 * Serves HTTP to tests from the event loop of the thread it lives in. A new socket gets an entry
 * in m_connections, where bytes gather until a whole request is there; the request is then
 * recorded, matched to a handler by its path and answered. Handlers run inside the read callback,
 * so a test that blocks without running the event loop gets no reply. An entry goes when its
 * socket disconnects or the server closes, so code that may have caused either must look the entry
 * up again.
 */
#include "support/LoopbackServer.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace testing_support {
namespace {

// Large enough for any test's headers; a client that sends more is broken.
constexpr qsizetype kMaxHead = 64 * 1024;

// The words only fill the status line. A status not listed keeps its number, so 418 goes out as
// "418 Status".
QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Parses the head (request line and headers, without the blank line); false when malformed.
bool parseHead(const QByteArray& head, HttpRequest& request, QByteArray& version) {
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    if (start.size() != 3 || start[0].isEmpty() || !start[1].startsWith('/') ||
        !start[2].startsWith("HTTP/1."))
        return false;
    request.method = start[0];
    request.target = start[1];
    // "/a?x=1" gives the path "/a", the key for routes, while the target keeps the query.
    const qsizetype query = request.target.indexOf('?');
    request.path = query < 0 ? request.target : request.target.left(query);
    version = start[2];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty()) continue;
        // Only the first colon divides, so "Host: localhost:80" keeps its port. A line without a
        // name before the colon makes the whole head malformed.
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) return false;
        // Lower-case names let later lookups ignore the client's spelling. A repeated header keeps
        // its last value.
        request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    return true;
}

} // namespace

HttpResponse HttpResponse::file(const QByteArray& bytes, const QByteArray& contentType,
                                const HttpRequest& request, bool honourRange) {
    HttpResponse response;
    response.contentType = contentType;
    response.body = bytes;
    const QByteArray range = request.headers.value("range");
    if (!honourRange || range.isEmpty()) return response;
    response.headers.emplace_back("Accept-Ranges", "bytes");
    static const QRegularExpression pattern(QStringLiteral("^bytes=(\\d*)-(\\d*)$"));
    const auto match = pattern.match(QString::fromLatin1(range.trimmed()));
    const qint64 size = bytes.size();
    if (!match.hasMatch() || (match.capturedView(1).isEmpty() && match.capturedView(2).isEmpty()))
        return response; // not one simple range: the whole file, as a server may do
    qint64 first = 0;
    qint64 last = size - 1;
    if (match.capturedView(1).isEmpty()) { // "-n": the last n bytes
        // "bytes=-3" of 10 bytes starts at 7. A count larger than the file starts at 0 and gives
        // it whole.
        first = qMax<qint64>(0, size - match.capturedView(2).toLongLong());
    } else {
        first = match.capturedView(1).toLongLong();
        // An end past the file is cut to the last byte: "bytes=4-99" of 10 bytes ends at 9.
        if (!match.capturedView(2).isEmpty()) last = qMin(last, match.capturedView(2).toLongLong());
    }
    // An empty file ends here for every simple range, since its size is 0 and `first` is never
    // below that.
    if (first >= size || first > last) {
        response.status = 416;
        response.body.clear();
        response.headers.emplace_back("Content-Range", "bytes */" + QByteArray::number(size));
        return response;
    }
    response.status = 206;
    // Both ends of a range are inclusive, hence the 1: 2 to 5 is 4 bytes.
    response.body = bytes.mid(first, last - first + 1);
    response.headers.emplace_back("Content-Range", "bytes " + QByteArray::number(first) + '-' +
                                                       QByteArray::number(last) + '/' +
                                                       QByteArray::number(size));
    return response;
}

LoopbackServer::LoopbackServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackServer::accept);
    // Port 0 lets the system pick a free one. It is kept in m_port because listenAgain needs the
    // same number after a close.
    if (m_server->listen(QHostAddress::LocalHost, 0))
        m_port = m_server->serverPort();
    else
        qWarning("LoopbackServer: cannot listen: %s", qPrintable(m_server->errorString()));
}

LoopbackServer::~LoopbackServer() = default;

// A second handler for the same path replaces the first, so a test can change an answer midway.
void LoopbackServer::route(const QByteArray& path, Handler handler) {
    m_routes.insert(path, std::move(handler));
}

QUrl LoopbackServer::url(const QString& pathAndQuery) const {
    QString rest = pathAndQuery;
    if (!rest.startsWith(QLatin1Char('/'))) rest.prepend(QLatin1Char('/'));
    // `rest` is filled in last, so percent codes in it, such as %20, are not taken for further
    // places to fill.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(rest));
}

quint16 LoopbackServer::port() const {
    return m_port;
}

QList<HttpRequest> LoopbackServer::requests() const {
    return m_requests;
}

int LoopbackServer::requestCount(const QByteArray& path) const {
    int count = 0;
    for (const HttpRequest& request : m_requests)
        if (request.path == path) ++count;
    return count;
}

bool LoopbackServer::listenAgain() {
    return m_server->isListening() || m_server->listen(QHostAddress::LocalHost, m_port);
}

void LoopbackServer::close() {
    m_server->close();
    // The list is taken and the map cleared first, so no entry outlives its socket while the
    // sockets are dropped.
    const QList<QTcpSocket*> sockets = m_connections.keys();
    m_connections.clear();
    for (QTcpSocket* socket : sockets) {
        // abort() emits disconnected at once. Cutting the signals first keeps the handler set in
        // accept from running during this loop.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void LoopbackServer::accept() {
    // One newConnection signal may stand for several waiting sockets, so all of them are taken.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        m_connections.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackServer::readFrom(QTcpSocket* socket) {
    auto it = m_connections.find(socket);
    if (it == m_connections.end()) return;
    it->buffer += socket->readAll();
    // Several requests may arrive at once on a kept-alive connection.
    while (!it->stalled) {
        // No blank line yet means the head is incomplete. The bytes stay in the buffer for the
        // next readyRead.
        const qsizetype end = it->buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (it->buffer.size() > kMaxHead) {
                socket->abort();
                return;
            }
            return;
        }
        HttpRequest request;
        QByteArray version;
        if (!parseHead(it->buffer.left(end), request, version)) {
            socket->write(
                "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            it->buffer.clear();
            return;
        }
        bool ok = true;
        // A missing Content-Length counts as 0, so a request without a body is complete at its
        // blank line.
        const qint64 length = request.headers.value("content-length", "0").toLongLong(&ok);
        if (!ok || length < 0) {
            socket->abort();
            return;
        }
        // The 4 is the blank line's own length: with `end` 50 and a body of 10, 64 bytes are
        // needed. Nothing has been removed yet, so the head is simply parsed again when more
        // arrives.
        if (it->buffer.size() < end + 4 + length) return; // the body is still on its way
        request.body = it->buffer.mid(end + 4, length);
        it->buffer.remove(0, end + 4 + length);

        const QByteArray connection = request.headers.value("connection").toLower();
        // HTTP/1.1 keeps the connection unless told to close it; HTTP/1.0 closes it unless told to
        // keep it.
        const bool keepAlive =
            version == "HTTP/1.1" ? connection != "close" : connection == "keep-alive";
        // Recorded before the handler runs, so a handler that asks for requestCount finds its own
        // request counted. Unknown paths and requests never answered are recorded too.
        m_requests.append(request);
        answer(socket, request, keepAlive);
        // The handler or the write may have ended the connection and removed its entry, which
        // leaves the old iterator invalid.
        it = m_connections.find(socket);
        if (it == m_connections.end() || !keepAlive) return;
    }
}

void LoopbackServer::answer(QTcpSocket* socket, const HttpRequest& request, bool keepAlive) {
    const auto route = m_routes.constFind(request.path);
    HttpResponse response;
    if (route == m_routes.constEnd()) {
        response.status = 404;
        response.contentType = "text/plain; charset=utf-8";
        response.body = "not found";
    } else {
        response = route.value()(request);
    }
    if (response.neverAnswer) {
        auto it = m_connections.find(socket);
        // The flag ends the loop in readFrom. Later bytes still join the buffer, but no request is
        // taken from them.
        if (it != m_connections.end()) it->stalled = true;
        return;
    }
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    if (!response.contentType.isEmpty()) head += "Content-Type: " + response.contentType + "\r\n";
    // The client is promised 100000 bytes more than it gets, so it is still waiting when the
    // connection drops.
    const qsizetype promised =
        response.cutShort ? response.body.size() + 100000 : response.body.size();
    head += "Content-Length: " + QByteArray::number(promised) + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    head += "\r\n";
    socket->write(head);
    // A HEAD reply has the same headers, with the body's length, but no body.
    if (request.method != "HEAD") socket->write(response.body);
    if (response.cutShort) {
        auto it = m_connections.find(socket);
        if (it != m_connections.end()) it->stalled = true;
        // The delay gives the head and body time to go out, since abort() discards what is unsent.
        // With the socket as context, the timer does nothing once the socket is gone.
        QTimer::singleShot(300, socket, [socket] { socket->abort(); });
        return;
    }
    // Unlike abort(), this sends what is still waiting to be written before it closes.
    if (!keepAlive) socket->disconnectFromHost();
}

} // namespace testing_support
