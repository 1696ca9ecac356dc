// The launch screen in the running app, against a loopback page and feed: when the launch
// image leaves, what the page screens hear, and the advertisement of the previous launch.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

QByteArray png(const QColor& colour, const QSize& size = QSize(375, 667)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QJsonObject phone() {
    return {{QStringLiteral("network"), QStringLiteral("wifi")},
            {QStringLiteral("screen"), QJsonObject{{QStringLiteral("width"), 375},
                                                   {QStringLiteral("height"), 667},
                                                   {QStringLiteral("scale"), 1}}}};
}

bool isLaunch(const QJsonObject& entry, const char* key) {
    return entry.value(QStringLiteral("call")) == QLatin1String("launchScreen") &&
           entry.contains(QLatin1String(key));
}

int count999(const RunningApp& app) {
    int posts = 0;
    for (const QJsonObject& entry : app.journal())
        if (isLaunch(entry, "posted")) ++posts;
    return posts;
}

RunningApp::Config launchApp(const LoopbackServer& server, const QVariantMap& extra) {
    RunningApp::Config config;
    config.device = phone();
    config.files = {{QStringLiteral("MyNewlauchImg.png"), png(QColor(20, 60, 200))}};
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()},
                       {QStringLiteral("isRemoveLaunchImg"), QStringLiteral("1")},
                       {QStringLiteral("HiddeLunchImgProsess"), QStringLiteral("0.8")},
                       {QStringLiteral("startPageTime"), QStringLiteral("3")},
                       {QStringLiteral("splashWaitTime"), QStringLiteral("2")},
                       {QStringLiteral("splashAnimator"), QStringLiteral("3")},
                       {QStringLiteral("jumpCanRedeploy"), QStringLiteral("跳过")}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        config.settings.insert(it.key(), *it);
    return config;
}

} // namespace

TEST(LaunchScreen, TheImageSlidesUpAfterItsMinimumTimeOrTheFallbackAndTheScreensHearItOnce) {
    struct Case {
        const char* name;
        bool pageHangs;
        qint64 notBefore;
    };
    for (const Case& c :
         {Case{"the page loads", false, 3000}, Case{"the page hangs", true, 5000}}) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        server.route("/", [&](const HttpRequest&) {
            HttpResponse page;
            page.neverAnswer = c.pageHangs;
            page.body = "<html><body style='background:#fff'>page</body></html>";
            return page;
        });
        RunningApp app(launchApp(server, {}));
        ASSERT_TRUE(app.start()) << app.standardError().constData();
        ASSERT_TRUE(app.waitForJournal([](const QJsonObject& e) { return isLaunch(e, "show"); }));
        const auto exit =
            app.waitForJournal([](const QJsonObject& e) { return isLaunch(e, "exit"); }, 20000);
        ASSERT_TRUE(exit);
        EXPECT_EQ(exit->value(QStringLiteral("exit")), QStringLiteral("image"));
        EXPECT_EQ(exit->value(QStringLiteral("type")), QStringLiteral("3"));
        EXPECT_GE(exit->value(QStringLiteral("at")).toInteger(), c.notBefore);
        ASSERT_TRUE(
            app.waitForJournal([](const QJsonObject& e) { return isLaunch(e, "gone"); }, 10000));
        ASSERT_TRUE(
            app.waitForJournal([](const QJsonObject& e) { return isLaunch(e, "posted"); }, 10000));
        EXPECT_EQ(count999(app), 1);
        EXPECT_EQ(app.stop(), 0);
    }
}

TEST(LaunchScreen, TheSkipButtonCountsDownInTheCornerAndEndsTheLaunchScreen) {
    LoopbackServer server;
    server.route("/", [](const HttpRequest&) { return HttpResponse{}; });
    RunningApp app(launchApp(server, {{QStringLiteral("isShowSkip"), QStringLiteral("1")}}));
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    const auto first = app.waitForJournal([](const QJsonObject& e) { return isLaunch(e, "skip"); });
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value(QStringLiteral("skip")), QStringLiteral("跳过3"));
    EXPECT_EQ(first->value(QStringLiteral("frame")).toArray(), (QJsonArray{305, 60, 60, 30}));
    ASSERT_TRUE(app.waitForJournal(
        [](const QJsonObject& e) {
            return isLaunch(e, "skip") &&
                   e.value(QStringLiteral("skip")) == QStringLiteral("跳过2");
        },
        10000));
    ASSERT_TRUE(
        app.waitForJournal([](const QJsonObject& e) { return isLaunch(e, "gone"); }, 20000));
    EXPECT_EQ(app.stop(), 0);
}

