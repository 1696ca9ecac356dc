// The running app's launch services against loopback servers: the red-packet query, the
// version check with its alerts and the store lookup, and the announced style sheet and script
// in every page, also after a restart.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

QJsonObject iPhone8() {
    return {{QStringLiteral("network"), QStringLiteral("wifi")},
            {QStringLiteral("machine"), QStringLiteral("iPhone10,1")},
            {QStringLiteral("systemVersion"), QStringLiteral("13.3")},
            {QStringLiteral("screen"), QJsonObject{{QStringLiteral("width"), 375},
                                                   {QStringLiteral("height"), 667},
                                                   {QStringLiteral("scale"), 1}}}};
}

HttpResponse json(const QJsonObject& object) {
    HttpResponse response;
    response.contentType = "application/json";
    response.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return response;
}

QUrlQuery form(const HttpRequest& request) {
    return QUrlQuery(QString::fromUtf8(request.body).replace(QLatin1Char('+'), QLatin1Char(' ')));
}

QList<HttpRequest> requestsTo(const LoopbackServer& server, const QByteArray& path) {
    QList<HttpRequest> found;
    for (const HttpRequest& request : server.requests())
        if (request.path == path) found.append(request);
    return found;
}

// Two pages: the first goes on to the second once loaded; each reports what it sees.
void servePages(LoopbackServer& server) {
    const QByteArray report =
        "<script>setInterval(function(){var b=document.querySelector('.a .b');"
        "new Image().src='/seen?page='+location.pathname+'&margin='+"
        "getComputedStyle(b).marginLeft+'&ok='+window.ok;},300);</script>";
    server.route("/", [report](const HttpRequest&) {
        HttpResponse page;
        page.body = "<html><body><div class='a'><div class='b'>one</div></div>" + report +
                    "<script>onload=function(){setTimeout(function(){location='/two'},500)}"
                    "</script></body></html>";
        return page;
    });
    server.route("/two", [report](const HttpRequest&) {
        HttpResponse page;
        page.body =
            "<html><body><div class='a'><div class='b'>two</div></div>" + report + "</body></html>";
        return page;
    });
    server.route("/seen", [](const HttpRequest&) { return HttpResponse{}; });
}

std::optional<QUrlQuery> lastSeen(const LoopbackServer& server, const char* page) {
    std::optional<QUrlQuery> found;
    for (const HttpRequest& request : requestsTo(server, "/seen")) {
        const QUrlQuery query(QUrl(QString::fromLatin1(request.target)).query());
        if (query.queryItemValue(QStringLiteral("page")) == QLatin1String(page)) found = query;
    }
    return found;
}

