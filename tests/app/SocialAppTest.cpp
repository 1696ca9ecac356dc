// Sharing and signing in from real pages in the running app, against the simulated vendors'
// apps and a loopback server standing in for the vendors' open APIs and the provider.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/TestImages.h"
#include "support/TlsServer.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

QByteArray png(const QImage& image) {
    return encodedImage(image, "PNG");
}

// The third argument stays fixed at 7 for both sizes, so the tests that need a picture differ in
// its dimensions alone.
QImage noise(int width, int height) {
    return noiseImage(width, height, 7);
}

HttpResponse json(const QByteArray& body) {
    return jsonResponse(body);
}

/// The app with every vendor set up, its services on the loopback server, and a page that
/// runs `script` and tells the server what its callback `heard`.
class SocialApp : public testing::Test {
protected:
    // Registers the two routes that the tests share. gtest runs this before the test body, so the
    // page handler captures the fixture and reads `head` and `script` when the page is asked for.
    // A test can therefore still set both, as long as it does so before start().
    void SetUp() override {
        server.route("/", [this](const HttpRequest&) {
            HttpResponse response;
            // The solid red background is a signal for the tests: a red pixel in the middle of a
            // screenshot means that the page is drawn and nothing covers it. `script` comes after
            // the definition of heard(), so it may call it or name it as a callback at once.
            response.body = "<html><head><title>Page T</title>" + head +
                            "</head><body style='margin:0;background:#ff0000;height:2000px'>"
                            "<script>function heard(t) {"
                            " fetch('/heard?' + encodeURIComponent(t)); }\n" +
                            script + "</script></body></html>";
            return response;
        });
        // The reply carries nothing. What the page heard travels in the query of the request, and
        // heard() below reads it back from the requests the server has kept.
        server.route("/heard", [](const HttpRequest&) { return HttpResponse{}; });
    }

