/*
 * Posts forms through DataRequest to a loopback HTTP server and checks both what went over the
 * wire and which of the two callbacks ran. The fixture puts a fake network state into the shared
 * Platform for each test; serve() registers a canned reply and returns its address, which post()
 * then takes. post() lets events run until a callback has counted itself in an Outcome, then waits
 * a little longer so that a second call would show. Recorded requests add up over all the posts of
 * one test, since the server lives as long as the fixture.
 */
#include "base/DataRequest.h"
#include "base/Http.h"
#include "platform/Platform.h"
#include "platform/Reachability.h"
#include "support/LoopbackServer.h"
#include "support/Wait.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>

using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::LoopbackServer;
using testing_support::waitUntil;

namespace {

/// A device whose network state the test sets.
class FakeReachability : public platform::Reachability {
public:
    // status() reads this at each call, so a test may change it between two posts.
    platform::NetworkStatus state = platform::NetworkStatus::ViaWiFi;
    platform::NetworkStatus status() const override { return state; }
    QString radioAccessTechnology() const override { return {}; }
};

// Form decoding as a web server does it: "+" is a space, then the escapes.
QMap<QByteArray, QString> decodeForm(const QByteArray& body) {
    QMap<QByteArray, QString> fields;
    // Splitting comes before decoding, so an escaped %26 inside a value is not taken for a
    // separator.
    for (const QByteArray& pair : body.split('&')) {
        if (pair.isEmpty()) continue;
        const qsizetype eq = pair.indexOf('=');
        auto decode = [](QByteArray part) {
            // The order matters: "a%2Bb" holds no bare plus when the replacement runs and decodes
            // to "a+b". Decoding first would turn that real plus into a space.
            return QString::fromUtf8(QByteArray::fromPercentEncoding(part.replace('+', ' ')));
        };
        fields.insert(decode(pair.left(eq)).toUtf8(), decode(pair.mid(eq + 1)));
    }
    return fields;
}

/// One post's outcome.
struct Outcome {
    // Counters instead of a flag, so that a callback run twice, or both callbacks run once, adds
    // up to 2 and is caught in post().
    int successes = 0;
    int failures = 0;
    QVariant reply;
    RequestError error;
    bool done() const { return successes + failures > 0; }
};

class FormPost : public ::testing::Test {
protected:
    void SetUp() override {
        // The platform keeps a plain pointer. The old one is saved here and put back in TearDown,
        // because `network` is destroyed with the fixture and later tests would otherwise follow a
        // dangling pointer.
        previous = platform::Platform::current().reachability;
        platform::Platform::current().reachability = &network;
    }
    void TearDown() override { platform::Platform::current().reachability = previous; }

    /// Posts and waits for the answer.
    Outcome post(const QString& address, const QVariantMap& fields = {},
                 const QString& userAgent = {}) {
        // Both callbacks hold a share of it, so one that runs after this method has returned still
        // writes to live memory.
        auto outcome = std::make_shared<Outcome>();
        DataRequest request;
        request.userAgent = userAgent;
        request.PostForUrl(
            address, fields, &context,
            [outcome](const QVariant& reply) {
                ++outcome->successes;
                outcome->reply = reply;
            },
            [outcome](const RequestError& error) {
                ++outcome->failures;
                outcome->error = error;
            });
        EXPECT_FALSE(outcome->done()) << "the answer comes through the event loop";
        EXPECT_TRUE(waitUntil([&] { return outcome->done(); }));
        // Nothing more arrives later.
        waitUntil([] { return false; }, 50);
        EXPECT_EQ(outcome->successes + outcome->failures, 1);
        return *outcome;
    }

    /// Serves `body` at /api with the given type and status.
    QString serve(const QByteArray& body, const QByteArray& type, int status = 200) {
        // The handler runs later, when the arguments of serve() are gone, so it captures copies.
        // Tests that call serve() in a loop count on the newest handler for /api being the one
        // that answers.
        server.route("/api", [=](const HttpRequest&) {
            HttpResponse response;
            response.status = status;
            response.contentType = type;
            response.body = body;
            return response;
        });
        // The query is there so that a test can see it stay in the request target of a post.
        return server.url(QStringLiteral("/api?x=1")).toString();
    }

