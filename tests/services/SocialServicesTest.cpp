// The sign-in and sharing services against the simulated vendor clients and loopback servers
// standing in for the vendors' open APIs.

#include "FakePlatform.h"
#include "backends/simulator/SimulatedSocial.h"
#include "base/Folders.h"
#include "base/Journal.h"
#include "services/social/OXLogin.h"
#include "services/social/QQLoginAndShare.h"
#include "services/social/SignWithAppleTool.h"
#include "services/social/SocialArithmetic.h"
#include "services/social/WBLoginAndShare.h"
#include "services/social/WXLoginAndShare.h"
#include "services/social/WXShareImages.h"
#include "support/LoopbackServer.h"
#include "support/TestBundle.h"
#include "support/TestImages.h"
#include "support/TlsServer.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

QByteArray encoded(const QImage& image, const char* format) {
    return encodedImage(image, format);
}

QImage noise(int width, int height) {
    return noiseImage(width, height, 3);
}

HttpResponse json(const QByteArray& body) {
    return jsonResponse(body);
}

/// A WeChat client that keeps what it is asked to send.
class CapturingWeChat : public platform::WeChatClient {
public:
    QList<platform::WeChatMessage> sent;
    void enableDebugMode() override {}
    void registerApp(const QString&, const QString&) override {}
    bool handleOpenUrl(const QString&) override { return false; }
    bool handleUniversalLink(const QString&) override { return false; }
    bool isInstalled() const override { return true; }
    void sendAuthRequest(const QString&, const QString&) override {}
    void sendMessage(const platform::WeChatMessage& message) override { sent.append(message); }
    void launchMiniProgram(const QString&, const QString&, int) override {}
    void setResponseHandler(std::function<void(const platform::WeChatResponse&)>) override {}
};

/// A bundle whose services are the loopback server, a device, and a journal.
class SocialServices : public testing::Test {
protected:
    QTemporaryDir data;
    QTemporaryDir bundle;
    LoopbackServer server;
    FakeDevice device;
    FakeScreen screen;
    FakeReachability reachability;
    QVariantMap services;

    void SetUp() override {
        ASSERT_TRUE(Folders::setCurrent(data.path()));
        ASSERT_TRUE(journal::open(journalPath()));
        const QString origin = server.url().toString().chopped(1);
        services = {{QStringLiteral("wechat"), origin},
                    {QStringLiteral("qq"), origin},
                    {QStringLiteral("weibo"), origin},
                    {QStringLiteral("provider"), origin}};
        install();
        platform::Platform& p = platform::Platform::current();
        p.device = &device;
        p.screen = &screen;
        p.reachability = &reachability;
    }
    void TearDown() override { platform::Platform::current() = platform::Platform(); }

    void install() {
        const auto type = [](const char* name, const char* scheme) {
            return QVariantMap{
                {QStringLiteral("CFBundleURLName"), QLatin1String(name)},
                {QStringLiteral("CFBundleURLSchemes"), QVariantList{QLatin1String(scheme)}}};
        };
        ASSERT_TRUE(installBundle(
            bundle.path(),
            {{QStringLiteral("WXAppSecret"), QStringLiteral("S3CRET")},
             {QStringLiteral("SinaRedirectURL"), QStringLiteral("https://r.example/cb")},
             {QStringLiteral("OXapp_id"), QStringLiteral("OXAPP")},
             {QStringLiteral("OXappMasterSecret"), QStringLiteral("MASTER")}},
            QVariantMap{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.shell")},
                        {QStringLiteral("CFBundleURLTypes"),
                         QVariantList{type("wxId", "wxAPP"), type("tencentId", "tencent1001"),
                                      type("weiboId", "wb2002")}},
                        {QStringLiteral("Services"), services}}));
    }