    // Builds the whole configuration from the fixture's members and launches the app, so a test
    // sets `vendors`, `systemVersion` and the extra maps first; a later change has no effect on
    // the running app. Calling it again replaces the app, which is why the test that loops over
    // cases stops the app at the end of each round.
    void start() {
        RunningApp::Config config;
        config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()},
                           {QStringLiteral("is_share"), QStringLiteral("1")},
                           {QStringLiteral("is_login"), QStringLiteral("1")},
                           {QStringLiteral("isOXSai"), QStringLiteral("1")},
                           {QStringLiteral("JsSignInWithApple"), QStringLiteral("1")},
                           {QStringLiteral("is_nav_menu"), QStringLiteral("1")},
                           {QStringLiteral("controlHidenNavBar"), QStringLiteral("1")},
                           {QStringLiteral("NavBarAlpha"), QStringLiteral("1")},
                           {QStringLiteral("NavBarRightBtnFunction"), QStringLiteral("0")},
                           {QStringLiteral("WXAppSecret"), QStringLiteral("WXS3CRET")},
                           {QStringLiteral("SinaRedirectURL"), QStringLiteral("https://r.test/cb")},
                           {QStringLiteral("OXapp_id"), QStringLiteral("OXAPP")},
                           {QStringLiteral("OXappMasterSecret"), QStringLiteral("MASTER")}};
        for (auto it = extraSettings.begin(); it != extraSettings.end(); ++it)
            config.settings.insert(it.key(), it.value());
        // Makes one URL type with a single scheme, wrapped in a list as the property list format
        // wants it. The schemes matter to the results: "wx3003" comes back as the appid of the
        // WeChat token request.
        const auto type = [](const char* name, const char* scheme) {
            return QVariantMap{
                {QStringLiteral("CFBundleURLName"), QLatin1String(name)},
                {QStringLiteral("CFBundleURLSchemes"), QStringList{QLatin1String(scheme)}}};
        };
        const QString origin = server.url().toString().chopped(1);
        QVariantMap services{{QStringLiteral("wechat"), origin},
                             {QStringLiteral("qq"), origin},
                             {QStringLiteral("weibo"), origin},
                             {QStringLiteral("provider"), origin},
                             {QStringLiteral("oneKey"), origin}};
        // Inserting after the defaults replaces an entry of the same name. The one-key test uses
        // this to move "oneKey" to a TLS server while "provider" and the others stay on the
        // loopback server.
        for (auto it = extraServices.begin(); it != extraServices.end(); ++it)
            services.insert(it.key(), it.value());
        config.info = {{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.social")},
                       {QStringLiteral("CFBundleURLTypes"),
                        QVariantList{type("wxId", "wx3003"), type("tencentId", "tencent1001"),
                                     type("weiboId", "wb2002")}},
                       {QStringLiteral("Services"), services}};
        // The screen is 375 by 667 points at scale 2. The coordinates in touch() and the pixel
        // positions read from screenshot() are both in these points, so changing the size here
        // means working out every position in the tests again.
        config.device =
            QJsonObject{{QStringLiteral("network"), QStringLiteral("wifi")},
                        {QStringLiteral("systemVersion"), systemVersion},
                        {QStringLiteral("screen"), QJsonObject{{QStringLiteral("width"), 375},
                                                               {QStringLiteral("height"), 667},
                                                               {QStringLiteral("scale"), 2}}},
                        {QStringLiteral("apps"), QJsonArray{"weixin", "mqq", "sinaweibo"}},
                        {QStringLiteral("vendors"), vendors}};
        // Runs last, so that an entry given by the test wins over the same key above. The device
        // must already be assigned for the arrow to be valid.
        for (auto it = extraDevice.begin(); it != extraDevice.end(); ++it)
            config.device->insert(it.key(), it.value());
        app = std::make_unique<RunningApp>(config);
        ASSERT_TRUE(app->start()) << app->standardError().constData();
    }

    // Collects the page's answers in the order the server holds them. The number 7 is the length
    // of "/heard?", so a target of "/heard?u1%2Ctok" gives "u1,tok". An empty answer still counts
    // as an entry, with an empty text. The server lives as long as the fixture, so answers from an
    // app that was stopped earlier in the same test remain in the list.
    QStringList heard() const {
        QStringList texts;
        for (const HttpRequest& request : server.requests())
            if (request.path == "/heard")
                texts.append(QUrl::fromPercentEncoding(request.target.mid(7)));
        return texts;
    }
    // Compares the path without its query and hands back a copy of the earliest match, or nothing.
    // Callers that dereference the result directly first wait for something that depends on the
    // request having arrived.
    std::optional<HttpRequest> firstTo(const QByteArray& path) const {
        for (const HttpRequest& request : server.requests())
            if (request.path == path) return request;
        return std::nullopt;
    }
    // Filters the app's journal afresh on each call, so polling it in waitUntil() sees new lines.
    // Tests often take value(0) of the result, which yields an empty object instead of failing
    // when there is no such call.
    QList<QJsonObject> calls(const QString& call) const {
        QList<QJsonObject> lines;
        for (const QJsonObject& line : app->journal())
            if (line.value(QStringLiteral("call")) == call) lines.append(line);
        return lines;
    }
    // Matches on the title as well as the kind of line, so an alert with another title does not
    // end the wait. The result is empty when the time runs out.
    std::optional<QJsonObject> alertWithTitle(const QString& title, int milliseconds = 15000) {
        return app->waitForJournal(
            [&title](const QJsonObject& line) {
                return line.value(QStringLiteral("call")) == QLatin1String("alert") &&
                       line.value(QStringLiteral("title")) == title;
            },
            milliseconds);
    }
    // Takes a position in points of the 375 by 667 screen and sends it as "x,y"; the point (345,
    // 42) goes out as "345,42".
    void touch(QPoint at) {
        EXPECT_EQ(
            app->send(QStringLiteral("touch"), QStringLiteral("%1,%2").arg(at.x()).arg(at.y())),
            QStringLiteral("ok"));
    }
    // Returns the current screen at one pixel per point. The reply "ok" does not name the picture;
    // the journal line does. The lines are therefore counted before the command, and the last one
    // is read once the count has grown, so an older picture is not taken for the new one.
    QImage screenshot() {
        const qsizetype before = calls(QStringLiteral("screenshot")).size();
        EXPECT_EQ(app->send(QStringLiteral("screenshot")), QStringLiteral("ok"));
        EXPECT_TRUE(waitUntil([&] { return calls(QStringLiteral("screenshot")).size() > before; }));
        const QString file =
            calls(QStringLiteral("screenshot")).last().value(QStringLiteral("file")).toString();
        const QImage shot(app->dataDirectory() + QStringLiteral("/device/album/") + file);
        // Brings the picture to the size of the screen in points, so that a position means the
        // same here as in touch(). At scale 2 a shot of 750 by 1334 pixels is halved.
        return shot.scaled(375, 667);
    }
    /// The journal's text, to look for what must never be written there.
    QByteArray journalText() const {
        // Joins the lines in compact form, which is enough for the plain byte search that the
        // tests do with contains().
        QByteArray text;
        for (const QJsonObject& line : app->journal())
            text += QJsonDocument(line).toJson(QJsonDocument::Compact);
        return text;
    }

    // Declared before `app`, so it is destroyed after it: members go in reverse order, and the
    // server still exists while the app is being torn down.
    LoopbackServer server;
    // Markup placed in the page's head, after its title "Page T".
    QByteArray head;
    QByteArray script;
    // What the simulated vendors' apps will answer, keyed by vendor. It is read in start().
    QJsonObject vendors;
    // High enough for the account sign-in to be available; the sign-in test lowers it to 12.4 to
    // see the refusal.
    QString systemVersion = QStringLiteral("13.3");
    QVariantMap extraSettings;
    QVariantMap extraServices;
    QJsonObject extraDevice;
    std::unique_ptr<RunningApp> app;
};

} // namespace