    FakeReachability network;
    platform::Reachability* previous = nullptr;
    LoopbackServer server;
    // Receiver of the callbacks. It outlives every post, as answers to a destroyed receiver are
    // dropped.
    QObject context;
};

} // namespace

TEST_F(FormPost, SendsTheFieldsIntactAsAFormPost) {
    const QString address = serve(R"({"code": 1, "list": [1, "二"]})", "application/json");
    // Each part catches a different slip: a bare "+" would come back as a space, a bare "&" would
    // split the field, and "%41" would come back as "A" if its percent sign were not escaped.
    const QString tricky = QStringLiteral("a+b &中=%41");
    const Outcome outcome =
        post(address,
             {{QStringLiteral("deviceid"), tricky}, {QStringLiteral("键 k&"), QStringLiteral("v")}},
             QStringLiteral("AppShellTest/1.0"));

    ASSERT_EQ(outcome.successes, 1) << outcome.error.description.toStdString();
    EXPECT_EQ(outcome.reply.toMap().value(QStringLiteral("code")).toInt(), 1);
    EXPECT_EQ(outcome.reply.toMap().value(QStringLiteral("list")).toList().value(1).toString(),
              QStringLiteral("二"));

    ASSERT_EQ(server.requests().size(), 1);
    const HttpRequest request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/api?x=1");
    EXPECT_TRUE(
        request.headers.value("content-type").startsWith("application/x-www-form-urlencoded"));
    EXPECT_EQ(request.headers.value("user-agent"), "AppShellTest/1.0");
    // Decoded fields are compared instead of the raw body, which leaves the order of the fields
    // and the choice between "+" and "%20" for a space open.
    const auto fields = decodeForm(request.body);
    EXPECT_EQ(fields.value("deviceid"), tricky);
    EXPECT_EQ(fields.value(QStringLiteral("键 k&").toUtf8()), QStringLiteral("v"));
}

TEST_F(FormPost, WithoutFieldsOrUserAgentSendsAnEmptyBodyAndTheClientsAgent) {
    const Outcome outcome = post(serve("{}", "application/json"));
    EXPECT_EQ(outcome.successes, 1);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests().first().body.isEmpty());
    // Only its presence is checked, because the text is up to the HTTP client.
    EXPECT_FALSE(server.requests().first().headers.value("user-agent").isEmpty());
}

TEST_F(FormPost, AcceptsJsonOnlyUnderTheTextAndJsonTypes) {
    // Every case sends the same valid JSON, so only the type can make a post fail. Matching has to
    // ignore letter case and whatever follows the semicolon, and an empty type is refused.
    const struct {
        QByteArray type;
        bool succeeds;
    } cases[] = {
        {"application/json", true},
        {"text/json", true},
        {"text/plain", true},
        {"text/html; charset=utf-8", true},
        {"Text/HTML;charset=gbk", true},
        {"image/png", false},
        {"application/javascript", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const Outcome outcome = post(serve(R"({"ok": true})", c.type));
        EXPECT_EQ(outcome.successes, c.succeeds ? 1 : 0) << c.type.toStdString();
        if (c.succeeds) {
            EXPECT_TRUE(outcome.reply.toMap().value(QStringLiteral("ok")).toBool());
        }
    }
}

TEST_F(FormPost, AnEmptyReplySucceedsWithNothingAndOtherNonJsonFails) {
    // A body of only white space counts as empty too. Success then carries an invalid QVariant,
    // which callers must expect.
    for (const QByteArray& body : {QByteArray(), QByteArray(" ")}) {
        const Outcome outcome = post(serve(body, "text/html"));
        EXPECT_EQ(outcome.successes, 1) << '"' << body.toStdString() << '"';
        EXPECT_FALSE(outcome.reply.isValid());
    }
    // "1,2" begins with a valid JSON number, so a parser that stopped after the first value would
    // wrongly report 1.
    for (const QByteArray& body :
         {QByteArray("<html>"), QByteArray("{\"a\":"), QByteArray("1,2")}) {
        const Outcome outcome = post(serve(body, "text/html"));
        EXPECT_EQ(outcome.failures, 1) << body.toStdString();
    }
}

TEST_F(FormPost, AServerErrorFailsWithItsStatus) {
    // Body and type would pass with status 200, so the failure can only come from the status.
    const Outcome outcome = post(serve(R"({"ok": true})", "application/json", 500));
    ASSERT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error.httpStatus, 500);
}