TEST(LaunchScreen, TheFeedsPictureShowsAtTheNextLaunchForItsTime) {
    LoopbackServer server;
    server.route("/", [](const HttpRequest&) { return HttpResponse{}; });
    server.route("/ad.png", [](const HttpRequest& request) {
        return HttpResponse::file(png(QColor(230, 30, 30), QSize(100, 180)), "image/png", request);
    });
    server.route("/feed", [&](const HttpRequest&) {
        HttpResponse feed;
        feed.contentType = "application/json";
        feed.body =
            QJsonDocument(
                QJsonObject{{QStringLiteral("code"), QStringLiteral("200")},
                            {QStringLiteral("datas"),
                             QJsonObject{{QStringLiteral("ad_type"), QStringLiteral("1")},
                                         {QStringLiteral("is_video"), false},
                                         {QStringLiteral("ad_delay_time"), QStringLiteral("3000")},
                                         {QStringLiteral("ad_pic"),
                                          server.url(QStringLiteral("/ad.png")).toString()},
                                         {QStringLiteral("ad_url"),
                                          server.url(QStringLiteral("/landing")).toString()}}}})
                .toJson();
        return feed;
    });
    const QVariantMap advertising{
        {QStringLiteral("is_adve"), QStringLiteral("1")},
        {QStringLiteral("startPageTime"), QStringLiteral("5")},
        {QStringLiteral("api_adve"), server.url(QStringLiteral("/feed")).toString()}};
    RunningApp app(launchApp(server, advertising));
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    // The first launch only fetches: the picture is stored for the next one.
    const QString picture =
        app.dataDirectory() + QStringLiteral("/Library/Caches/advimage/adv.png");
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(picture); }, 20000));
    ASSERT_TRUE(
        app.waitForJournal([](const QJsonObject& e) { return isLaunch(e, "gone"); }, 20000));
    for (const QJsonObject& entry : app.journal())
        EXPECT_FALSE(isLaunch(entry, "show") &&
                     entry.value(QStringLiteral("show")) == QLatin1String("picture"));
    ASSERT_EQ(app.stop(), 0);

    struct Launch {
        QString adveType;
        int seconds;
    };
    for (const Launch& launch : {Launch{QStringLiteral("2"), 5}, Launch{QStringLiteral("1"), 3}}) {
        SCOPED_TRACE(launch.adveType.toStdString());
        QVariantMap settings = advertising;
        settings.insert(QStringLiteral("adveType"), launch.adveType);
        app.writeBundle(launchApp(server, settings));
        QFile::remove(app.journalPath());
        ASSERT_TRUE(app.start()) << app.standardError().constData();
        const auto shown = app.waitForJournal(
            [](const QJsonObject& e) {
                return isLaunch(e, "show") &&
                       e.value(QStringLiteral("show")) == QLatin1String("picture");
            },
            20000);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->value(QStringLiteral("seconds")).toInt(), launch.seconds);
        // On screen: the advertisement's red, not the launch image's blue.
        ASSERT_EQ(app.send(QStringLiteral("screenshot")), QStringLiteral("ok"));
        const auto shot = app.waitForCall(QStringLiteral("screenshot"));
        ASSERT_TRUE(shot);
        const QImage screen(app.dataDirectory() + QStringLiteral("/device/album/") +
                            shot->value(QStringLiteral("file")).toString());
        ASSERT_FALSE(screen.isNull());
        const QColor middle = screen.pixelColor(screen.width() / 2, screen.height() / 2);
        EXPECT_GT(middle.red(), 200);
        EXPECT_LT(middle.blue(), 80);
        const auto exit = app.waitForJournal(
            [](const QJsonObject& e) {
                return isLaunch(e, "exit") &&
                       e.value(QStringLiteral("exit")) == QLatin1String("advertisement");
            },
            20000);
        ASSERT_TRUE(exit);
        ASSERT_TRUE(
            app.waitForJournal([](const QJsonObject& e) { return isLaunch(e, "gone"); }, 10000));
        ASSERT_EQ(app.stop(), 0);
    }
}