TEST_F(SocialApp, TheBarsShareButtonSharesWhatThePageNames) {
    // Two descriptions in one page settle which one counts: the share below must carry "D2", the
    // later one.
    head = "<meta name='description' content='D1'><meta name='description' content='D2'>";
    // Gives the page a second candidate for the title. The share is expected to carry "Bar T" from
    // this element and not "Page T" from the head.
    script = "document.write(\"<div class='ZVTTitle'>Bar T</div>\");";
    vendors = {
        {QStringLiteral("wechat"),
         QJsonObject{{QStringLiteral("share"), QJsonObject{{QStringLiteral("errCode"), 0}}}}}};
    start();
    // The point (187, 333) is the middle of the screen. Waiting for red there makes sure the page,
    // which names the title and the description, is drawn before the button is touched.
    ASSERT_TRUE(
        waitUntil([&] { return screenshot().pixelColor(187, 333) == QColor(Qt::red); }, 30000));
    // The bar's right button, 44 points square, 8 from the edge, under the status bar.
    std::optional<QJsonObject> shown;
    // The touch is repeated until the panel is reported, because one that comes too early may find
    // no button. Each round waits up to a second for the panel, and the whole attempt ends after
    // thirty.
    ASSERT_TRUE(waitUntil(
        [&] {
            // Works out to (345, 42): half of the 44 points in from the button's right edge, and
            // half of them down from the 20 points of the status bar.
            touch({375 - 8 - 22, 20 + 22});
            shown = app->waitForCall(QStringLiteral("sharePanel"), 1000);
            return shown.has_value();
        },
        30000));
    EXPECT_EQ(
        shown->value(QStringLiteral("items")).toArray(),
        QJsonArray({"朋友圈", "微信好友", "QQ空间", "QQ好友", "微博", "系统分享", "复制链接"}));
    // "微信好友", second of seven, first row of a two-row grid.
    touch({93 + 47, 404 + 53});
    const auto sent = app->waitForCall(QStringLiteral("wechat.send"));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->value(QStringLiteral("kind")), QStringLiteral("webpage"));
    // Scene 0 is WeChat's chat with a friend, which matches the item that was touched; the
    // timeline has a scene of its own.
    EXPECT_EQ(sent->value(QStringLiteral("scene")).toInt(), 0);
    EXPECT_EQ(sent->value(QStringLiteral("title")).toString(), QStringLiteral("Bar T"));
    EXPECT_EQ(sent->value(QStringLiteral("description")).toString(), QStringLiteral("D2"));
    EXPECT_EQ(sent->value(QStringLiteral("url")), server.url(QStringLiteral("/")).toString());
    EXPECT_EQ(app->stop(), 0);
}