    QString journalPath() const { return data.filePath(QStringLiteral("journal.jsonl")); }
    QList<QJsonObject> journalLines(const QString& call) const {
        QFile file(journalPath());
        file.open(QIODevice::ReadOnly);
        QList<QJsonObject> lines;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (const QJsonObject entry = QJsonDocument::fromJson(line).object();
                entry.value(QStringLiteral("call")) == call)
                lines.append(entry);
        return lines;
    }
    QByteArray journalText() const {
        QFile file(journalPath());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
};

struct LoginResult {
    int calls = 0;
    bool success = false;
    std::optional<QVariantMap> user;
    auto block() {
        return [this](bool ok, const std::optional<QVariantMap>& fields) {
            ++calls;
            success = ok;
            user = fields;
        };
    }
};

} // namespace

TEST_F(SocialServices, AWeChatSignInExchangesTheCodeAndReadsTheProfile) {
    server.route("/sns/oauth2/access_token", [](const HttpRequest&) {
        return json(R"({"access_token":"TOK","openid":"OID","expires_in":7200})");
    });
    server.route("/sns/userinfo", [](const HttpRequest&) {
        return json(R"({"openid":"OID","nickname":"N","sex":1,"headimgurl":"http://h/1"})");
    });
    SimulatedWeChat wechat(
        true,
        QJsonObject{
            {QStringLiteral("auth"), QJsonObject{{QStringLiteral("errCode"), 0},
                                                 {QStringLiteral("code"), QStringLiteral("C&1")}}}},
        [&wechat](const QString& address) { wechat.handleOpenUrl(address); });
    wechat.registerApp(QStringLiteral("wxAPP"), {});
    wechat.setResponseHandler([](const platform::WeChatResponse& response) {
        WXLoginAndShare::loginAndShare().wxLoginWithResp(response);
    });
    platform::Platform::current().wechat = &wechat;

    LoginResult result;
    WXLoginAndShare& service = WXLoginAndShare::loginAndShare();
    service.setLonginFinishi(result.block());
    service.wxLoginWithScope(QStringLiteral("snsapi_userinfo"), social::randomState());
    ASSERT_TRUE(waitUntil([&] { return result.calls > 0; }));

    ASSERT_EQ(server.requests().size(), 2);
    // The code is a value like any other: encoded, so it cannot add a field.
    EXPECT_EQ(server.requests()[0].target,
              "/sns/oauth2/"
              "access_token?appid=wxAPP&secret=S3CRET&code=C%261&grant_type=authorization_code");
    EXPECT_EQ(server.requests()[1].target, "/sns/userinfo?access_token=TOK&openid=OID");
    EXPECT_TRUE(result.success);
    const QVariantMap user = result.user.value();
    EXPECT_EQ(user.value(QStringLiteral("sex")).toString(), QStringLiteral("男"));
    EXPECT_EQ(user.value(QStringLiteral("head_imgurl")).toString(), QStringLiteral("http://h/1"));
    EXPECT_EQ(user.value(QStringLiteral("headimgurl")).toString(), QStringLiteral("http://h/1"));
    EXPECT_EQ(user.value(QStringLiteral("access_token")).toString(), QStringLiteral("TOK"));
    EXPECT_EQ(journalLines(QStringLiteral("wechat.auth")).size(), 1);
    EXPECT_FALSE(journalText().contains("S3CRET"));
    EXPECT_FALSE(journalText().contains("TOK"));
}

TEST_F(SocialServices, NoWeChatAnswerButTheGoodOneSignsAnyoneIn) {
    QByteArray tokenReply, profileReply = R"({"openid":"OID"})";
    server.route("/sns/oauth2/access_token", [&](const HttpRequest&) { return json(tokenReply); });
    server.route("/sns/userinfo", [&](const HttpRequest&) { return json(profileReply); });
    WXLoginAndShare& service = WXLoginAndShare::loginAndShare();
    LoginResult result;
    service.setLonginFinishi(result.block());
    const auto signIn = [&](const platform::WeChatResponse& answer) {
        result = {};
        service.setLonginFinishi(result.block());
        service.wxLoginWithScope(QStringLiteral("snsapi_userinfo"), QStringLiteral("S1"));
        service.wxLoginWithResp(answer);
    };
    using Kind = platform::WeChatResponse::Kind;
    struct Case {
        const char* name;
        QByteArray token;
        QByteArray profile;
    };
    const Case refusals[] = {
        {"an error code", R"({"errcode":40029,"errmsg":"invalid code"})", {}},
        {"no open id", R"({"access_token":"T"})", {}},
        {"not an object", R"([1,2])", {}},
        {"not JSON", "<html>busy</html>", {}},
        {"a refused profile", R"({"access_token":"T","openid":"O"})", R"({"errcode":40003})"},
    };
    for (const Case& c : refusals) {
        tokenReply = c.token;
        profileReply = c.profile.isEmpty() ? QByteArray(R"({"openid":"O"})") : c.profile;
        signIn({Kind::Authorization, 0, QStringLiteral("C"), QStringLiteral("S1")});
        ASSERT_TRUE(waitUntil([&] { return result.calls > 0; })) << c.name;
        EXPECT_FALSE(result.success) << c.name;
        EXPECT_FALSE(result.user) << c.name;
    }

    // A cancel answers at once; a forged answer, without our state, does nothing at all.
    signIn({Kind::Authorization, -2, {}, QStringLiteral("S1")});
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.success);
    const qsizetype before = server.requests().size();
    signIn({Kind::Authorization, 0, QStringLiteral("C"), QStringLiteral("123")});
    service.wxLoginWithResp({Kind::Authorization, 0, QStringLiteral("C"), QStringLiteral("123")});
    QCoreApplication::processEvents();
    EXPECT_EQ(result.calls, 0);
    EXPECT_EQ(server.requests().size(), before);

    // Without the service in this build nothing goes out, and the sign-in ends unanswered.
    services.remove(QStringLiteral("wechat"));
    install();
    signIn({Kind::Authorization, 0, QStringLiteral("C"), QStringLiteral("S1")});
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(result.calls, 0);
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(SocialServices, WeChatSharesCarryThumbnailsScenesAndSmallPictures) {
    CapturingWeChat wechat;
    platform::Platform::current().wechat = &wechat;
    WXLoginAndShare& service = WXLoginAndShare::loginAndShare();

    const QByteArray large = encoded(noise(800, 400), "PNG");
    ASSERT_GT(large.size(), 32768);
    service.shareWithTitle(std::nullopt, std::nullopt, QStringLiteral("https://site/a"), large,
                           false, 5, {});
    ASSERT_EQ(wechat.sent.size(), 1);
    const platform::WeChatMessage page = wechat.sent.last();
    EXPECT_EQ(page.kind, platform::WeChatMessage::Kind::WebPage);
    EXPECT_EQ(page.scene, 0);
    EXPECT_EQ(page.title, QStringLiteral("title"));
    EXPECT_EQ(page.description, QStringLiteral("description"));
    EXPECT_EQ(QImage::fromData(page.thumbnail).size(), QSize(220, 110));

    // A large picture without an address takes the screen's aspect; one that does not decode
    // goes without a thumbnail.
    screen.points = QSize(375, 750);
    service.shareWithTitle(std::nullopt, std::nullopt, {}, large, false, 1, {});
    EXPECT_EQ(QImage::fromData(wechat.sent.last().thumbnail).size(), QSize(55, 110));
    EXPECT_EQ(wechat.sent.last().scene, 1);
    EXPECT_EQ(wechat.sent.last().imageData, large);
    service.shareWithTitle(std::nullopt, std::nullopt, {}, QByteArray(40000, 'x'), false, 0, {});
    EXPECT_TRUE(wechat.sent.last().thumbnail.isEmpty());

    // With an address, the thumbnail is the picture there, drawn at the probed size.
    server.route("/big.png", [&large](const HttpRequest& request) {
        return HttpResponse::file(large, "image/png", request);
    });
    service.shareWithTitle(std::nullopt, std::nullopt, {}, large, false, 0,
                           server.url(QStringLiteral("/big.png")).toString());
    ASSERT_TRUE(waitUntil([&] { return wechat.sent.size() == 4; }));
    EXPECT_EQ(QImage::fromData(wechat.sent.last().thumbnail).size(), QSize(220, 110));

    service.shareMusicWithTitle(QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("m"),
                                QStringLiteral("md"), 7, "thumb");
    EXPECT_EQ(wechat.sent.last().scene, 7) << "music keeps its style";
    service.shareMiniProgramWithPageUrl(QStringLiteral("https://p"), QStringLiteral("gh_1"),
                                        QStringLiteral("/x"), QStringLiteral("T"), {},
                                        encoded(noise(3000, 3000), "PNG"));
    const platform::WeChatMessage program = wechat.sent.last();
    EXPECT_EQ(program.kind, platform::WeChatMessage::Kind::MiniProgram);
    EXPECT_LE(program.imageData.size(), social::kMiniProgramImageLimit);
    EXPECT_GT(program.imageData.size(), 0);
    EXPECT_EQ(program.scene, 0);

    std::optional<std::pair<bool, std::optional<QString>>> shared, launched;
    service.setShareFinishi([&](bool ok, const std::optional<QString>& code) {
        shared = {ok, code};
    });
    service.setOpenMiniProgramFinishi([&](bool ok, const std::optional<QString>& code) {
        launched = {ok, code};
    });
    using Kind = platform::WeChatResponse::Kind;
    service.wxLoginWithResp({Kind::Share, -2, {}, {}});
    EXPECT_EQ(shared, std::make_pair(false, std::optional<QString>(QStringLiteral("-2"))));
    service.wxLoginWithResp({Kind::LaunchMiniProgram, 0, {}, {}});
    EXPECT_EQ(launched, std::make_pair(true, std::optional<QString>(QStringLiteral("0"))));
    service.wxLoginWithResp({Kind::Share, -9, {}, {}});
    EXPECT_EQ(shared, std::make_pair(false, std::optional<QString>()));
}

TEST_F(SocialServices, TheMultiImageSheetOffersWhatDownloadedWithinTheLimit) {
    const QByteArray picture = encoded(noise(2000, 1000), "PNG");
    server.route("/p.png", [&picture](const HttpRequest&) {
        HttpResponse response;
        response.contentType = "image/png";
        response.body = picture;
        return response;
    });
    QStringList addresses;
    for (int i = 0; i < 4; ++i)
        addresses.append(server.url(QStringLiteral("/p.png?n=%1").arg(i)).toString());
    addresses.insert(2, server.url(QStringLiteral("/missing.png")).toString());
    WXShareImages::shareImagesToWXSceneTimeline(nullptr, addresses, QStringLiteral("unused"));
    ASSERT_TRUE(
        waitUntil([&] { return !journalLines(QStringLiteral("activitySheet")).isEmpty(); }, 30000));
    const QJsonObject sheet = journalLines(QStringLiteral("activitySheet")).first();
    EXPECT_EQ(sheet.value(QStringLiteral("images")).toArray(),
              QJsonArray({"640x320", "640x320", "640x320", "640x320"}));
    EXPECT_EQ(sheet.value(QStringLiteral("excluded")).toArray().size(), 15);

    // Nothing downloaded: no sheet.
    WXShareImages::shareImagesToSystem(nullptr,
                                       {server.url(QStringLiteral("/missing.png")).toString(),
                                        QStringLiteral("file:///etc/passwd")});
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/missing.png") == 2; }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(journalLines(QStringLiteral("activitySheet")).size(), 1);
}

TEST_F(SocialServices, AQQSignInAsksForTheUnionIdAndTheProfile) {
    server.route("/oauth2.0/me", [](const HttpRequest&) {
        HttpResponse response;
        response.contentType = "text/javascript";
        response.body = R"(callback( {"client_id":"1001","openid":"O","unionid":"U1"} );)";
        return response;
    });
    const QJsonObject outcomes{
        {QStringLiteral("auth"), QJsonObject{{QStringLiteral("result"), QStringLiteral("success")},
                                             {QStringLiteral("openid"), QStringLiteral("O")},
                                             {QStringLiteral("accessToken"), QStringLiteral("T")}}},
        {QStringLiteral("profile"),
         QJsonObject{{QStringLiteral("nickname"), QStringLiteral("N")},
                     {QStringLiteral("gender"), QStringLiteral("男")},
                     {QStringLiteral("figureurl_qq_2"), QStringLiteral("http://f/2")}}},
        {QStringLiteral("share"), QJsonObject{{QStringLiteral("result"), QStringLiteral("0")}}}};
    // The app's routing, in its order: the sign-in client, then the share interface.
    SimulatedQQ qq(true, outcomes, [&qq](const QString& address) {
        if (qq.handleOpenUrl(address) || qq.canHandleOpenUrl(address)) return;
        QQLoginAndShare::loginAndShare().handleShareUrl(address);
    });
    platform::Platform::current().qq = &qq;
    QQLoginAndShare& service = QQLoginAndShare::loginAndShare();
    ASSERT_EQ(
        journalLines(QStringLiteral("qq.registerApp")).value(0).value(QStringLiteral("appId")),
        QStringLiteral("1001"));

    LoginResult result;
    service.setLonginFinishi(result.block());
    service.tencentOAuth()->authorize({QStringLiteral("get_user_info")}, false);
    ASSERT_TRUE(waitUntil([&] { return result.calls > 0; }));
    EXPECT_EQ(server.requests().value(0).target, "/oauth2.0/me?access_token=T&unionid=1");
    EXPECT_TRUE(result.success);
    const QVariantMap user = result.user.value();
    EXPECT_EQ(user.value(QStringLiteral("unionid")).toString(), QStringLiteral("U1"));
    EXPECT_EQ(user.value(QStringLiteral("accessToken")).toString(), QStringLiteral("T"));
    EXPECT_EQ(user.value(QStringLiteral("openid")).toString(), QStringLiteral("O"));
    EXPECT_EQ(user.value(QStringLiteral("sex")).toString(), QStringLiteral("男"));
    EXPECT_EQ(user.value(QStringLiteral("head_imgurl")).toString(), QStringLiteral("http://f/2"));
    EXPECT_FALSE(journalText().contains("\"T\""));

    // QZone: a news card flagged for it through the ordinary send, or the picture through
    // send-to-QZone; QQ's answer reaches the share block past the sign-in client.
    std::optional<bool> shared;
    service.setShareFinishi([&shared](bool ok) { shared = ok; });
    service.qZoneShareWithUrl(QUrl(QStringLiteral("https://site/a")), "img", std::nullopt,
                              std::nullopt, false);
    const QJsonObject news = journalLines(QStringLiteral("qq.send")).value(0);
    EXPECT_EQ(news.value(QStringLiteral("kind")), QStringLiteral("news"));
    EXPECT_EQ(news.value(QStringLiteral("qzoneFlag")).toInt(), 1);
    EXPECT_EQ(news.value(QStringLiteral("title")), QStringLiteral("title"));
    ASSERT_TRUE(waitUntil([&] { return shared.has_value(); }));
    EXPECT_TRUE(*shared);
    service.qZoneShareWithUrl(QUrl(), "img", QStringLiteral("T"), QStringLiteral("D"), false);
    EXPECT_EQ(journalLines(QStringLiteral("qq.sendToQZone")).value(0).value(QStringLiteral("kind")),
              QStringLiteral("imageArrayForQZone"));
    service.qqShareWithUrl(QUrl(), "img", QStringLiteral("T"), QStringLiteral("D"), false);
    const QJsonObject image = journalLines(QStringLiteral("qq.send")).value(1);
    EXPECT_EQ(image.value(QStringLiteral("kind")), QStringLiteral("image"));
    EXPECT_TRUE(image.value(QStringLiteral("title")).isNull()) << "an image has no title";
}

TEST_F(SocialServices, AWeiboSignInReadsTheProfileAndAShareCarriesItsToken) {
    server.route("/2/users/show.json", [](const HttpRequest&) {
        return json(R"({"idstr":"I","gender":"n","screen_name":"S","location":"L"})");
    });
    const QJsonObject outcomes{
        {QStringLiteral("auth"), QJsonObject{{QStringLiteral("status"), 0},
                                             {QStringLiteral("accessToken"), QStringLiteral("WT")},
                                             {QStringLiteral("userId"), QStringLiteral("U")}}},
        {QStringLiteral("share"), QJsonObject{{QStringLiteral("status"), 0}}}};
    SimulatedWeibo weibo(true, outcomes,
                         [&weibo](const QString& address) { weibo.handleOpenUrl(address); });
    weibo.registerApp(QStringLiteral("2002"), {});
    weibo.setResponseHandler([](const platform::WeiboResponse& response) {
        WBLoginAndShare::loginAndShare().wbResponse(response);
    });
    platform::Platform::current().weibo = &weibo;
    WBLoginAndShare& service = WBLoginAndShare::loginAndShare();

    LoginResult result;
    service.setLonginFinishi(result.block());
    service.wbLoginWithRedirectURI(QStringLiteral("ignored"), {});
    ASSERT_TRUE(waitUntil([&] { return result.calls > 0; }));
    const QUrlQuery query(QUrl(QString::fromLatin1(server.requests().value(0).target)));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("access_token")), QStringLiteral("WT"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("uid")), QStringLiteral("U"));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.user->value(QStringLiteral("sex")).toString(), QStringLiteral("不详"));
    EXPECT_EQ(result.user->value(QStringLiteral("openid")).toString(), QStringLiteral("I"));
    EXPECT_EQ(result.user->value(QStringLiteral("token")).toString(), QStringLiteral("WT"));
    EXPECT_EQ(
        journalLines(QStringLiteral("weibo.auth")).value(0).value(QStringLiteral("redirectUri")),
        QStringLiteral("https://r.example/cb"));

    std::optional<bool> shared;
    service.setShareFinishi([&shared](bool ok) { shared = ok; });
    service.shareWithTitle(QStringLiteral("Hi"), "img", {}, false, QStringLiteral("http://a/b"),
                           QStringLiteral("never shared"));
    const QJsonObject share = journalLines(QStringLiteral("weibo.share")).value(0);
    EXPECT_EQ(share.value(QStringLiteral("text")), QStringLiteral("Hihttp://a/b"));
    EXPECT_EQ(share.value(QStringLiteral("scope")), QStringLiteral("all"));
    EXPECT_EQ(share.value(QStringLiteral("redirectUri")), QStringLiteral("https://r.example/cb"));
    EXPECT_TRUE(share.value(QStringLiteral("withToken")).toBool());
    ASSERT_TRUE(waitUntil([&] { return shared.has_value(); }));
    EXPECT_TRUE(*shared);
    EXPECT_EQ(service.wbtoken, QStringLiteral("WT")) << "a share answer without ids keeps them";
    EXPECT_FALSE(journalText().contains("WT"));

    // A refused authorisation never signs anyone in.
    service.wbResponse({platform::WeiboResponse::Kind::Authorization, -1, {}, {}, {}});
    EXPECT_EQ(result.calls, 2);
    EXPECT_FALSE(result.success);
}