RunningApp::Config appFor(const LoopbackServer& server, const QVariantMap& extra = {}) {
    RunningApp::Config config;
    config.device = iPhone8();
    config.settings = {
        {QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()},
        {QStringLiteral("CheckVersionURL"), server.url(QStringLiteral("/version")).toString()},
        {QStringLiteral("AppleID"), QStringLiteral("123")},
        {QStringLiteral("inid"), QStringLiteral("I7")},
        {QStringLiteral("hb_mark"), QStringLiteral("M9")}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        config.settings.insert(it.key(), *it);
    const QString origin = server.url(QString()).toString(QUrl::StripTrailingSlash);
    config.info = {{QStringLiteral("CFBundleVersion"), QStringLiteral("11")},
                   {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.9")},
                   {QStringLiteral("Services"), QVariantMap{{QStringLiteral("provider"), origin},
                                                            {QStringLiteral("counting"), origin},
                                                            {QStringLiteral("appStore"), origin}}}};
    return config;
}

std::optional<QJsonObject> waitForAlert(const RunningApp& app, const QString& title) {
    return app.waitForJournal(
        [&](const QJsonObject& e) {
            return e.value(QStringLiteral("call")) == QLatin1String("alert") &&
                   e.value(QStringLiteral("title")) == title;
        },
        30000);
}

} // namespace

TEST(LaunchServices, TheLaunchAsksForTheRedPacketWithTheDeviceAndItsMark) {
    LoopbackServer server;
    servePages(server);
    server.route("/public/adv/index/appcount", [](const HttpRequest&) {
        return json({{QStringLiteral("code"), QStringLiteral("200")},
                     {QStringLiteral("title"), QStringLiteral("T")}});
    });
    RunningApp app(appFor(server, {{QStringLiteral("is_copyrightBtn"), QStringLiteral("1")}}));
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    ASSERT_TRUE(
        waitUntil([&] { return server.requestCount("/public/adv/index/appcount") >= 1; }, 30000));
    const HttpRequest query = requestsTo(server, "/public/adv/index/appcount").first();
    const QUrlQuery fields = form(query);
    EXPECT_EQ(query.method, QByteArray("POST"));
    EXPECT_EQ(fields.queryItemValue(QStringLiteral("inid"), QUrl::FullyDecoded),
              QStringLiteral("I7"));
    EXPECT_EQ(fields.queryItemValue(QStringLiteral("type"), QUrl::FullyDecoded),
              QStringLiteral("98"));
    EXPECT_EQ(fields.queryItemValue(QStringLiteral("mark"), QUrl::FullyDecoded),
              QStringLiteral("M9"));
    EXPECT_EQ(fields.queryItemValue(QStringLiteral("deviceid"), QUrl::FullyDecoded).size(), 36);
    EXPECT_FALSE(fields.hasQueryItem(QStringLiteral("redpacket_id")));
    EXPECT_EQ(app.stop(), 0);
}

// The red packet is the counting service's: an app that names only `counting` shows it, and the
// customer's own server hears nothing of it.
TEST(LaunchServices, TheRedPacketComesFromTheCountingService) {
    LoopbackServer provider;
    LoopbackServer counting;
    servePages(provider);
    counting.route("/public/adv/index/appcount", [&counting](const HttpRequest&) {
        return json({{QStringLiteral("code"), QStringLiteral("200")},
                     {QStringLiteral("title"), QStringLiteral("领红包")},
                     {QStringLiteral("url"), counting.url(QStringLiteral("/packet")).toString()},
                     {QStringLiteral("redpacket_id"), QStringLiteral("R5")}});
    });
    counting.route("/packet", [](const HttpRequest&) { return HttpResponse{}; });
    RunningApp::Config config =
        appFor(provider, {{QStringLiteral("is_copyrightBtn"), QStringLiteral("1")}});
    config.info.insert(QStringLiteral("Services"),
                       QVariantMap{{QStringLiteral("provider"),
                                    provider.url(QString()).toString(QUrl::StripTrailingSlash)},
                                   {QStringLiteral("counting"),
                                    counting.url(QString()).toString(QUrl::StripTrailingSlash)}});
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    ASSERT_TRUE(
        waitUntil([&] { return counting.requestCount("/public/adv/index/appcount") >= 1; }, 30000));
    EXPECT_EQ(form(requestsTo(counting, "/public/adv/index/appcount").first())
                  .queryItemValue(QStringLiteral("type")),
              QStringLiteral("98"));

    // The strip under the page carries the packet: a tap opens its page and asks again.
    ASSERT_TRUE(app.waitForJournal(
        [](const QJsonObject& e) {
            return e.value(QStringLiteral("call")) == QLatin1String("launchScreen") &&
                   e.value(QStringLiteral("gone")).toBool();
        },
        30000));
    for (int attempt = 0; attempt < 5 && counting.requestCount("/packet") == 0; ++attempt) {
        app.send(QStringLiteral("touch"), QStringLiteral("187,657 187,657"));
        waitUntil([&] { return counting.requestCount("/packet") > 0; }, 3000);
    }
    EXPECT_EQ(counting.requestCount("/packet"), 1);
    ASSERT_TRUE(
        waitUntil([&] { return counting.requestCount("/public/adv/index/appcount") >= 2; }, 30000));
    const QUrlQuery refresh = form(requestsTo(counting, "/public/adv/index/appcount").at(1));
    EXPECT_EQ(refresh.queryItemValue(QStringLiteral("type")), QStringLiteral("99"));
    EXPECT_EQ(refresh.queryItemValue(QStringLiteral("redpacket_id")), QStringLiteral("R5"));
    EXPECT_EQ(provider.requestCount("/public/adv/index/appcount"), 0);
    EXPECT_EQ(app.stop(), 0);
}

TEST(LaunchServices, TwoPagesAskOnceAndANewerBuildIsForcedOnTheUser) {
    LoopbackServer server;
    servePages(server);
    server.route("/version", [&](const HttpRequest&) {
        return json({{QStringLiteral("code"), QStringLiteral("200")},
                     {QStringLiteral("msg"), QStringLiteral("新版本")},
                     {QStringLiteral("datas"),
                      QJsonObject{{QStringLiteral("v_no"), QStringLiteral("12")},
                                  {QStringLiteral("title"), QStringLiteral("更新")},
                                  {QStringLiteral("force"), QStringLiteral("1")},
                                  {QStringLiteral("path"),
                                   server.url(QStringLiteral("/download")).toString()}}}});
    });
    RunningApp app(appFor(server));
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    const auto alert = waitForAlert(app, QStringLiteral("更新"));
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->value(QStringLiteral("message")), QStringLiteral("新版本"));
    EXPECT_EQ(alert->value(QStringLiteral("buttons")).toArray(),
              QJsonArray{QStringLiteral("确定")});
    ASSERT_TRUE(waitUntil([&] { return lastSeen(server, "/two").has_value(); }, 30000));
    const QList<HttpRequest> queries = requestsTo(server, "/version");
    ASSERT_EQ(queries.size(), 1);
    const QUrlQuery fields = form(queries.first());
    EXPECT_EQ(fields.queryItemValue(QStringLiteral("version"), QUrl::FullyDecoded),
              QStringLiteral("11"));
    EXPECT_EQ(fields.queryItemValue(QStringLiteral("mainurl"), QUrl::FullyDecoded),
              server.url(QStringLiteral("/")).toString());
    EXPECT_EQ(fields.queryItemValue(QStringLiteral("jsno"), QUrl::FullyDecoded),
              QStringLiteral("-1"));
    EXPECT_EQ(fields.queryItemValue(QStringLiteral("cssno"), QUrl::FullyDecoded),
              QStringLiteral("-1"));
    EXPECT_EQ(fields.queryItemValue(QStringLiteral("osver"), QUrl::FullyDecoded),
              QStringLiteral("13.3"));
    EXPECT_EQ(fields.queryItemValue(QStringLiteral("model"), QUrl::FullyDecoded),
              QStringLiteral("国行_日版_iPhone_8"));
    EXPECT_EQ(server.requestCount("/lookup"), 0);
    EXPECT_EQ(app.stop(), 0);
}