TEST_F(SocialApp, PicturesFromTheWebReachTheSheetAndAMiniProgramsCardStaysSmall) {
    // The source pictures are larger than any size expected below, so each path has to scale them
    // down. The 2:1 shape shows that the proportions survive.
    const QByteArray wide = png(noise(2000, 1000));
    const QByteArray square = png(noise(3000, 3000));
    server.route("/wide.png", [&wide](const HttpRequest& request) {
        return HttpResponse::file(wide, "image/png", request);
    });
    server.route("/square.png", [&square](const HttpRequest& request) {
        return HttpResponse::file(square, "image/png", request);
    });
    // Starts all three shares as the page loads. The numbers after the question mark make the
    // addresses differ while the same route serves them. "/missing.png" has no route and stands in
    // the middle of its list, to show that a picture that cannot be had does not stop those after
    // it. Only shareApplet names a callback.
    script = "var o = location.origin;\n"
             "ZVTJSBridge({methodName:'ShareMultiImage', descript:'never shared', data:"
             " [o + '/wide.png?1', o + '/wide.png?2', o + '/missing.png', o + '/wide.png?3',"
             "  o + '/wide.png?4']});\n"
             "ZVTJSBridge({methodName:'systemShareImgs',"
             " images: [o + '/wide.png?5', o + '/wide.png?6']});\n"
             "ZVTJSBridge({methodName:'shareApplet', imageUrl: o + '/square.png',"
             " pageUrl:'https://site.test/p', appletId:'gh_1', path:'/x', title:'T',"
             " callbackMethod:'heard'});";
    vendors = {
        {QStringLiteral("wechat"),
         QJsonObject{{QStringLiteral("share"), QJsonObject{{QStringLiteral("errCode"), 0}}}}}};
    start();

    // The timeline's sheet leaves out the other networks; the device's own sheet nothing.
    ASSERT_TRUE(
        waitUntil([&] { return calls(QStringLiteral("activitySheet")).size() == 2; }, 60000));
    // The two sheets may be reported in either order, so they are told apart by their exclusions:
    // an empty list marks the device's own sheet. Were both of the same kind, one object would
    // stay empty and its checks would fail.
    QJsonObject timeline, full;
    for (const QJsonObject& sheet : calls(QStringLiteral("activitySheet")))
        (sheet.value(QStringLiteral("excluded")).toArray().isEmpty() ? full : timeline) = sheet;
    // Five addresses went in and four pictures come out, the missing one being left out. Each is
    // reduced from 2000 by 1000 to a width of 640.
    EXPECT_EQ(timeline.value(QStringLiteral("images")).toArray(),
              QJsonArray({"640x320", "640x320", "640x320", "640x320"}));
    EXPECT_EQ(timeline.value(QStringLiteral("excluded")).toArray().size(), 15);
    // This sheet gets larger pictures than the timeline's. 905 by 453 keeps the 2:1 shape and has
    // about 410,000 pixels, nearly the area of a 640 by 640 square.
    EXPECT_EQ(full.value(QStringLiteral("images")).toArray(), QJsonArray({"905x453", "905x453"}));

    const auto card = app->waitForCall(QStringLiteral("wechat.send"), 60000);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->value(QStringLiteral("kind")), QStringLiteral("miniProgram"));
    EXPECT_EQ(card->value(QStringLiteral("scene")).toInt(), 0);
    EXPECT_EQ(card->value(QStringLiteral("userName")), QStringLiteral("gh_1"));
    EXPECT_GT(card->value(QStringLiteral("imageBytes")).toInt(), 0);
    // 131072 bytes is 128 KiB, the most WeChat takes for a mini program card's picture. The lower
    // bound above rules out meeting the limit by sending no picture.
    EXPECT_LE(card->value(QStringLiteral("imageBytes")).toInt(), 131072);
    ASSERT_TRUE(waitUntil([&] { return !heard().isEmpty(); }, 20000));
    EXPECT_EQ(heard(), QStringList{QStringLiteral("1")});

    EXPECT_EQ(app->stop(), 0);
}

