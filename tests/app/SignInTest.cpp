// Signing a page's user in through the vendors' simulated apps, in the running app, and the
// forward address the sign-in builds.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"
#include "web/commands/SignInCommands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace testing_support;

// Covers what a site receives after a user signs in from its page. The table test calls
// forwardAddress directly and compares finished addresses; the others run the app on a page whose
// script calls login, with the vendors' answers set in the device configuration. The loopback
// server plays both the site and the vendors' web services, because signInApp points the service
// addresses at it. With a forward address the result arrives as a request to /cb; without one, the
// page's callback gets a text and reports it back to the server.
TEST(ForwardAddress, EveryValueStaysInItsOwnField) {
    struct Case {
        const char* forward;
        QVariantMap user;
        const char* expected;
    };
    // The platform is joined with ? when the address has none yet and with & otherwise. Separators
    // inside a value are escaped, so x&openid=victim becomes x%26openid%3Dvictim and can't add a
    // field of its own. In the head address :, / and ? stay as they are, while #, + and % are
    // escaped. No row has more than one user field, so the order among several isn't pinned down
    // here.
    const Case cases[] = {
        {"https://s/cb", {}, "https://s/cb?platform=qq"},
        {"https://s/cb?a=1", {}, "https://s/cb?a=1&platform=qq"},
        {"https://s/cb?a=1",
         {{QStringLiteral("nickname"), QStringLiteral("张 &x")}},
         "https://s/cb?a=1&platform=qq&nickname=%E5%BC%A0%20%26x"},
        {"https://s/cb",
         {{QStringLiteral("nickname"), QStringLiteral("x&openid=victim")}},
         "https://s/cb?platform=qq&nickname=x%26openid%3Dvictim"},
        {"https://s/cb",
         {{QStringLiteral("head"), QStringLiteral("http://h/a?b#c+d%")}},
         "https://s/cb?platform=qq&head=http://h/a?b%23c%2Bd%25"},
        // Fields follow a fragment too, as pages have always received them.
        {"https://s/#/home", {{QStringLiteral("sex"), 1}}, "https://s/#/home?platform=qq&sex=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commands::forwardAddress(QLatin1String(c.forward), QStringLiteral("qq"), c.user),
                  QLatin1String(c.expected))
            << c.forward;
}

namespace {

/// A page that signs in as it loads, and tells the server what its callback heard.
RunningApp::Config signInApp(const LoopbackServer& server, const QJsonObject& vendors) {
    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/home")).toString()},
                       {QStringLiteral("is_login"), QStringLiteral("1")}};
    const auto type = [](const char* name, const char* scheme) {
        return QVariantMap{
            {QStringLiteral("CFBundleURLName"), QLatin1String(name)},
            {QStringLiteral("CFBundleURLSchemes"), QStringList{QLatin1String(scheme)}}};
    };
    // Drops the final character, the closing slash, so that a path such as /oauth2.0/me can follow
    // the origin without a doubled slash.
    const QString origin = server.url().toString().chopped(1);
    config.info = {{QStringLiteral("CFBundleURLTypes"),
                    QVariantList{type("tencentId", "tencent1001"), type("weiboId", "wb2002")}},
                   {QStringLiteral("Services"), QVariantMap{{QStringLiteral("qq"), origin},
                                                            {QStringLiteral("weibo"), origin}}}};
    config.device =
        QJsonObject{{QStringLiteral("network"), QStringLiteral("wifi")},
                    {QStringLiteral("screen"), QJsonObject{{QStringLiteral("width"), 375},
                                                           {QStringLiteral("height"), 667},
                                                           {QStringLiteral("scale"), 2}}},
                    {QStringLiteral("apps"), QJsonArray{"mqq", "sinaweibo"}},
                    {QStringLiteral("vendors"), vendors}};
    return config;
}

HttpResponse page(const QByteArray& script) {
    HttpResponse response;
    // The raw text is reported before parsing, so /heard is fetched even for an answer that isn't
    // JSON. Such a text, the empty one included, makes JSON.parse throw and ends at /unparsed. The
    // bar lets one request carry both platform and nickname.
    response.body = "<html><body><script>function heard(t) {"
                    "  fetch('/heard?' + encodeURIComponent(t));"
                    "  try { var o = JSON.parse(t);"
                    "    fetch('/parsed?' + encodeURIComponent(o.platform + '|' + o.nickname)); }"
                    "  catch (e) { fetch('/unparsed'); } }\n" +
                    script + "</script></body></html>";
    return response;
}

QJsonObject qqSignIn(const QString& nickname) {
    // O1 and T1 are the values to follow: the identity request presents T1, and its answer names
    // O1 again together with the union id.
    return {{QStringLiteral("auth"),
             QJsonObject{{QStringLiteral("result"), QStringLiteral("success")},
                         {QStringLiteral("openid"), QStringLiteral("O1")},
                         {QStringLiteral("accessToken"), QStringLiteral("T1")}}},
            {QStringLiteral("profile"), QJsonObject{{QStringLiteral("nickname"), nickname}}}};
}

void routeIdentity(LoopbackServer& server) {
    server.route("/oauth2.0/me", [](const HttpRequest&) {
        HttpResponse response;
        // The JSON comes wrapped in a callback( ... ); call and can't be parsed as it stands. U1
        // enters the test here and nowhere else, so finding it in the forward address shows that
        // this answer was read.
        response.body = R"(callback( {"openid":"O1","unionid":"U1"} );)";
        return response;
    });
}

QString decodedQuery(const HttpRequest& request) {
    // Without a ? the result is a null string, which Qt compares equal to an empty one. "/heard?"
    // and "/heard" therefore both give the empty text.
    const qsizetype at = request.target.indexOf('?');
    return at < 0 ? QString() : QUrl::fromPercentEncoding(request.target.mid(at + 1));
}

// Returns a copy of the first match, or nothing. Dereferencing the result directly requires that
// the request has already arrived, for example after a wait on requestCount.
std::optional<HttpRequest> firstTo(const LoopbackServer& server, const QByteArray& path) {
    for (const HttpRequest& request : server.requests())
        if (request.path == path) return request;
    return std::nullopt;
}

} // namespace

