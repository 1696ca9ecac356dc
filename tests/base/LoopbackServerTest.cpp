/*
 * Exercises the loopback HTTP server over a plain socket, so that no HTTP library hides how
 * replies are framed. RawClient collects whatever arrives while waitUntil() runs and cuts it into
 * complete replies, counted from the start of the connection. Range handling is tested without any
 * socket, by passing a request to HttpResponse::file directly.
 */
#include "support/LoopbackServer.h"
#include "support/Wait.h"

#include <QTcpSocket>
#include <gtest/gtest.h>

using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::LoopbackServer;
using testing_support::waitUntil;

// The other tests lean on this server; these check what they take for granted.

namespace {

/// Raw bytes over one connection, to see exactly what the server answers.
class RawClient {
public:
    // This only starts the connection. send() may follow at once, as the socket keeps written
    // bytes until it is connected.
    explicit RawClient(quint16 port) { socket.connectToHost(QHostAddress::LocalHost, port); }

    void send(const QByteArray& bytes) { socket.write(bytes); }
    /// Waits until `count` complete responses (head and Content-Length body) have arrived.
    QList<QByteArray> responses(int count) {
        QList<QByteArray> found;
        // `count` is a total for the connection, since `received` is never cleared and is split
        // anew each time. A later call must therefore include the replies already seen. On a
        // time-out the list is simply shorter, so callers check its size.
        waitUntil([&] {
            received += socket.readAll();
            found = split(received);
            return found.size() >= count;
        });
        return found;
    }
    bool closedByServer() {
        return waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 3000);
    }

private:
    static QList<QByteArray> split(const QByteArray& bytes) {
        QList<QByteArray> result;
        qsizetype at = 0;
        for (;;) {
            const qsizetype end = bytes.indexOf("\r\n\r\n", at);
            if (end < 0) return result;
            // Lower case is for finding the field only; the bytes handed back keep their case.
            const QByteArray head = bytes.mid(at, end - at).toLower();
            const qsizetype field = head.indexOf("content-length: ");
            // The field name with its colon and space is 16 characters long, and the number runs
            // up to the next CR. A head without the field is taken to have no body.
            const qsizetype length =
                field < 0
                    ? 0
                    : head.mid(field + 16, head.indexOf('\r', field) - field - 16).toLongLong();
            // The body is not all here yet, so this reply is left out until more bytes have
            // arrived.
            if (bytes.size() < end + 4 + length) return result;
            result.append(bytes.mid(at, end + 4 + length - at));
            at = end + 4 + length;
        }
    }

    QTcpSocket socket;
    QByteArray received;
};

} // namespace