TEST_F(SocialApp, AWeChatSignInExchangesTheCodeAndARefusedExchangeAnswersNothing) {
    // Lets one route answer differently over time. The handler captures it by reference and raises
    // it before comparing, so the first exchange sees 1 and gets a token, and later ones get the
    // error.
    int exchanges = 0;
    server.route("/sns/oauth2/access_token", [&exchanges](const HttpRequest&) {
        // The second sign-in's code is refused.
        return json(++exchanges == 1 ? R"({"access_token":"TOK","openid":"OID"})"
                                     : R"({"errcode":40029,"errmsg":"invalid code"})");
    });
    server.route("/sns/userinfo", [](const HttpRequest&) {
        return json(R"({"openid":"OID","nickname":"N","sex":1,"headimgurl":"http://h/1"})");
    });
    // Chains the two sign-ins: the first answer raises the counter to 1 and starts the second,
    // whose answer raises it to 2 and ends the chain. Running them one after the other keeps
    // heard()[0] the success and heard()[1] the refusal.
    script = "var signedIn = 0;\n"
             "function signIn() {"
             " ZVTJSBridge({methodName:'login', platform:'weixin', callbackMethod:'answered'}); }\n"
             "function answered(t) { heard(t); if (++signedIn == 1) signIn(); }\n"
             "signIn();";
    vendors = {{QStringLiteral("wechat"),
                QJsonObject{{QStringLiteral("auth"),
                             QJsonObject{{QStringLiteral("errCode"), 0},
                                         {QStringLiteral("code"), QStringLiteral("C")}}}}}};
    start();

    // Both answers are needed before the requests are examined, since the count of profile
    // requests below is only meaningful once the refused exchange is over.
    ASSERT_TRUE(waitUntil([&] { return heard().size() == 2; }, 30000));
    // Compares the full target, so the order of the parameters is fixed too. The appid comes from
    // the app's URL scheme, the secret from its settings and the code from the simulated vendor.
    EXPECT_EQ(firstTo("/sns/oauth2/access_token")->target,
              "/sns/oauth2/access_token?appid=wx3003&secret=WXS3CRET&code=C"
              "&grant_type=authorization_code");
    EXPECT_EQ(firstTo("/sns/userinfo")->target, "/sns/userinfo?access_token=TOK&openid=OID");
    EXPECT_EQ(server.requestCount("/sns/userinfo"), 1) << "a refused code asks for no profile";

    const QJsonObject user = QJsonDocument::fromJson(heard()[0].toUtf8()).object();
    EXPECT_EQ(user.value(QStringLiteral("platform")), QStringLiteral("weixin"));
    // The provider's number 1 reaches the page as a word. The picture's address is given under two
    // keys, both checked below.
    EXPECT_EQ(user.value(QStringLiteral("sex")), QStringLiteral("男"));
    EXPECT_EQ(user.value(QStringLiteral("headimgurl")), QStringLiteral("http://h/1"));
    EXPECT_EQ(user.value(QStringLiteral("head_imgurl")), QStringLiteral("http://h/1"));
    EXPECT_EQ(user.value(QStringLiteral("access_token")), QStringLiteral("TOK"));
    EXPECT_EQ(user.value(QStringLiteral("openid")), QStringLiteral("OID"));
    // The callback does run after a refused exchange, but with an empty text. That is why two
    // answers can be awaited above.
    EXPECT_EQ(heard()[1], QString()) << "{\"errcode\":40029} signs no one in";
    EXPECT_FALSE(journalText().contains("WXS3CRET"));
    EXPECT_FALSE(journalText().contains("TOK"));
    EXPECT_EQ(app->stop(), 0);
}

// Signs in and then shares from the same page, so that the token obtained by the first step is
// there for the second. The share itself is given no token by the page.
TEST_F(SocialApp, AWeiboSignInGivesItsTokenToTheNextShare) {
    server.route("/2/users/show.json", [](const HttpRequest&) {
        return json(R"({"idstr":"I","gender":"n","screen_name":"S","avatar_hd":"http://a/h"})");
    });
    // The same callback serves both steps. After the sign-in `n` is 1 and the share is started;
    // after the share `n` is 2 and the function returns, which keeps it from sharing again without
    // end.
    script = "var n = 0;\n"
             "function answered(t) { heard(t); if (++n > 1) return;"
             " ZVTJSBridge({methodName:'ShareImgWithTxt', platform:'SINA', title:'Hi',"
             "  content:'never shared', targetUrl:'http://a/b', callbackMethod:'answered'}); }\n"
             "ZVTJSBridge({methodName:'login', platform:'Sina', callbackMethod:'answered'});\n";
    vendors = {
        {QStringLiteral("weibo"),
         QJsonObject{{QStringLiteral("auth"),
                      QJsonObject{{QStringLiteral("status"), 0},
                                  {QStringLiteral("accessToken"), QStringLiteral("WBTOKEN")},
                                  {QStringLiteral("userId"), QStringLiteral("U9")}}},
                     {QStringLiteral("share"), QJsonObject{{QStringLiteral("status"), 0}}}}}};
    start();

    ASSERT_TRUE(waitUntil([&] { return heard().size() == 2; }, 30000));
    // Reads the parameters by name, so their order in the address does not matter here, unlike in
    // the WeChat test.
    const QUrlQuery asked(QUrl(QString::fromLatin1(firstTo("/2/users/show.json")->target)));
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("access_token")), QStringLiteral("WBTOKEN"));
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("uid")), QStringLiteral("U9"));
    const QJsonObject user = QJsonDocument::fromJson(heard()[0].toUtf8()).object();
    EXPECT_EQ(user.value(QStringLiteral("platform")), QStringLiteral("sina"));
    EXPECT_EQ(user.value(QStringLiteral("sex")), QStringLiteral("不详"));
    // The page's openid is the profile's "idstr", not the "U9" of the vendor's sign-in, which
    // serves only to ask for the profile. The different values keep the two from being confused.
    EXPECT_EQ(user.value(QStringLiteral("openid")), QStringLiteral("I"));
    EXPECT_EQ(user.value(QStringLiteral("nickname")), QStringLiteral("S"));
    EXPECT_EQ(user.value(QStringLiteral("head_imgurl")), QStringLiteral("http://a/h"));
    EXPECT_EQ(user.value(QStringLiteral("token")), QStringLiteral("WBTOKEN"));

    const auto shared = calls(QStringLiteral("weibo.share")).value(0);
    EXPECT_EQ(shared.value(QStringLiteral("text")), QStringLiteral("Hihttp://a/b"));
    EXPECT_EQ(shared.value(QStringLiteral("scope")), QStringLiteral("all"));
    EXPECT_EQ(shared.value(QStringLiteral("redirectUri")), QStringLiteral("https://r.test/cb"));
    // The journal records whether a token went along and not the token itself, which lets the
    // search for "WBTOKEN" below come up empty.
    EXPECT_TRUE(shared.value(QStringLiteral("withToken")).toBool()) << "the sign-in's token";
    EXPECT_EQ(calls(QStringLiteral("weibo.auth")).value(0).value(QStringLiteral("redirectUri")),
              QStringLiteral("https://r.test/cb"));
    EXPECT_EQ(heard()[1], QStringLiteral("1"));
    EXPECT_FALSE(journalText().contains("WBTOKEN"));
    EXPECT_EQ(app->stop(), 0);
}