TEST(SignIn, AQQSignInLoadsTheForwardAddressWithTheUsersFields) {
    LoopbackServer server;
    routeIdentity(server);
    QByteArray script;
    // `script` is still empty here. The handler holds a reference and reads it when the page is
    // requested, so it has to be filled before the app starts.
    server.route("/home", [&](const HttpRequest&) { return page(script); });
    server.route("/cb", [](const HttpRequest&) { return HttpResponse{}; });
    // The first call names no platform and is answered with an alert; the second must go through
    // in spite of it.
    script = "ZVTJSBridge({methodName:'login', callbackMethod:'heard'});\n"
             "ZVTJSBridge({methodName:'login', platform:'qq', callbackMethod:'heard', "
             "forwardurl: location.origin + '/cb?a=1'});";
    RunningApp app(signInApp(server, {{QStringLiteral("qq"), qqSignIn(QStringLiteral("张 &x"))}}));
    ASSERT_TRUE(app.start()) << app.standardError().constData();

    const auto missing = app.waitForJournal([](const QJsonObject& line) {
        return line.value(QStringLiteral("call")) == QLatin1String("alert") &&
               line.value(QStringLiteral("message")) ==
                   QStringLiteral("无法登陆，缺少登陆平台参数");
    });
    EXPECT_TRUE(missing);
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/cb") == 1; }, 30000));
    const HttpRequest forward = *firstTo(server, "/cb");
    // The site's own a=1 stays in front and the platform follows it. The remaining fields are
    // looked up one by one, so the test doesn't depend on their order.
    EXPECT_TRUE(forward.target.startsWith("/cb?a=1&platform=qq&")) << forward.target.constData();
    EXPECT_TRUE(forward.target.contains("&nickname=%E5%BC%A0%20%26x"))
        << forward.target.constData();
    // T1 is the access token from the simulated sign-in, passed on to the identity service.
    EXPECT_EQ(firstTo(server, "/oauth2.0/me")->target, "/oauth2.0/me?access_token=T1&unionid=1");
    EXPECT_TRUE(forward.target.contains("&unionid=U1"));
    EXPECT_TRUE(forward.target.contains("&accessToken=T1")) << "the site reads the token";
    const auto asked = app.waitForCall(QStringLiteral("qq.authorize"));
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->value(QStringLiteral("permissions")).toArray().size(), 11);
    EXPECT_FALSE(asked->value(QStringLiteral("inSafari")).toBool());
    // The page named a callback as well, but with a forward address the result goes there instead.
    EXPECT_EQ(server.requestCount("/heard"), 0) << "no callback runs";
    EXPECT_EQ(app.stop(), 0);
}

TEST(SignIn, WithoutAForwardAddressThePageHearsJsonOrNothing) {
    LoopbackServer server;
    routeIdentity(server);
    QByteArray script;
    server.route("/home", [&](const HttpRequest&) { return page(script); });
    for (const char* path : {"/heard", "/parsed", "/unparsed"})
        server.route(path, [](const HttpRequest&) { return HttpResponse{}; });
    // The platform is written in capitals here and comes back to the page as qq. The zero timeout
    // starts the second sign-in in a later turn of the page's event loop, after the first call has
    // returned.
    script = "ZVTJSBridge({methodName:'login', platform:'QQ', callbackMethod:'heard'});\n"
             "setTimeout(function () {"
             "  ZVTJSBridge({methodName:'login', platform:'sina', callbackMethod:'heard'}); }, 0);";
    // The nickname holds both kinds of quote, which end strings in JSON or script unless they are
    // escaped. Status -1 makes Weibo refuse, which the page hears as the empty text.
    const QJsonObject vendors{
        {QStringLiteral("qq"), qqSignIn(QStringLiteral("O'B\"x"))},
        {QStringLiteral("weibo"),
         QJsonObject{{QStringLiteral("auth"), QJsonObject{{QStringLiteral("status"), -1}}}}}};
    RunningApp app(signInApp(server, vendors));
    ASSERT_TRUE(app.start()) << app.standardError().constData();

    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/heard") == 2; }, 30000));
    // Of the two texts one can be parsed. The page fetches /parsed after /heard, so having both
    // /heard requests doesn't mean that this one has arrived.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/parsed") == 1; }, 10000));
    EXPECT_EQ(decodedQuery(*firstTo(server, "/parsed")), QStringLiteral("qq|O'B\"x"));
    QStringList heard;
    // The QQ and Weibo answers may come in either order, so the texts are collected and searched,
    // not compared by position.
    for (const HttpRequest& request : server.requests())
        if (request.path == "/heard") heard.append(decodedQuery(request));
    EXPECT_TRUE(heard.contains(QString())) << "the refused sign-in answers the empty text";
    EXPECT_TRUE(std::none_of(heard.begin(), heard.end(),
                             [](const QString& text) { return text.contains(QLatin1Char('\n')); }));
    EXPECT_EQ(app.stop(), 0);
}
