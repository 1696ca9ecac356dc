// What outlives a process killed at any moment: the device identifier, the user defaults, the
// cookies the engine has stored and the orders waiting for their server.

#include "base/Plist.h"
#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrlQuery>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Asks for the identifier, then runs what `work` says until the app dies: purchases one after
// another (their order server is down, so each stays pending), cookies one after another, or
// nothing. Every answer goes to /answer.
constexpr char kPage[] = R"(<html><body><script>
    function report(name, value) {
      return fetch('/answer?name=' + name + '&value=' + encodeURIComponent(value));
    }
    function onId(v) { report('id', v); }
    ZVTJSBridge({methodName: 'getDeviceIdentifier', callbackMethod: 'onId'});
    var work = '%1', n = 0, launch = Date.now();
    function onPay(v) { report('pay', v).then(buy); }
    function buy() {
      n++;
      ZVTJSBridge({methodName: 'IAP', orderId: 'o' + launch + '-' + n, productId: 'p' + (n % 2 + 1),
                   CBUrl: '%2', callbackMethod: 'onPay'});
    }
    // Three cookies, then the same few set again and again.
    function cookie() {
      n++;
      var name = n <= 3 ? n : 'churn' + n % 10;
      document.cookie = 'page' + name + '=' + n + '; path=/';
      fetch('/cookie?n=' + name).then(function () { return report('cookie', n); }).then(cookie);
    }
    if (work == 'pay') buy();
    if (work == 'cookies') cookie();
    </script></body></html>)";

HttpResponse reply(const QByteArray& body, const QByteArray& type = "text/html") {
    HttpResponse response;
    response.contentType = type;
    response.body = body;
    return response;
}

