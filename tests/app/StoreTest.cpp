// Purchases in the running app: what the page hears, what the order server gets, and that a
// paid order outlives a process killed at any step before its server has replied.

#include "base/Plist.h"
#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <csignal>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Sends whatever the test queues at /next; every answer goes to /answer in the order given.
constexpr char kPage[] = R"(<html><body><script>
    var heard = [];
    function onPay(v) { heard.push(v); }
    function onDone() { fetch('/answer', {method: 'POST', body: JSON.stringify(heard)}); }
    setInterval(function () {
      fetch('/next').then(function (r) { return r.text(); }).then(function (t) {
        if (t) ZVTJSBridge(JSON.parse(t));
      });
    }, 100);
    </script></body></html>)";

// The default type suits the order server's replies; the page and the queued calls pass their own.
HttpResponse reply(const QByteArray& body, const QByteArray& type = "application/json") {
    HttpResponse response;
    response.contentType = type;
    response.body = body;
    return response;
}

// Decodes a form body, so %2B comes back as a plus sign. If a key is repeated, the last value
// wins.
QMap<QString, QString> fields(const HttpRequest& request) {
    QMap<QString, QString> decoded;
    for (const auto& [key, value] :
         QUrlQuery(QString::fromLatin1(request.body)).queryItems(QUrl::FullyDecoded))
        decoded.insert(key, value);
    return decoded;
}

/// The app with its page on one server and its order server (also the store's sandbox) on
/// another.
class Shop : public testing::Test {
protected:
    LoopbackServer site;
    LoopbackServer shop;
    // Bridge calls as JSON text, waiting for the page to fetch them one at a time in this order.
    QStringList queue;
    // Empty until the page reports; an empty list inside it means that the page reported having
    // heard nothing. answers() relies on that difference.
    std::optional<QStringList> heard;
    // What the order server does with a post. The route calls through this member at each request,
    // so a test can put in another handler between runs.
    std::function<HttpResponse(const HttpRequest&)> onOrder = [](const HttpRequest&) {
        return reply(R"({"codeState":"0"})");
    };
    // Kept across stop, kill and restart, so later runs find the same data folder and the orders
    // saved in it.
    std::unique_ptr<RunningApp> app;

    Shop() {
        site.route("/", [](const HttpRequest&) { return reply(kPage, "text/html"); });
        site.route("/next", [this](const HttpRequest&) {
            // takeFirst() hands out each call once, so a purchase is not repeated by the next
            // poll. With nothing queued the body is empty, and the page does nothing.
            return reply(queue.isEmpty() ? QByteArray() : queue.takeFirst().toUtf8(), "text/plain");
        });
        site.route("/answer", [this](const HttpRequest& request) {
            // The page sends its whole list each time, so the old one is replaced; adding to it
            // would count earlier answers twice.
            heard = QStringList();
            for (const QJsonValue& value : QJsonDocument::fromJson(request.body).array())
                heard->append(value.toString());
            return reply("");
        });
        shop.route("/cb", [this](const HttpRequest& request) { return onOrder(request); });
        shop.route("/verifyReceipt", [](const HttpRequest&) { return reply("{}"); });
    }

    void make(double settleAfter = 0) {
        RunningApp::Config config;
        config.settings = {{QStringLiteral("MainUrl"), site.url().toString()},
                           {QStringLiteral("is_pay"), QStringLiteral("1")},
                           {QStringLiteral("buildVersion"), QStringLiteral("1")}};
        // The production store and the sandbox get different servers, so the server that receives
        // a receipt shows which of the two was asked.
        config.info = {{QStringLiteral("Services"),
                        QVariantMap{{QStringLiteral("appStore"), site.url().toString()},
                                    {QStringLiteral("appStoreSandbox"), shop.url().toString()}}}};
        config.device =
            QJsonObject{{QStringLiteral("network"), QStringLiteral("wifi")},
                        {QStringLiteral("screen"), QJsonObject{{QStringLiteral("width"), 375},
                                                               {QStringLiteral("height"), 667},
                                                               {QStringLiteral("scale"), 2}}},
                        {QStringLiteral("store"),
                         QJsonObject{{QStringLiteral("payments"), true},
                                     {QStringLiteral("products"), QJsonArray{"p1", "p2", "p3"}},
                                     {QStringLiteral("outcome"), QStringLiteral("purchased")},
                                     {QStringLiteral("sandbox"), true},
                                     {QStringLiteral("settleAfter"), settleAfter}}}};
        app = std::make_unique<RunningApp>(config);
    }