TEST(LoopbackServer, AnswersSeveralRequestsOnOneConnectionWithTheirBodies) {
    LoopbackServer server;
    // Echoing method, target and body lets each reply prove how its request was parsed.
    server.route("/echo", [](const HttpRequest& request) {
        HttpResponse response;
        response.contentType = "text/plain";
        response.body = request.method + ' ' + request.target + ' ' + request.body;
        response.headers.emplace_back("Set-Cookie", "a=1");
        return response;
    });
    EXPECT_EQ(server.url(QStringLiteral("/echo?x=1")).toString(),
              QStringLiteral("http://127.0.0.1:%1/echo?x=1").arg(server.port()));

    RawClient client(server.port());
    // Two requests in one write, the second body split across writes.
    client.send("POST /echo?x=1 HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhello"
                "POST /echo HTTP/1.1\r\nX-Name: Value\r\ncontent-length: 6\r\n\r\nwor");
    // The first reply has to come while the second request still lacks three bytes of its body, so
    // the server may not hold it back.
    ASSERT_EQ(client.responses(1).size(), 1);
    // Finishes that body and starts a third request in the same write; only the announced length
    // of 6 shows where one ends and the other begins.
    client.send("ld!GET /nowhere HTTP/1.1\r\n\r\n");
    const QList<QByteArray> responses = client.responses(3);
    ASSERT_EQ(responses.size(), 3);
    EXPECT_TRUE(responses[0].startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(responses[0].contains("\r\nSet-Cookie: a=1\r\n"));
    EXPECT_TRUE(responses[0].endsWith("\r\n\r\nPOST /echo?x=1 hello"));
    EXPECT_TRUE(responses[1].endsWith("POST /echo world!"));
    EXPECT_TRUE(responses[2].startsWith("HTTP/1.1 404 "));

    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_EQ(server.requests()[0].path, "/echo");
    // Header names are looked up in lower case, however they were sent.
    EXPECT_EQ(server.requests()[1].headers.value("x-name"), "Value");
    // Counting goes by path without the query, so both posts count here. Requests without a route
    // are recorded too.
    EXPECT_EQ(server.requestCount("/echo"), 2);
    EXPECT_EQ(server.requestCount("/nowhere"), 1);

    client.send("GET /echo HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(client.responses(4).size(), 4);
    EXPECT_TRUE(client.closedByServer());
}

TEST(LoopbackServer, ServesFileRanges) {
    HttpRequest request;
    const QByteArray bytes = "0123456789";
    // For 10 bytes, "-3" means the last three, so 7 to 9, and an end of 99 is cut to 9. A start of
    // 10 is past the end and gives 416. Several ranges at once, or an empty header, give the whole
    // file with 200.
    const struct {
        QByteArray range;
        int status;
        QByteArray body;
        QByteArray contentRange;
    } cases[] = {
        {"", 200, bytes, ""},
        {"bytes=2-4", 206, "234", "bytes 2-4/10"},
        {"bytes=8-", 206, "89", "bytes 8-9/10"},
        {"bytes=7-99", 206, "789", "bytes 7-9/10"},
        {"bytes=-3", 206, "789", "bytes 7-9/10"},
        {"bytes=10-12", 416, "", "bytes */10"},
        {"bytes=1-2,5-6", 200, bytes, ""},
    };
    for (const auto& c : cases) {
        request.headers.insert("range", c.range);
        const HttpResponse response = HttpResponse::file(bytes, "image/png", request);
        EXPECT_EQ(response.status, c.status) << c.range.toStdString();
        EXPECT_EQ(response.body, c.body) << c.range.toStdString();
        // Stays empty when the header is absent, which is what the cases with status 200 expect.
        QByteArray contentRange;
        for (const auto& [name, value] : response.headers)
            if (name == "Content-Range") contentRange = value;
        EXPECT_EQ(contentRange, c.contentRange) << c.range.toStdString();
    }
    request.headers.insert("range", "bytes=2-4");
    EXPECT_EQ(HttpResponse::file(bytes, "image/png", request, false).status, 200);
}

TEST(LoopbackServer, NeverAnswersWhenToldAndIsGoneAfterClose) {
    LoopbackServer server;
    server.route("/hang", [](const HttpRequest&) {
        HttpResponse response;
        response.neverAnswer = true;
        return response;
    });
    RawClient hung(server.port());
    hung.send("GET /hang HTTP/1.1\r\n\r\n");
    // The request has arrived, so the silence that follows is not just a slow start.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/hang") == 1; }));
    waitUntil([] { return false; }, 100);
    // A count of 0 is met at the first look, so this reads what has come in without waiting.
    EXPECT_TRUE(hung.responses(0).isEmpty());

    server.close();
    // Closing must also end the connection whose request is still unanswered.
    EXPECT_TRUE(hung.closedByServer());
    QTcpSocket refused;
    // port() still gives the old number after close(), and nothing listens there any more.
    refused.connectToHost(QHostAddress::LocalHost, server.port());
    EXPECT_TRUE(
        waitUntil([&] { return refused.state() == QAbstractSocket::UnconnectedState; }, 3000));
    EXPECT_EQ(refused.error(), QAbstractSocket::ConnectionRefusedError);
}