TEST(LaunchServices, WithoutABuildOnOfferTheStoreIsAskedAndOnlyANewerVersionIsOffered) {
    struct Case {
        const char* store;
        bool offered;
    };
    for (const Case& c : {Case{"1.10", true}, Case{"1.9", false}}) {
        SCOPED_TRACE(c.store);
        LoopbackServer server;
        servePages(server);
        server.route("/version", [](const HttpRequest&) {
            return json({{QStringLiteral("code"), QStringLiteral("200")},
                         {QStringLiteral("datas"), QJsonObject{{QStringLiteral("v_no"), 0}}}});
        });
        server.route("/lookup", [&](const HttpRequest&) {
            return json({{QStringLiteral("results"),
                          QJsonArray{QJsonObject{
                              {QStringLiteral("version"), QString::fromLatin1(c.store)},
                              {QStringLiteral("trackViewUrl"), QStringLiteral("https://store/x")},
                              {QStringLiteral("trackCensoredName"), QStringLiteral("示例")}}}}});
        });
        RunningApp app(appFor(server));
        ASSERT_TRUE(app.start()) << app.standardError().constData();
        ASSERT_TRUE(waitUntil([&] { return server.requestCount("/lookup") == 1; }, 30000));
        const HttpRequest lookup = requestsTo(server, "/lookup").first();
        EXPECT_EQ(lookup.method, QByteArray("GET"));
        EXPECT_EQ(lookup.target, QByteArray("/lookup?id=123"));
        if (c.offered) {
            const auto alert = waitForAlert(app, QStringLiteral("提醒"));
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->value(QStringLiteral("message")), QStringLiteral("示例有1.10版本了"));
            EXPECT_EQ(alert->value(QStringLiteral("buttons")).toArray(),
                      (QJsonArray{QStringLiteral("取消"), QStringLiteral("确定")}));
        } else {
            ASSERT_TRUE(waitUntil([&] { return lastSeen(server, "/two").has_value(); }, 30000));
            for (const QJsonObject& entry : app.journal())
                EXPECT_NE(entry.value(QStringLiteral("call")), QLatin1String("alert"));
        }
        EXPECT_EQ(app.stop(), 0);
    }
}