TEST_F(SocialServices, TheAccountSignInAnswersOnlyASuccess) {
    struct Case {
        const char* name;
        QJsonObject outcome;
        QString version;
        std::optional<QString> answer;
        std::optional<std::pair<QString, QString>> alert;
    };
    const Case cases[] = {
        {"success",
         {{QStringLiteral("result"), QStringLiteral("success")},
          {QStringLiteral("user"), QStringLiteral("u1")},
          {QStringLiteral("identityToken"), QStringLiteral("tok")}},
         QStringLiteral("13.3"),
         QStringLiteral("u1,tok"),
         std::nullopt},
        {"cancel",
         {{QStringLiteral("error"), 1001}},
         QStringLiteral("13.3"),
         std::nullopt,
         std::make_pair(QStringLiteral("授权失败"), QStringLiteral("用户取消了授权请求"))},
        {"unknown code",
         {{QStringLiteral("error"), 1006}},
         QStringLiteral("14.0"),
         std::nullopt,
         std::make_pair(QStringLiteral("授权失败"), QString())},
        {"old system",
         {{QStringLiteral("result"), QStringLiteral("success")}},
         QStringLiteral("12.4"),
         std::nullopt,
         std::make_pair(QStringLiteral("登录失败"), QStringLiteral("该系统版本不可用Apple登录"))},
    };
    SignWithAppleTool& tool = SignWithAppleTool::SignAppleTool();
    for (const Case& c : cases) {
        SimulatedAppleSignIn apple(c.outcome);
        platform::Platform::current().apple = &apple;
        device.version = c.version;
        std::optional<QString> answer;
        tool.setSignAppleFinish([&answer](const QString& user, const QString& token) {
            answer = user + QLatin1Char(',') + token;
        });
        const qsizetype alertsBefore = journalLines(QStringLiteral("alert")).size();
        tool.ApplySignAppleAuthorization();
        ASSERT_TRUE(waitUntil([&] {
            return answer || journalLines(QStringLiteral("alert")).size() > alertsBefore;
        })) << c.name;
        EXPECT_EQ(answer, c.answer) << c.name;
        if (c.alert) {
            const QJsonObject alert = journalLines(QStringLiteral("alert")).last();
            EXPECT_EQ(alert.value(QStringLiteral("title")).toString(), c.alert->first) << c.name;
            EXPECT_EQ(alert.value(QStringLiteral("message")).toString(), c.alert->second) << c.name;
        }
    }
}