    // Only queues the purchase. It happens when the running page next polls, so callers wait for
    // its effect before they check anything.
    void buy(const char* order, const char* product) {
        queue.append(QString::fromLatin1(R"({"methodName":"IAP","orderId":"%1","productId":"%2",)"
                                         R"("CBUrl":"%3","callbackMethod":"onPay"})")
                         .arg(QLatin1String(order), QLatin1String(product),
                              shop.url(QStringLiteral("/cb")).toString()));
    }
    /// Everything the page has been answered in this run, once what came before has arrived.
    QStringList answers() {
        // Forgets an earlier report, which would otherwise end the wait below at once.
        heard.reset();
        // A harmless call that serves as an end mark: it is queued behind the earlier ones, and
        // its callback makes the page post what onPay has collected.
        queue.append(QStringLiteral(R"({"methodName":"getBuild","callbackMethod":"onDone"})"));
        waitUntil([this] { return heard.has_value(); }, 30000);
        // On a timeout the list holds a readable text, so the failed comparison says what happened
        // and cannot pass for a page that heard nothing.
        return heard.value_or(QStringList{QStringLiteral("no answer")});
    }

    // The store's receipt in Base64, the form in which the page and the servers get it; empty if
    // there is no file yet.
    QString receipt() const {
        QFile file(app->dataDirectory() + QStringLiteral("/device/store/receipt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toBase64())
                                              : QString();
    }
    // The orders still owed to the order server, read from the preferences on disk. This works on
    // a dead process too, and there it shows what the next start will find.
    QVariantList pending() const {
        QFile file(app->dataDirectory() +
                   QStringLiteral("/Library/Preferences/com.example.test.plist"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return plist::parseDictionary(file.readAll())
            .value_or(QVariantMap())
            .value(QStringLiteral("orderArray"))
            .toList();
    }
    // Posts from all runs of the test, including those that were received but never answered.
    QList<HttpRequest> orderPosts() const {
        QList<HttpRequest> found;
        for (const HttpRequest& request : shop.requests())
            if (request.path == "/cb") found.append(request);
        return found;
    }
    // SIGKILL cannot be caught, so the app saves nothing on its way out and later runs have only
    // what was already on disk. Waiting for the process to go keeps a restart from overlapping
    // with it.
    void kill() {
        ::kill(pid_t(app->processId()), SIGKILL);
        ASSERT_TRUE(waitUntil([this] { return !app->isRunning(); }));
    }
};

TEST_F(Shop, AnOrderThatFailedToPostGoesWithTheNextPurchaseAndOnlyThatOneIsAnswered) {
    make();
    // Closed before the start, so both the order post and the sandbox check of the first purchase
    // find nobody listening.
    shop.close();
    ASSERT_TRUE(app->start()) << app->standardError().constData();
    buy("o1", "p1");
    ASSERT_TRUE(waitUntil([this] { return pending().size() == 1; }, 30000));
    const QString first = receipt();
    // Base64 text beginning "+/+/" stands for the bytes FB FF BF. It holds the two characters that
    // form encoding must escape, which the check of the posted bodies below depends on.
    ASSERT_TRUE(first.startsWith(QStringLiteral("+/+/")));
    // The leading 0 marks an order that was paid but not delivered; the page hears of it at once,
    // while the order stays saved.
    EXPECT_EQ(answers(), QStringList{QStringLiteral("0,o1,p1,") + first});
    ASSERT_EQ(app->stop(), 0);

    ASSERT_TRUE(shop.listenAgain());
    ASSERT_TRUE(app->start());
    buy("o2", "p2");
    ASSERT_TRUE(
        waitUntil([this] { return orderPosts().size() == 2 && pending().isEmpty(); }, 30000));
    // The restarted page begins with an empty list, so this shows that the late delivery of o1 is
    // not announced to it.
    EXPECT_EQ(answers(), QStringList{QStringLiteral("1,o2,p2,") + receipt()});

    QStringList credited;
    for (const HttpRequest& post : orderPosts()) {
        const auto posted = fields(post);
        EXPECT_FALSE(posted.contains(QStringLiteral("cburl")));
        // Checked on the raw body, because decoding would hide whether the characters were
        // escaped. A bare plus sign in a form can be read as a space, which would spoil the
        // receipt.
        EXPECT_TRUE(post.body.contains("receipt-data=%2B%2F%2B%2F")) << post.body.constData();
        credited << posted.value(QStringLiteral("orderId")) + QLatin1Char('/') +
                        posted.value(QStringLiteral("productId"));
    }
    // The two posts may arrive in either order, so they are sorted before the comparison.
    credited.sort();
    EXPECT_EQ(credited, QStringList({QStringLiteral("o1/p1"), QStringLiteral("o2/p2")}));

    // The purchase was a test account's: its receipt went to the sandbox only (the first one
    // found the sandbox down as well).
    ASSERT_TRUE(waitUntil([this] { return shop.requestCount("/verifyReceipt") == 1; }));
    for (const HttpRequest& request : shop.requests()) {
        if (request.path != "/verifyReceipt") continue;
        EXPECT_TRUE(request.body.startsWith("{\"receipt-data\" : \"+/+/"))
            << request.body.constData();
    }
    EXPECT_EQ(site.requestCount("/verifyReceipt"), 0);
    EXPECT_EQ(app->stop(), 0);
}

TEST_F(Shop, AKilledAppLosesNoPaidOrderAndCreditsNoneToAnother) {
    // The buyer takes a while at the payment sheet: the app dies meanwhile.
    make(3);
    ASSERT_TRUE(app->start()) << app->standardError().constData();
    buy("o1", "p1");
    // The payment is now with the store but does not settle until the delay has passed, so the
    // kill falls between the two.
    ASSERT_TRUE(app->waitForCall(QStringLiteral("store.addPayment"), 30000));
    kill();
    // An order is saved as pending once its payment settles, not when it is requested.
    EXPECT_TRUE(pending().isEmpty());

    // At the next start the store settles it; the app dies while its post is unanswered, and
    // before the next payment settles.
    bool hang = true;
    onOrder = [&hang](const HttpRequest&) {
        HttpResponse response = reply(R"({"codeState":"0"})");
        // The server takes the post but leaves the app waiting, which holds the order between
        // being sent and being confirmed.
        response.neverAnswer = hang;
        return response;
    };
    ASSERT_TRUE(app->start());
    buy("o2", "p2");
    ASSERT_TRUE(waitUntil([this] { return !orderPosts().isEmpty(); }, 30000));
    kill();
    // The payment for o1 settled while o2 was the newest purchase, yet it is saved under o1. One
    // that took the ids of the latest request would say o2 here.
    ASSERT_EQ(pending().size(), 1);
    EXPECT_EQ(pending().first().toMap().value(QStringLiteral("orderId")), QStringLiteral("o1"));

    // The third run delivers all three, each under its own ids.
    hang = false;
    ASSERT_TRUE(app->start());
    buy("o3", "p3");
    ASSERT_TRUE(waitUntil(
        [this] {
            // A set, because o1 may be posted in the second run and again in the third; counting
            // posts would then reach three too early.
            QSet<QString> delivered;
            for (const HttpRequest& post : orderPosts())
                delivered.insert(fields(post).value(QStringLiteral("orderId")));
            // Reaching the server is not enough, since the unanswered post of o1 already counts as
            // such. The empty pending list shows that the replies arrived as well.
            return delivered.size() == 3 && pending().isEmpty();
        },
        30000));
    QSet<QString> credited;
    for (const HttpRequest& post : orderPosts())
        credited.insert(fields(post).value(QStringLiteral("orderId")) + QLatin1Char('/') +
                        fields(post).value(QStringLiteral("productId")));
    // Repeated posts fall together in the set, while a mixed pair such as o1/p2 would add a member
    // and fail.
    EXPECT_EQ(credited, QSet<QString>({QStringLiteral("o1/p1"), QStringLiteral("o2/p2"),
                                       QStringLiteral("o3/p3")}));
    const QStringList heardNow = answers();
    // The page of the third run hears of o2 as well, though it was bought in the second. Only the
    // start is compared, since the receipt follows it, and the order of the answers is left open.
    for (const char* expected : {"1,o2,p2,", "1,o3,p3,"})
        EXPECT_TRUE(std::any_of(heardNow.begin(), heardNow.end(), [expected](const QString& a) {
            return a.startsWith(QLatin1String(expected));
        })) << expected;
    EXPECT_EQ(app->stop(), 0);
}

} // namespace