// The two shares go by different calls: a page with an address goes through qq.send with a flag
// for QZone, a lone picture through qq.sendToQZone.
TEST_F(SocialApp, QZoneTakesANewsCardOrThePictureAlone) {
    server.route("/p.png", [](const HttpRequest& request) {
        return HttpResponse::file(png(noise(40, 40)), "image/png", request);
    });
    script = "ZVTJSBridge({methodName:'ShareImgWithTxt', platform:'QZONE', title:'T',"
             " content:'C', targetUrl:'https://site.test/q', callbackMethod:'heard'});\n"
             "ZVTJSBridge({methodName:'ShareImgByPlatfrom', platform:'QZONE',"
             " imageurl: location.origin + '/p.png', callbackMethod:'heard'});";
    vendors = {{QStringLiteral("qq"),
                QJsonObject{{QStringLiteral("share"),
                             QJsonObject{{QStringLiteral("result"), QStringLiteral("0")}}}}}};
    start();
    // The picture's share is the one to wait for, since it is asked second and its picture must be
    // fetched first. The news card needs no download, so its line is read without a wait of its
    // own.
    ASSERT_TRUE(app->waitForCall(QStringLiteral("qq.sendToQZone"), 30000));
    const QJsonObject news = calls(QStringLiteral("qq.send")).value(0);
    EXPECT_EQ(news.value(QStringLiteral("kind")), QStringLiteral("news"));
    EXPECT_EQ(news.value(QStringLiteral("qzoneFlag")).toInt(), 1);
    EXPECT_EQ(news.value(QStringLiteral("url")), QStringLiteral("https://site.test/q"));
    const QJsonObject picture = calls(QStringLiteral("qq.sendToQZone")).value(0);
    EXPECT_EQ(picture.value(QStringLiteral("kind")), QStringLiteral("imageArrayForQZone"));
    EXPECT_EQ(picture.value(QStringLiteral("images")).toArray().size(), 1);
    EXPECT_GT(picture.value(QStringLiteral("images")).toArray().at(0).toInt(), 0);
    // Exactly one such call shows that the picture was not sent by this way as well.
    EXPECT_EQ(calls(QStringLiteral("qq.send")).size(), 1);
    EXPECT_EQ(app->stop(), 0);
}