TEST_F(SocialServices, OneKeyLoginQueriesTheNumberOverTlsAndRecordsTheLogin) {
    TestAuthority authority;
    ASSERT_TRUE(authority.make());
    QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
    trusted.addCaCertificate(authority.ca);
    QSslConfiguration::setDefaultConfiguration(trusted);
    TlsServer numbers;
    numbers.reply = R"({"code":"00000","object":{"tel":"13800000000"}})";
    ASSERT_TRUE(numbers.listen(authority));
    services.insert(QStringLiteral("oneKey"),
                    QStringLiteral("https://127.0.0.1:%1").arg(numbers.port()));
    install();
    server.route("/index.php/app/api/record",
                 [](const HttpRequest&) { return json(R"({"code":1})"); });

    SimulatedOneKeyLogin kit(
        QJsonObject{{QStringLiteral("networkType"), QStringLiteral("1")},
                    {QStringLiteral("result"),
                     QJsonObject{{QStringLiteral("code"), QStringLiteral("00000")},
                                 {QStringLiteral("accessToken"), QStringLiteral("OKT")}}}});
    platform::Platform::current().oneKey = &kit;
    OXLogin& login = OXLogin::shareOXLogin();
    std::optional<QString> answer;
    login.setOXSaiFinish([&answer](const QString& code, const QString& phone) {
        answer = code + QLatin1Char(',') + phone;
    });
    login.OXLoginCreat();
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }, 20000));
    EXPECT_EQ(*answer, QStringLiteral("00000,13800000000"));
    EXPECT_TRUE(login.oneKeyToken.isEmpty());

    const QJsonObject body = QJsonDocument::fromJson(numbers.bodies.value(0)).object();
    const QString stamp = body.value(QStringLiteral("time_stamp")).toString();
    EXPECT_EQ(body.value(QStringLiteral("request_id")).toString().size(), 17);
    EXPECT_TRUE(body.value(QStringLiteral("request_id")).toString().startsWith(stamp));
    EXPECT_EQ(body.value(QStringLiteral("sign")).toString(),
              QString::fromLatin1(
                  QCryptographicHash::hash(("MASTER" + stamp).toUtf8(), QCryptographicHash::Md5)
                      .toHex()));
    EXPECT_EQ(body.value(QStringLiteral("access_token")), QStringLiteral("OKT"));
    EXPECT_EQ(body.value(QStringLiteral("app_id")), QStringLiteral("OXAPP"));

    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/index.php/app/api/record") == 1; }));
    const QUrlQuery record(QString::fromUtf8(server.requests().last().body));
    EXPECT_EQ(record.queryItemValue(QStringLiteral("system_type")), QStringLiteral("1"));
    EXPECT_EQ(record.queryItemValue(QStringLiteral("product_type")), QStringLiteral("2"));
    EXPECT_EQ(record.queryItemValue(QStringLiteral("mobile_order_sn")), QStringLiteral("OKT"));
    EXPECT_EQ(record.queryItemValue(QStringLiteral("package")),
              QStringLiteral("com.example.shell"));
    EXPECT_EQ(journalLines(QStringLiteral("oneKey.loginPage"))
                  .value(0)
                  .value(QStringLiteral("agreementChecked")),
              true);
    EXPECT_FALSE(journalText().contains("OKT"));
    EXPECT_FALSE(journalText().contains("MASTER"));

    // "00000" without a number is a failed query; an ignored action type starts nothing.
    answer.reset();
    numbers.reply = R"({"code":"00000"})";
    login.didReceiveAction({{QStringLiteral("action_type"), 2}});
    login.didReceiveAction({{QStringLiteral("action_type"), 3},
                            {QStringLiteral("result"),
                             QVariantMap{{QStringLiteral("code"), QStringLiteral("00000")},
                                         {QStringLiteral("access_token"), QStringLiteral("T2")}}}});
    ASSERT_TRUE(waitUntil([&] { return numbers.bodies.size() == 2; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/index.php/app/api/record") == 2; }));
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(login.oneKeyToken, QStringLiteral("T2")) << "kept until a query succeeds";
}

TEST_F(SocialServices, SmsRepliesReachThePageAsOneLineOrAsTheirFailure) {
    QByteArray reply = R"({"code": 1, "msg": "sent ok"})";
    server.route("/index.php/app/sms/send_sms_code",
                 [&reply](const HttpRequest&) { return json(reply); });
    server.route("/index.php/app/sms/check_code",
                 [&reply](const HttpRequest&) { return json(reply); });
    OXLogin& login = OXLogin::shareOXLogin();
    QStringList answers;
    login.setOXSaiSmsFinish([&answers](const QString& text) { answers.append(text); });

    login.OXSmsStartWithNum(QStringLiteral("13800000000"), QStringLiteral("SMSSECRET"));
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers[0], QStringLiteral(R"({"code":1,"msg":"sent ok"})"));
    const QUrlQuery sent(QString::fromUtf8(server.requests().last().body));
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("sms_secret")), QStringLiteral("SMSSECRET"));
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("phone_num")), QStringLiteral("13800000000"));
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("app_id")), QStringLiteral("OXAPP"));

    // An empty reply cannot be written as JSON: it is that request's failure, reported.
    reply.clear();
    login.OXSmsCheckWithNum(QStringLiteral("13800000000"), QStringLiteral("1234"));
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    EXPECT_TRUE(answers[1].startsWith(QStringLiteral("Error Domain="))) << answers[1].toStdString();
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(server.requests().last().body))
                  .queryItemValue(QStringLiteral("check_code")),
              QStringLiteral("1234"));

    // Without the service nothing goes out, and the page still hears of the failure.
    services.remove(QStringLiteral("provider"));
    install();
    const qsizetype before = server.requests().size();
    login.OXSmsStartWithNum(QStringLiteral("1"), QStringLiteral("SMSSECRET"));
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(server.requests().size(), before);
    EXPECT_FALSE(journalText().contains("SMSSECRET"));
}