QString queryValue(const HttpRequest& request, const char* key) {
    return QUrlQuery(QUrl(QString::fromLatin1(request.target)).query())
        .queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

/// The names in the engine's cookie database as it is on disk.
QSet<QString> storedCookies(const QString& path) {
    QSet<QString> names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("c"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT name FROM cookies"), db);
            while (query.next())
                names.insert(query.value(0).toString());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("c"));
    return names;
}

QSet<QString> cookieNames(const QByteArray& header) {
    QSet<QString> names;
    for (const QByteArray& pair : header.split(';'))
        if (const QByteArray name = pair.trimmed().split('=').first(); !name.isEmpty())
            names.insert(QString::fromLatin1(name));
    return names;
}

class Persistence : public testing::Test {
protected:
    LoopbackServer site;
    LoopbackServer shop; // closed: orders stay pending
    QByteArray work;
    std::unique_ptr<RunningApp> app;

    Persistence() {
        shop.close();
        site.route("/", [this](const HttpRequest&) {
            return reply(
                QString::fromLatin1(kPage)
                    .arg(QString::fromLatin1(work), shop.url(QStringLiteral("/cb")).toString())
                    .toUtf8());
        });
        site.route("/answer", [](const HttpRequest&) { return reply(""); });
        site.route("/cookie", [](const HttpRequest& request) {
            HttpResponse response = reply("");
            const QByteArray n = queryValue(request, "n").toLatin1();
            response.headers.emplace_back("Set-Cookie", "server" + n + "=1; Path=/");
            return response;
        });
        RunningApp::Config config;
        config.settings = {{QStringLiteral("MainUrl"), site.url().toString()},
                           {QStringLiteral("JSControlDeviceID"), QStringLiteral("1")},
                           {QStringLiteral("is_pay"), QStringLiteral("1")},
                           {QStringLiteral("buildVersion"), QStringLiteral("7")}};
        config.info = {{QStringLiteral("Services"),
                        QVariantMap{{QStringLiteral("appStore"), shop.url().toString()},
                                    {QStringLiteral("appStoreSandbox"), shop.url().toString()}}}};
        config.device =
            QJsonObject{{QStringLiteral("network"), QStringLiteral("wifi")},
                        {QStringLiteral("screen"), QJsonObject{{QStringLiteral("width"), 375},
                                                               {QStringLiteral("height"), 667},
                                                               {QStringLiteral("scale"), 2}}},
                        {QStringLiteral("store"),
                         QJsonObject{{QStringLiteral("payments"), true},
                                     {QStringLiteral("products"), QJsonArray{"p1", "p2"}},
                                     {QStringLiteral("outcome"), QStringLiteral("purchased")}}}};
        app = std::make_unique<RunningApp>(config);
    }

    /// The answers named `name` since request number `from`.
    QStringList answers(const char* name, qsizetype from = 0) const {
        QStringList found;
        for (const HttpRequest& request : site.requests().mid(from))
            if (request.path == "/answer" && queryValue(request, "name") == QLatin1String(name))
                found.append(queryValue(request, "value"));
        return found;
    }
    std::optional<QString> identifier(qsizetype from) const {
        std::optional<QString> found;
        waitUntil(
            [&] {
                const QStringList heard = answers("id", from);
                if (!heard.isEmpty()) found = heard.first();
                return found.has_value();
            },
            30000);
        return found;
    }
    /// The user defaults as they are on disk; nothing when the file does not parse.
    std::optional<QVariantMap> defaults() const {
        QFile file(app->dataDirectory() +
                   QStringLiteral("/Library/Preferences/com.example.test.plist"));
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return plist::parseDictionary(file.readAll());
    }
    QSet<QString> pendingOrders() const {
        QSet<QString> orders;
        for (const QVariant& order :
             defaults().value_or(QVariantMap()).value(QStringLiteral("orderArray")).toList())
            orders.insert(order.toMap().value(QStringLiteral("orderId")).toString());
        return orders;
    }
    void kill() {
        ::kill(pid_t(app->processId()), SIGKILL);
        ASSERT_TRUE(waitUntil([this] { return !app->isRunning(); }));
    }
    /// Starts again with nothing to do; the identifier the page hears.
    std::optional<QString> relaunch() {
        work = "";
        const qsizetype from = site.requests().size();
        if (!app->start()) return std::nullopt;
        return identifier(from);
    }
};

TEST_F(Persistence, AKillRightAfterTheIdentifierWasMadeKeepsIt) {
    ASSERT_TRUE(app->start()) << app->standardError().constData();
    const auto first = identifier(0);
    ASSERT_TRUE(first);
    kill();
    EXPECT_EQ(relaunch(), first);
    // The first launch's flag was written before the identifier; the second launch sees it.
    EXPECT_EQ(defaults().value_or(QVariantMap()).value(QStringLiteral("firstOpen")),
              QStringLiteral("0"));
    EXPECT_EQ(app->stop(), 0);
}

TEST_F(Persistence, AKillWhileOrdersAreWrittenLosesNoneThatWasAnsweredNorAnyOlderDefault) {
    // Each purchase rewrites the defaults three times; the kills land after so many answers,
    // while the next purchase is being written.
    work = "pay";
    ASSERT_TRUE(app->start()) << app->standardError().constData();
    const auto first = identifier(0);
    ASSERT_TRUE(first);
    QSet<QString> answered;
    for (const int killAfter : {1, 4, 9}) {
        SCOPED_TRACE(killAfter);
        ASSERT_TRUE(waitUntil([&] { return answers("pay").size() >= killAfter; }, 30000));
        kill();
        for (const QString& heard : answers("pay"))
            answered.insert(heard.section(QLatin1Char(','), 1, 1));
        const auto stored = defaults();
        ASSERT_TRUE(stored) << "the defaults no longer parse";
        // Written at launch, before any order.
        EXPECT_TRUE(stored->contains(QStringLiteral("firstOpen")));
        EXPECT_TRUE(stored->contains(QStringLiteral("checkVersion")));
        EXPECT_TRUE(pendingOrders().contains(answered)) << answered.size();
        ASSERT_TRUE(app->start());
    }
    kill();
    EXPECT_EQ(relaunch(), first);
    EXPECT_TRUE(pendingOrders().contains(answered));
    EXPECT_EQ(app->stop(), 0);
}

TEST_F(Persistence, AKillWhileCookiesAreSetKeepsThoseTheEngineHadStored) {
    work = "cookies";
    ASSERT_TRUE(app->start()) << app->standardError().constData();
    const auto first = identifier(0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(waitUntil([&] { return answers("cookie").size() >= 3; }, 30000));
    // The engine writes its store in batches, half a minute apart or after many changes; what
    // it has written must come back. A page's cookie and the server's reach the store on two
    // ways, so either may be written first: the kill waits for all six.
    const QString store = app->dataDirectory() + QStringLiteral("/Library/Cookies/Cookies");
    const QStringList names{QStringLiteral("page1"),   QStringLiteral("page2"),
                            QStringLiteral("page3"),   QStringLiteral("server1"),
                            QStringLiteral("server2"), QStringLiteral("server3")};
    ASSERT_TRUE(waitUntil(
        [&] {
            const QSet<QString> stored = storedCookies(store);
            return std::all_of(names.begin(), names.end(),
                               [&](const QString& name) { return stored.contains(name); });
        },
        // Two of the engine's batches, with room for a busy machine.
        120000));
    kill();
    const qsizetype from = site.requests().size();
    EXPECT_EQ(relaunch(), first);
    QSet<QString> sent;
    for (const HttpRequest& request : site.requests().mid(from))
        if (request.path == "/") sent = cookieNames(request.headers.value("cookie"));
    for (const QString& name : names)
        EXPECT_TRUE(sent.contains(name)) << name.toStdString();
    EXPECT_EQ(app->stop(), 0);
}

} // namespace