TEST_F(SocialApp, TheAccountSignInAnswersItsSuccessAndAlertsEverythingElse) {
    struct Case {
        const char* name;
        QJsonObject apple;
        const char* version;
        // Decides which half of the loop applies. With a value, the page must hear that text;
        // without one, the alert's title and message are checked instead.
        std::optional<QString> answer;
        QString title;
        QString message;
    };
    // A success gives the user and the identity token joined by a comma, "u1,tok". Error 1001 is
    // Apple's code for a cancelled request. In the last case the vendor would succeed, so the
    // refusal can come only from the version 12.4, as Apple's sign-in begins with iOS 13.
    const Case cases[] = {
        {"success",
         {{QStringLiteral("result"), QStringLiteral("success")},
          {QStringLiteral("user"), QStringLiteral("u1")},
          {QStringLiteral("identityToken"), QStringLiteral("tok")}},
         "13.3",
         QStringLiteral("u1,tok"),
         {},
         {}},
        {"cancel",
         {{QStringLiteral("error"), 1001}},
         "13.3",
         std::nullopt,
         QStringLiteral("授权失败"),
         QStringLiteral("用户取消了授权请求")},
        {"version 12",
         {{QStringLiteral("result"), QStringLiteral("success")},
          {QStringLiteral("user"), QStringLiteral("u1")}},
         "12.4",
         std::nullopt,
         QStringLiteral("登录失败"),
         QStringLiteral("该系统版本不可用Apple登录")},
    };
    script = "ZVTJSBridge({methodName:'JsSignInWithApple', callbackMethod:'heard'});";
    for (const Case& c : cases) {
        vendors = {{QStringLiteral("apple"), c.apple}};
        systemVersion = QLatin1String(c.version);
        // Taken before start(), because the page signs in as soon as it loads. The server keeps
        // the answers of earlier cases, so a new one is recognised by the list growing and not by
        // its being non-empty.
        const qsizetype before = heard().size();
        start();
        if (c.answer) {
            ASSERT_TRUE(waitUntil([&] { return heard().size() > before; }, 30000)) << c.name;
            EXPECT_EQ(heard().last(), *c.answer) << c.name;
        } else {
            const auto shown = alertWithTitle(c.title, 30000);
            ASSERT_TRUE(shown) << c.name;
            EXPECT_EQ(shown->value(QStringLiteral("message")).toString(), c.message) << c.name;
            EXPECT_EQ(shown->value(QStringLiteral("buttons")).toArray(), QJsonArray({"确定"}));
            // Checked after the alert has appeared, when the sign-in has already been decided.
            EXPECT_EQ(heard().size(), before) << c.name << ": a failure never reaches the page";
        }
        EXPECT_EQ(app->stop(), 0) << c.name;
    }
}