TEST(LaunchServices, TheAnnouncedStyleSheetAndScriptReachEveryPageAndOutliveARestart) {
    LoopbackServer server;
    servePages(server);
    const QByteArray css = QByteArray(".a .b{margin:0 8px}.c:after{content:'x'}").toBase64();
    const QByteArray js = QByteArray("window.ok=typeof alert=='function'").toBase64();
    int versionReplies = 0;
    server.route("/version", [&](const HttpRequest&) {
        ++versionReplies;
        QJsonObject inject{{QStringLiteral("cssno"), QStringLiteral("1")},
                           {QStringLiteral("jsno"), QStringLiteral("1")},
                           {QStringLiteral("cssopen"), QStringLiteral("1")},
                           {QStringLiteral("jsopen"), QStringLiteral("1")}};
        // The second launch is told of nothing new.
        if (versionReplies == 1) {
            inject.insert(QStringLiteral("cssurl"),
                          server.url(QStringLiteral("/style")).toString());
            inject.insert(QStringLiteral("jsurl"),
                          server.url(QStringLiteral("/script")).toString());
        }
        return json({{QStringLiteral("code"), QStringLiteral("200")},
                     {QStringLiteral("inject"), inject},
                     {QStringLiteral("datas"), QJsonObject{{QStringLiteral("v_no"), 11}}}});
    });
    auto text = [](const QByteArray& body) {
        HttpResponse response;
        response.contentType = "text/plain";
        response.body = body;
        return response;
    };
    server.route("/style", [&](const HttpRequest&) { return text(css); });
    server.route("/script", [&](const HttpRequest&) { return text(js); });
    RunningApp app(appFor(server));
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    auto injected = [&](const char* page) {
        const auto seen = lastSeen(server, page);
        return seen && seen->queryItemValue(QStringLiteral("margin")) == QLatin1String("8px") &&
               seen->queryItemValue(QStringLiteral("ok")) == QLatin1String("true");
    };
    ASSERT_TRUE(waitUntil([&] { return injected("/two"); }, 40000));
    EXPECT_EQ(server.requestCount("/style"), 1);
    EXPECT_EQ(server.requestCount("/script"), 1);
    for (const HttpRequest& request : requestsTo(server, "/style"))
        EXPECT_EQ(request.method, QByteArray("POST"));
    ASSERT_EQ(app.stop(), 0);

    const qsizetype before = server.requests().size();
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const HttpRequest& request : server.requests().mid(before)) {
                const QUrlQuery query(QUrl(QString::fromLatin1(request.target)).query());
                if (request.path == "/seen" &&
                    query.queryItemValue(QStringLiteral("margin")) == QLatin1String("8px") &&
                    query.queryItemValue(QStringLiteral("ok")) == QLatin1String("true"))
                    return true;
            }
            return false;
        },
        40000));
    EXPECT_EQ(versionReplies, 2);
    EXPECT_EQ(server.requestCount("/style"), 1);
    EXPECT_EQ(server.requestCount("/script"), 1);
    EXPECT_EQ(app.stop(), 0);
}