TEST_F(FormPost, OfflineSendsNothingAndFailsWithTheNetworkError) {
    network.state = platform::NetworkStatus::NotReachable;
    const Outcome outcome = post(serve("{}", "application/json"));
    ASSERT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error.domain, QStringLiteral("NetWorkWrong"));
    EXPECT_EQ(outcome.error.code, -1);
    EXPECT_EQ(outcome.error.description, QStringLiteral("网络已断开"));
    // The route was ready, so a request that did go out would have been counted.
    EXPECT_EQ(server.requests().size(), 0);

    // Mobile data counts as connected. The same fixture now succeeds, which shows that the state
    // is looked up for each post.
    network.state = platform::NetworkStatus::ViaWWAN;
    EXPECT_EQ(post(serve("{}", "application/json")).successes, 1);
}

TEST_F(FormPost, BadAddressesAndADownServerFail) {
    for (const QString& address :
         {QString(), QStringLiteral("not an address"), QStringLiteral("ftp://127.0.0.1/x"),
          QStringLiteral("file:///etc/passwd"), QStringLiteral("http://")}) {
        EXPECT_EQ(post(address).failures, 1) << address.toStdString();
    }
    EXPECT_EQ(server.requests().size(), 0);

    // The address is built while the server still listens, then the server goes away. What is left
    // is a well-formed address that nobody answers.
    const QString address = serve("{}", "application/json");
    server.close();
    EXPECT_EQ(post(address).failures, 1);
}

TEST_F(FormPost, ABodyCutShortFailsEvenThoughTheStatusWasFine) {
    // The server promises more than it sends, then hangs up: a truncated "123456" must not
    // pass for the number 123.
    QTcpServer raw;
    // Port 0 lets the system pick a free port, which serverPort() reports afterwards.
    ASSERT_TRUE(raw.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&raw, &QTcpServer::newConnection, &raw, [&raw] {
        QTcpSocket* socket = raw.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->readAll();
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                          "Content-Length: 6\r\nConnection: close\r\n\r\n123");
            // Queued bytes still go out before the socket closes, so the client gets a complete
            // head and "123", then the end of the connection three bytes short of the promised
            // six.
            socket->disconnectFromHost();
        });
    });
    const Outcome outcome = post(QStringLiteral("http://127.0.0.1:%1/").arg(raw.serverPort()));
    EXPECT_EQ(outcome.failures, 1) << "reply: " << outcome.reply.toString().toStdString();
}

TEST_F(FormPost, AnAnswerAfterTheCallerIsGoneIsDropped) {
    serve("{}", "application/json");
    auto called = std::make_shared<int>(0);
    {
        // Receiver and request both die at the closing brace, before this test lets any events
        // run.
        auto receiver = std::make_unique<QObject>();
        DataRequest request;
        request.PostForUrl(
            server.url(QStringLiteral("/api")).toString(), {}, receiver.get(),
            [called](const QVariant&) { ++*called; }, [called](const RequestError&) { ++*called; });
        // Gone before the reply is read.
    }
    // Proves that the request reached the server, so that a count of zero means a dropped answer
    // and not a post that never left.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/api") == 1; }));
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(*called, 0);
}

TEST(Http, EveryRequestHasTheAppsTimeOut) {
    // Milliseconds, so one minute. The request is only built, never sent.
    EXPECT_EQ(http::request(QUrl(QStringLiteral("http://127.0.0.1/"))).transferTimeout(), 60000);
}