TEST_F(SocialApp, OneKeyLoginAsksTheNumberOverTlsAndSmsRepliesKeepTheirSpaces) {
    TestAuthority authority;
    ASSERT_TRUE(authority.make());
    TlsServer numbers;
    // The number server's reply. Its code and the number inside "object" together form the page's
    // answer, "00000,13800000000".
    numbers.reply = R"({"code":"00000","object":{"tel":"13800000000"}})";
    // Has to come before the address is put together below, since the port is asked of the
    // listening server.
    ASSERT_TRUE(numbers.listen(authority));
    // The device trusts the test's authority as a phone trusts a root its user installed.
    extraDevice = {{QStringLiteral("certificates"), QJsonArray{authority.caPath()}}};
    extraServices = {
        {QStringLiteral("oneKey"), QStringLiteral("https://127.0.0.1:%1").arg(numbers.port())}};
    server.route("/index.php/app/api/record",
                 [](const HttpRequest&) { return json(R"({"code":1})"); });
    // The spaces after the colons and the comma are there on purpose: the page is expected to get
    // the reply without them, while the space inside "sent ok" must remain.
    server.route("/index.php/app/sms/send_sms_code",
                 [](const HttpRequest&) { return json(R"({"code": 1, "msg": "sent ok"})"); });
    script = "ZVTJSBridge({methodName:'OXlogin', callbackMethod:'heard'});\n"
             "ZVTJSBridge({methodName:'SmsStart', phone:'13800000000', smsSecret:'SMSSECRET',"
             " callbackMethod:'heard'});";
    vendors = {
        {QStringLiteral("oneKey"),
         QJsonObject{{QStringLiteral("networkType"), QStringLiteral("1")},
                     {QStringLiteral("result"),
                      QJsonObject{{QStringLiteral("code"), QStringLiteral("00000")},
                                  {QStringLiteral("accessToken"), QStringLiteral("OKT")}}}}}};
    start();

    // The two commands run independently and may answer in either order, so the texts are looked
    // up with contains() and not by position.
    ASSERT_TRUE(waitUntil([&] { return heard().size() == 2; }, 30000));
    EXPECT_TRUE(heard().contains(QStringLiteral("00000,13800000000")));
    EXPECT_TRUE(heard().contains(QStringLiteral(R"({"code":1,"msg":"sent ok"})")));

    // An assertion rather than an expectation, because the next line takes the first body and
    // needs it to exist.
    ASSERT_EQ(numbers.bodies.size(), 1);
    const QJsonObject query = QJsonDocument::fromJson(numbers.bodies[0]).object();
    const QString stamp = query.value(QStringLiteral("time_stamp")).toString();
    const QString id = query.value(QStringLiteral("request_id")).toString();
    EXPECT_EQ(id.size(), 17);
    EXPECT_TRUE(id.startsWith(stamp)) << "one clock reading";
    // The signature is the MD5, in hexadecimal, of the master secret from the settings followed by
    // the request's own time stamp. It is worked out again from the stamp that was sent, so the
    // test does not depend on the clock.
    EXPECT_EQ(query.value(QStringLiteral("sign")).toString(),
              QString::fromLatin1(
                  QCryptographicHash::hash(("MASTER" + stamp).toUtf8(), QCryptographicHash::Md5)
                      .toHex()));
    EXPECT_EQ(query.value(QStringLiteral("access_token")), QStringLiteral("OKT"));

    // The record has no callback in the page, so the two answers above do not show that it has
    // arrived; it needs a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/index.php/app/api/record") == 1; }));
    // The body is form-encoded, which QUrlQuery can take apart like the query of an address. The
    // order number it carries is the vendor's access token.
    const QUrlQuery record(QString::fromUtf8(firstTo("/index.php/app/api/record")->body));
    EXPECT_EQ(record.queryItemValue(QStringLiteral("system_type")), QStringLiteral("1"));
    EXPECT_EQ(record.queryItemValue(QStringLiteral("product_type")), QStringLiteral("2"));
    EXPECT_EQ(record.queryItemValue(QStringLiteral("mobile_order_sn")), QStringLiteral("OKT"));
    EXPECT_EQ(record.queryItemValue(QStringLiteral("package")),
              QStringLiteral("com.example.social"));
    EXPECT_EQ(calls(QStringLiteral("oneKey.loginPage")).size(), 1);
    EXPECT_FALSE(journalText().contains("OKT"));
    EXPECT_FALSE(journalText().contains("SMSSECRET"));
    EXPECT_FALSE(journalText().contains("MASTER"));
    EXPECT_EQ(app->stop(), 0);
}

TEST_F(SocialApp, WithoutMobileDataOneKeyLoginOnlyAsksForIt) {
    // The login starts on a click and not on loading, because the notice goes away by itself: the
    // test must already be looking when it appears, and can ask for it again.
    script = "document.body.onclick = function () {"
             " ZVTJSBridge({methodName:'OXlogin', callbackMethod:'heard'}); };";
    // The result would be a success, as in the test before. The network type "2" is the difference
    // that keeps the login page from opening.
    vendors = {{QStringLiteral("oneKey"),
                QJsonObject{{QStringLiteral("networkType"), QStringLiteral("2")},
                            {QStringLiteral("result"),
                             QJsonObject{{QStringLiteral("code"), QStringLiteral("00000")},
                                         {QStringLiteral("accessToken"), QStringLiteral("T")}}}}}};
    start();
    // A red middle pixel means the page is drawn and no notice lies over it, so the same check
    // serves before the notice and after it.
    const auto page = [](const QImage& shot) {
        return shot.pixelColor(187, 333) == QColor(Qt::red);
    };
    ASSERT_TRUE(waitUntil([&] { return page(screenshot()); }, 30000));
    // The notice is a dark box in the middle of the screen, over the page, and it goes.
    ASSERT_TRUE(waitUntil([&] {
        // Touches the page below the middle, clear of the notice, and then looks along the middle
        // row from 100 to 274. The page's red channel is 255, so a value under 120 belongs to
        // something dark on top. A round that misses the notice touches again.
        touch({187, 500});
        const QImage shot = screenshot();
        for (int x = 100; x < 275; ++x)
            if (shot.pixelColor(x, 333).red() < 120) return true;
        return false;
    }));
    ASSERT_TRUE(waitUntil([&] { return page(screenshot()); }, 10000));
    // Checked once the notice has gone: neither the vendor's login page nor the page's callback
    // has been reached.
    EXPECT_TRUE(calls(QStringLiteral("oneKey.loginPage")).isEmpty());
    EXPECT_TRUE(heard().isEmpty());
    EXPECT_EQ(app->stop(), 0);
}
