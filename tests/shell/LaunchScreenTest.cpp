// The launch screen in the running app, against a loopback page and feed: when the launch
// image leaves, what the page screens hear, the advertisement of the previous launch (picture
// or video), the server-chosen advertisement, and when the guide pages come.

#include "support/ExampleApp.h"
#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"
#include "support/XHand.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The colour is written without loss, so a test can compare the channel values it reads off the
// screen with the ones passed here. The default size is the screen size that phone() describes, so
// a launch image made this way needs no scaling.
QByteArray png(const QColor& colour, const QSize& size = QSize(375, 667)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// At scale 1 one point is one pixel, which lets the tests state positions and sizes in plain
// screen numbers. The skip button's frame and the "375.000000" in the advertisement request both
// follow from this width.
QJsonObject phone() {
    return {{QStringLiteral("network"), QStringLiteral("wifi")},
            {QStringLiteral("screen"), QJsonObject{{QStringLiteral("width"), 375},
                                                   {QStringLiteral("height"), 667},
                                                   {QStringLiteral("scale"), 1}}}};
}

// A launch screen entry is told apart by which key it has, and the detail of the event sits under
// that same key. For example, an entry with "exit" holds "image" there, and may hold more, such as
// "type" and "at".
bool isLaunch(const QJsonObject& entry, const char* key) {
    return entry.value(QStringLiteral("call")) == QLatin1String("launchScreen") &&
           entry.contains(QLatin1String(key));
}

// Counts what the journal holds at this moment. A caller must first wait for a "posted" entry, or
// the count may be taken before the post is written.
int count999(const RunningApp& app) {
    int posts = 0;
    for (const QJsonObject& entry : app.journal())
        if (isLaunch(entry, "posted")) ++posts;
    return posts;
}

// Builds the configuration the tests share: a phone, a blue launch image and a bundle whose launch
// screen has a minimum time of 3 seconds and a further wait of 2. The server must already be
// listening, because its address is written into the settings.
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
    // The extra settings go in last, so they replace a default with the same key: a test that
    // passes startPageTime "5" gets 5 and not 3.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        config.settings.insert(it.key(), *it);
    return config;
}

// The window as the app sees it now.
QImage screenshot(RunningApp& app) {
    // Reads the journal afresh at each call and keeps the screenshot entries in their order, so
    // last() is the newest.
    const auto shots = [&app] {
        QList<QJsonObject> found;
        for (const QJsonObject& entry : app.journal())
            if (entry.value(QStringLiteral("call")) == QLatin1String("screenshot"))
                found.append(entry);
        return found;
    };
    // The journal still holds earlier screenshots, so a new one is recognised by the count
    // growing. The count must be taken before the command is sent, or a quick answer would be
    // counted as old and the wait would run out.
    const qsizetype before = shots().size();
    if (app.send(QStringLiteral("screenshot")) != QLatin1String("ok")) return {};
    if (!waitUntil([&] { return shots().size() > before; })) return {};
    // The journal gives the bare file name, and the picture lies in the device's album under the
    // data directory. A file that can't be read gives a null image, the same result as a refused
    // command or a wait that ran out.
    return QImage(app.dataDirectory() + QStringLiteral("/device/album/") +
                  shots().last().value(QStringLiteral("file")).toString());
}

// On a 375 by 667 screen this is pixel (187, 333). A null image gives an invalid colour whose
// channels read 0, so a condition that waits for a bright channel stays false and tries again.
QColor middleOf(const QImage& screen) {
    return screen.pixelColor(screen.width() / 2, screen.height() / 2);
}

HttpResponse json(const QJsonObject& object) {
    HttpResponse reply;
    reply.contentType = "application/json";
    reply.body = QJsonDocument(object).toJson();
    return reply;
}

// A feed reply with code "200" describing `datas`.
HttpResponse feedOf(const QJsonObject& datas) {
    return json(
        {{QStringLiteral("code"), QStringLiteral("200")}, {QStringLiteral("datas"), datas}});
}

// The fields of a form post.
QMap<QString, QString> formFields(const QByteArray& body) {
    QMap<QString, QString> fields;
    // An empty body splits into one empty piece, which has no equals sign and is skipped, so the
    // result is an empty map. When a name comes twice, the later value stays.
    for (const QByteArray& pair : body.split('&')) {
        // The split is at the first equals sign, so a value may contain more of them.
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0) continue;
        auto decode = [](QByteArray part) {
            // The plus signs become spaces before the percent codes are decoded. In the other
            // order a real plus would be lost: "1%2B2+3" must give "1+2 3", not "1 2 3".
            return QString::fromUtf8(QByteArray::fromPercentEncoding(part.replace('+', ' ')));
        };
        fields.insert(decode(pair.left(equals)), decode(pair.mid(equals + 1)));
    }
    return fields;
}

// Compares the value as a string, so an entry that holds a number or an object under the key is
// not counted. Like count999, it sees the journal as it stands at the call.
int countOf(const RunningApp& app, const char* key, const QString& value) {
    int found = 0;
    for (const QJsonObject& entry : app.journal())
        if (isLaunch(entry, key) && entry.value(QLatin1String(key)) == value) ++found;
    return found;
}

// How far apart two pictures of one size are: the mean difference of their channels, 0 to 255,
// over the rows from `top` down.
double meanDifference(const QImage& a, const QImage& b, int top) {
    // Every third pixel of every third row is enough for a mean and keeps the work to about a
    // ninth. The bounds come from `a` alone, so `b` must be at least as large.
    double sum = 0;
    qint64 count = 0;
    for (int y = top; y < a.height(); y += 3)
        for (int x = 0; x < a.width(); x += 3) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The three channel differences are added here and counted as three below, which keeps
            // the mean between 0 and 255. A pixel of (20, 60, 200) against white adds 235 + 195 +
            // 55 = 485, a mean of about 162.
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
            count += 3;
        }
    // With no rows to compare, as when `a` is empty or `top` lies below it, the answer is the
    // largest difference. An empty picture therefore can't pass as a close match.
    return count ? sum / double(count) : 255;
}

} // namespace

// The example app's launch picture is phone-sized, three times the window each way. It is
// there when the window first shows, and once it has gone no copy of it stays in memory.
TEST(LaunchScreen, TheExampleAppShowsItsLaunchPictureFromTheFirstFrameAndLetsGoOfItAfter) {
    // The test looks at a real window from outside the app, so where that can't be done it is
    // skipped with the reason and does not fail.
    if (const QString why = XHand::unavailable(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    LoopbackServer server;
    server.route("/", [](const HttpRequest&) {
        HttpResponse page;
        page.body = "<html><body style='background:#fff'>page</body></html>";
        return page;
    });
    RunningApp::Config config = exampleApp(server.url(QStringLiteral("/")).toString());
    // The window has to be on an X display for XHand to find and grab it, so the platform plugin
    // is named here.
    config.environment = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    const auto hand = XHand::find(app.processId());
    ASSERT_TRUE(hand) << "the app's window never showed on the display";
    // The X server shows a mapped window black until the app has drawn into it.
    QImage first;
    // The grab is repeated until a point near the middle of a small grey copy is brighter than
    // black. `first` keeps the frame that met the condition, and the comparisons below use that
    // frame and not a later one.
    ASSERT_TRUE(waitUntil(
        [&] {
            first = hand->grab();
            return !first.isNull() && first.convertToFormat(QImage::Format_Grayscale8)
                                              .scaled(8, 8)
                                              .pixelColor(4, 4)
                                              .value() > 0;
        },
        20000));
    // The timeout of 0 asks about the journal as it is now. If the launch screen had already left,
    // the frame in `first` would say nothing about the launch picture.
    EXPECT_FALSE(app.waitForJournal([](const QJsonObject& e) { return isLaunch(e, "gone"); }, 0))
        << "the launch screen had gone before the window was seen";

    // Below the status bar, the window is the picture, stretched to fill it.
    const QImage picture =
        QImage(QStringLiteral(APPSHELL_SOURCE_DIR "/example/MyNewlauchImg.png"))
            .scaled(first.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    // The top 60 rows are left out because of the status bar. The app and this test may scale the
    // picture a little differently, so the limit is a small mean difference and not equality.
    EXPECT_LT(meanDifference(first.convertToFormat(QImage::Format_RGB32), picture, 60), 8.0);

    ASSERT_TRUE(
        app.waitForJournal([](const QJsonObject& e) { return isLaunch(e, "gone"); }, 20000));
    // Leaving the screen and freeing the picture are two separate events, so the release is waited
    // for on its own after "gone".
    EXPECT_TRUE(app.waitForJournal(
        [](const QJsonObject& e) {
            return isLaunch(e, "released") &&
                   e.value(QLatin1String("released")) == QLatin1String("image");
        },
        10000))
        << "a decoded copy of the launch picture is still held";
    // The same measure as before must now be large: the window shows the page and no longer the
    // picture. The gap between the limits, 8 and 30, keeps a slight difference in scaling from
    // looking like a change.
    EXPECT_GT(meanDifference(hand->grab().convertToFormat(QImage::Format_RGB32), picture, 60),
              30.0);
    EXPECT_EQ(app.stop(), 0);
}

// Runs the same launch twice, once with a page that answers and once with one that never does. The
// first may close after the minimum of 3 seconds. The second can close only through the fallback,
// 3 + 2 = 5 seconds after the start.
TEST(LaunchScreen, TheImageSlidesUpAfterItsMinimumTimeOrTheFallbackAndTheScreensHearItOnce) {
    struct Case {
        const char* name;
        bool pageHangs;
        // The earliest time, in milliseconds, at which the image may begin to leave. There is no
        // matching upper bound, since a busy machine can be late but must never be early.
        qint64 notBefore;
    };
    for (const Case& c :
         {Case{"the page loads", false, 3000}, Case{"the page hangs", true, 5000}}) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        server.route("/", [&](const HttpRequest&) {
            HttpResponse page;
            // A page that is never answered gives the app no load to report, which leaves the
            // fallback as the way out.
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
        // The exit type is the splashAnimator setting, "3", handed through as a string.
        EXPECT_EQ(exit->value(QStringLiteral("type")), QStringLiteral("3"));
        EXPECT_GE(exit->value(QStringLiteral("at")).toInteger(), c.notBefore);
        ASSERT_TRUE(
            app.waitForJournal([](const QJsonObject& e) { return isLaunch(e, "gone"); }, 10000));
        // The post is waited for before it is counted. The count then shows that the page screens
        // heard it once, though both the page's report and the fallback could have led to a close.
        ASSERT_TRUE(
            app.waitForJournal([](const QJsonObject& e) { return isLaunch(e, "posted"); }, 10000));
        EXPECT_EQ(count999(app), 1);
        EXPECT_EQ(app.stop(), 0);
    }
}

// The title is the jumpCanRedeploy text followed by the seconds left, so a startPageTime of 3
// starts it at "跳过3" and the next second makes it "跳过2".
TEST(LaunchScreen, TheSkipButtonCountsDownInTheCornerAndEndsTheLaunchScreen) {
    LoopbackServer server;
    server.route("/", [](const HttpRequest&) { return HttpResponse{}; });
    RunningApp app(launchApp(server, {{QStringLiteral("isShowSkip"), QStringLiteral("1")}}));
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    const auto first = app.waitForJournal([](const QJsonObject& e) { return isLaunch(e, "skip"); });
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value(QStringLiteral("skip")), QStringLiteral("跳过3"));
    // The frame is x, y, width and height. The button ends at 305 + 60 = 365, which is 10 short of
    // the 375 wide screen.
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

// Takes three launches of one app: the first fetches and stores the picture, and the two after it
// show the stored one for different lengths of time. The launches depend on each other and must
// run in this order.
TEST(LaunchScreen, TheFeedsPictureShowsAtTheNextLaunchForItsTime) {
    LoopbackServer server;
    server.route("/", [](const HttpRequest&) { return HttpResponse{}; });
    // The red stands far from the launch image's blue, so one pixel in the middle tells which of
    // the two is on screen.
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
    // The startPageTime of 5 differs on purpose from the feed's 3000 milliseconds. The number of
    // seconds shown later then tells which of the two the app used.
    const QVariantMap advertising{
        {QStringLiteral("is_adve"), QStringLiteral("1")},
        {QStringLiteral("startPageTime"), QStringLiteral("5")},
        {QStringLiteral("api_adve"), server.url(QStringLiteral("/feed")).toString()}};
    RunningApp app(launchApp(server, advertising));
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    // The first launch only fetches: the picture is stored for the next one.
    const QString picture =
        app.dataDirectory() + QStringLiteral("/Library/Caches/advimage/adv.png");
    // The file must be there before the app is stopped, or the next launches would have no picture
    // to show.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(picture); }, 20000));
    ASSERT_TRUE(
        app.waitForJournal([](const QJsonObject& e) { return isLaunch(e, "gone"); }, 20000));
    // The check comes after "gone", when the launch screen is over and the journal holds all it
    // did. An earlier look could miss a picture that was still to come.
    for (const QJsonObject& entry : app.journal())
        EXPECT_FALSE(isLaunch(entry, "show") &&
                     entry.value(QStringLiteral("show")) == QLatin1String("picture"));
    ASSERT_EQ(app.stop(), 0);

    struct Launch {
        QString adveType;
        int seconds;
    };
    // With adveType "2" the picture stays for the 5 seconds of startPageTime. With "1" it stays
    // for the feed's own 3000 milliseconds, which is 3 seconds.
    for (const Launch& launch : {Launch{QStringLiteral("2"), 5}, Launch{QStringLiteral("1"), 3}}) {
        SCOPED_TRACE(launch.adveType.toStdString());
        QVariantMap settings = advertising;
        settings.insert(QStringLiteral("adveType"), launch.adveType);
        // Only the bundle is written again. The same app object starts each time, so the picture
        // stored by the first launch is still in its data directory.
        app.writeBundle(launchApp(server, settings));
        // Without this the waits below could be met by entries that an earlier launch wrote.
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
        // The first screenshot entry is the right one here, because the journal was removed before
        // this launch and no other screenshot has been asked for since.
        const auto shot = app.waitForCall(QStringLiteral("screenshot"));
        ASSERT_TRUE(shot);
        const QImage screen(app.dataDirectory() + QStringLiteral("/device/album/") +
                            shot->value(QStringLiteral("file")).toString());
        ASSERT_FALSE(screen.isNull());
        const QColor middle = screen.pixelColor(screen.width() / 2, screen.height() / 2);
        // The advertisement's middle is near (230, 30, 30) and the launch image's near (20, 60,
        // 200). The two limits leave room for scaling and colour handling, yet the blue image
        // fails both.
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

// Launches twice with a feed that changes in between. The second launch must go by the video
// already stored, both for what it shows and for how it closes, while the newly named picture is
// fetched for later.
TEST(LaunchScreen, ACachedVideoLoopsUnderItsCountdownAndClosesThoughTheFeedNowNamesAPicture) {
    QFile clip(QStringLiteral(APPSHELL_SOURCE_DIR "/tests/shell/data/loop.mp4"));
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    const QByteArray video = clip.readAll();
    LoopbackServer server;
    server.route("/", [](const HttpRequest&) { return HttpResponse{}; });
    server.route("/ad.mp4", [&](const HttpRequest& request) {
        return HttpResponse::file(video, "video/mp4", request);
    });
    server.route("/ad.png", [](const HttpRequest& request) {
        return HttpResponse::file(png(QColor(230, 30, 30), QSize(100, 180)), "image/png", request);
    });
    // The feed's handler holds this by reference and reads it at each request, so changing it
    // between the launches changes the next answer.
    bool namesVideo = true;
    server.route("/feed", [&](const HttpRequest&) {
        const QString media = namesVideo ? QStringLiteral("/ad.mp4") : QStringLiteral("/ad.png");
        return feedOf(
            {{QStringLiteral("ad_type"), QStringLiteral("1")},
             {QStringLiteral("is_video"), namesVideo},
             {QStringLiteral("ad_delay_time"), QStringLiteral("5000")},
             {QStringLiteral("ad_pic"), server.url(media).toString()},
             {QStringLiteral("ad_url"), server.url(QStringLiteral("/landing")).toString()}});
    });
    const QVariantMap advertising{
        {QStringLiteral("is_adve"), QStringLiteral("1")},
        {QStringLiteral("api_adve"), server.url(QStringLiteral("/feed")).toString()}};
    RunningApp app(launchApp(server, advertising));

    // The first launch downloads the video for the next.
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    const QString file =
        app.dataDirectory() + QStringLiteral("/Documents/Quorvalen/Download/tnwkwebappVideo.mp4");
    // The second launch plays this file, so the first may not be stopped before it exists.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(file); }, 20000));
    ASSERT_TRUE(
        app.waitForJournal([](const QJsonObject& e) { return isLaunch(e, "gone"); }, 20000));
    ASSERT_EQ(app.stop(), 0);

    // The next feed names a picture; the video cached before is what shows, and what closes.
    namesVideo = false;
    // The first launch also wrote "show" and "gone" entries. They must go, or they would answer
    // the waits for the second launch.
    QFile::remove(app.journalPath());
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    const auto shown = app.waitForJournal(
        [](const QJsonObject& e) {
            return isLaunch(e, "show") && e.value(QStringLiteral("show")) == QLatin1String("video");
        },
        20000);
    ASSERT_TRUE(shown);
    // Both feeds give 5000 milliseconds, so the countdown is 5 seconds whichever of them it is
    // taken from.
    EXPECT_EQ(shown->value(QStringLiteral("seconds")).toInt(), 5);
    ASSERT_TRUE(app.waitForJournal(
        [](const QJsonObject& e) {
            return isLaunch(e, "video") &&
                   e.value(QStringLiteral("video")) == QLatin1String("playing");
        },
        20000));
    // The frames move on screen, and the video starts again at its end.
    const QImage first = screenshot(app);
    ASSERT_FALSE(first.isNull());
    // Looks at every eighth pixel each way, which is 47 by 84 points on this screen, and asks for
    // more than 20 that changed. A failed screenshot has another size and counts as no difference,
    // so the wait simply tries again.
    const auto differs = [&first](const QImage& other) {
        if (other.size() != first.size()) return false;
        int differing = 0;
        for (int y = 0; y < first.height(); y += 8)
            for (int x = 0; x < first.width(); x += 8)
                if (first.pixel(x, y) != other.pixel(x, y)) ++differing;
        return differing > 20;
    };
    ASSERT_TRUE(waitUntil([&] { return differs(screenshot(app)); }, 10000));
    // If the video had already stopped, the change on screen could be the launch screen leaving
    // and not the frames moving. The same check after "looped" shows that the video began again
    // without stopping.
    EXPECT_EQ(countOf(app, "video", QStringLiteral("stopped")), 0);
    ASSERT_TRUE(
        waitUntil([&] { return countOf(app, "video", QStringLiteral("looped")) >= 1; }, 10000));
    EXPECT_EQ(countOf(app, "video", QStringLiteral("stopped")), 0);
    // The video's button has its own form of the title, with two spaces on each side and one
    // before the number. Finding the 5 exactly once means that the countdown was not started a
    // second time.
    EXPECT_EQ(countOf(app, "videoSkip", QStringLiteral("  跳过 5  ")), 1);

    ASSERT_TRUE(app.waitForJournal(
        [](const QJsonObject& e) {
            return isLaunch(e, "video") &&
                   e.value(QStringLiteral("video")) == QLatin1String("stopped");
        },
        20000));
    ASSERT_TRUE(
        app.waitForJournal([](const QJsonObject& e) { return isLaunch(e, "gone"); }, 10000));
    // The countdown reached its last second once, so the video ended by its time.
    EXPECT_EQ(countOf(app, "videoSkip", QStringLiteral("  跳过 1  ")), 1);
    // The page shows, and the picture waits for the launch after.
    const QColor page = middleOf(screenshot(app));
    EXPECT_GT(std::min({page.red(), page.green(), page.blue()}), 240);
    // The picture was fetched during this launch but was not shown in it. Its file shows that it
    // is stored.
    EXPECT_TRUE(waitUntil(
        [&] {
            return QFile::exists(app.dataDirectory() +
                                 QStringLiteral("/Library/Caches/advimage/adv.png"));
        },
        20000));
    EXPECT_EQ(app.stop(), 0);
}

// Follows one exchange from end to end: the feed hands the choice to the server, the app asks with
// a description of the device, shows the picture it gets and then reports the view. The requests
// that the server saw are checked afterwards.
TEST(LaunchScreen, TheServerChosenPictureNeedsTheIdentifierAndItsReportsCarryThePlainEngineAgent) {
    LoopbackServer server;
    QByteArray pageAgent;
    server.route("/", [&](const HttpRequest& request) {
        // Keeps the agent of the latest page request, to be set against the agent of the reports
        // at the end.
        pageAgent = request.headers.value("user-agent");
        return HttpResponse{};
    });
    // This feed has no picture of its own. Its ad_type "2" sends the app to the counting service
    // for one.
    server.route("/feed", [](const HttpRequest&) {
        return feedOf({{QStringLiteral("ad_type"), QStringLiteral("2")}});
    });
    server.route("/public/adv/index/appcount", [&](const HttpRequest& request) {
        // One address takes several kinds of post, told apart by the "type" field. Type "3" asks
        // for an advertisement and gets one; any other type, such as the impression with "1", gets
        // a bare "200".
        if (formFields(request.body).value(QStringLiteral("type")) != QLatin1String("3"))
            return json({{QStringLiteral("code"), QStringLiteral("200")}});
        return feedOf(
            {{QStringLiteral("ad_pic"), server.url(QStringLiteral("/chosen.png")).toString()},
             {QStringLiteral("ad_url"), server.url(QStringLiteral("/landing")).toString()},
             {QStringLiteral("redpacket_id"), QStringLiteral("R7")},
             {QStringLiteral("cli_call"),
              QJsonArray{server.url(QStringLiteral("/click")).toString()}},
             {QStringLiteral("look_call"),
              QJsonArray{server.url(QStringLiteral("/look1")).toString(),
                         server.url(QStringLiteral("/look2")).toString()}},
             {QStringLiteral("ad_delay_time"), QStringLiteral("3000")}});
    });
    server.route("/chosen.png", [](const HttpRequest& request) {
        return HttpResponse::file(png(QColor(30, 200, 60), QSize(100, 180)), "image/png", request);
    });
    // The click address has no route here, as nothing in this test taps the picture.
    for (const char* look : {"/look1", "/look2"})
        server.route(look, [](const HttpRequest&) { return json({}); });

    const QString identifier = QStringLiteral("6D92078A-8246-4BA4-AE5B-76104861E7DC");
    RunningApp::Config config = launchApp(
        server, {{QStringLiteral("is_adve"), QStringLiteral("1")},
                 {QStringLiteral("api_adve"), server.url(QStringLiteral("/feed")).toString()},
                 {QStringLiteral("inid"), QStringLiteral("shop-17")},
                 {QStringLiteral("hb_mark"), QStringLiteral("mark-3")},
                 {QStringLiteral("userAgentType"), QStringLiteral("2")},
                 {QStringLiteral("CustomUA"), QStringLiteral("ExampleShop/2.1")}});
    // The identifier is added to a copy of the shared phone, so the other tests run without one.
    QJsonObject device = *config.device;
    device.insert(QStringLiteral("advertisingIdentifier"), identifier);
    config.device = device;
    // The setting is a base address without its final slash. The slash is cut off here, and the
    // path that follows brings its own.
    config.info = {{QStringLiteral("Services"),
                    QVariantMap{{QStringLiteral("counting"),
                                 server.url(QStringLiteral("/")).toString().chopped(1)}}}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();

    const auto shown = app.waitForJournal(
        [](const QJsonObject& e) {
            return isLaunch(e, "show") &&
                   e.value(QStringLiteral("show")) == QLatin1String("serverPicture");
        },
        20000);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->value(QStringLiteral("seconds")).toInt(), 3);
    // The second look address is the last of the reports this test needs. Waiting for it makes
    // sure that they have arrived before the requests are read.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/look2") == 1; }, 20000));
    // The journal may name the picture before it is drawn, so the screen is polled. The chosen
    // picture has a green of 200, the launch image one of 60.
    ASSERT_TRUE(waitUntil([&] { return middleOf(screenshot(app)).green() > 180; }, 10000));
    ASSERT_TRUE(
        app.waitForJournal([](const QJsonObject& e) { return isLaunch(e, "gone"); }, 20000));

    // The posts to the counting service are sorted by their type. A post that never came leaves
    // its map empty, and the checks below then fail on the missing values.
    QMap<QString, QString> request, impression;
    QList<QByteArray> lookAgents;
    for (const HttpRequest& r : server.requests()) {
        // Nothing is loaded to learn the agent: every request is one of the exchange's own.
        EXPECT_TRUE(QList<QByteArray>({"/", "/feed", "/public/adv/index/appcount", "/chosen.png",
                                       "/look1", "/look2", "/favicon.ico"})
                        .contains(r.path))
            << r.path.constData();
        if (r.path == "/public/adv/index/appcount") {
            const QMap<QString, QString> fields = formFields(r.body);
            const QString type = fields.value(QStringLiteral("type"));
            if (type == QLatin1String("3")) request = fields;
            if (type == QLatin1String("1")) impression = fields;
        }
        if (r.path.startsWith("/look")) {
            EXPECT_EQ(r.method, "POST");
            lookAgents.append(r.headers.value("user-agent"));
        }
    }
    EXPECT_EQ(request.value(QStringLiteral("inid")), QStringLiteral("shop-17"));
    EXPECT_EQ(request.value(QStringLiteral("mark")), QStringLiteral("mark-3"));
    EXPECT_EQ(request.value(QStringLiteral("advtype")), QStringLiteral("1"));
    const QString data = request.value(QStringLiteral("data"));
    // The description travels as one form field and must be JSON on a single line.
    EXPECT_FALSE(data.contains(QLatin1Char('\n')));
    const QJsonObject description = QJsonDocument::fromJson(data.toUtf8()).object();
    EXPECT_EQ(description.value(QStringLiteral("idfa")), identifier);
    // The screen width is sent as text with six decimals, so the phone's 375 becomes "375.000000".
    EXPECT_EQ(description.value(QStringLiteral("sw")), QStringLiteral("375.000000"));
    EXPECT_EQ(impression.value(QStringLiteral("type")), QStringLiteral("1"));
    EXPECT_EQ(impression.value(QStringLiteral("redpacket_id")), QStringLiteral("R7"));

    // The pages present themselves as the app; its reports as a plain browser.
    EXPECT_TRUE(pageAgent.contains("ExampleShop/2.1")) << pageAgent.constData();
    EXPECT_TRUE(pageAgent.contains("zvt/1.0"));
    // One report for each look address. The number is asserted first, because the loop below would
    // pass without checking anything if the list were empty.
    ASSERT_EQ(lookAgents.size(), 2);
    for (const QByteArray& agent : lookAgents) {
        EXPECT_TRUE(agent.startsWith("Mozilla/5.0") && agent.contains("Chrome/"))
            << agent.constData();
        EXPECT_FALSE(agent.contains("zvt/1.0")) << agent.constData();
        EXPECT_FALSE(agent.contains("ExampleShop")) << agent.constData();
        // The agent on the reports must be the very one that the app gave for itself in its
        // request, not just one of the same kind.
        EXPECT_EQ(QString::fromUtf8(agent), description.value(QStringLiteral("ua")).toString());
    }
    EXPECT_EQ(app.stop(), 0);
}

// The app remembers for which version it has shown the guide, so the launches share one data
// directory and their order matters: 1.0 shows it, 1.0 again shows the launch image, and 1.1 shows
// it once more.
TEST(LaunchScreen, TheGuidePagesComeAgainOnlyWithANewVersion) {
    LoopbackServer server;
    server.route("/", [](const HttpRequest&) { return HttpResponse{}; });
    RunningApp::Config config =
        launchApp(server, {{QStringLiteral("is_guid_images"), QStringLiteral("1")},
                           {QStringLiteral("Guide_images"),
                            QStringList{QStringLiteral("g1.png"), QStringLiteral("g2.png"),
                                        QStringLiteral("g3.png")}}});
    // Each name in Guide_images needs a file in the bundle. The three colours differ, so the
    // middle of the screen tells which page is showing.
    config.files.insert(QStringLiteral("g1.png"), png(QColor(250, 120, 0)));
    config.files.insert(QStringLiteral("g2.png"), png(QColor(0, 160, 80)));
    config.files.insert(QStringLiteral("g3.png"), png(QColor(120, 0, 200)));
    RunningApp app(config);
    struct Launch {
        const char* version;
        bool guide;
    };
    for (const Launch& launch : {Launch{"1.0", true}, Launch{"1.0", false}, Launch{"1.1", true}}) {
        SCOPED_TRACE(launch.version);
        config.info = {
            {QStringLiteral("CFBundleShortVersionString"), QString::fromLatin1(launch.version)}};
        // The version is part of the bundle, so it has to be written again before each start.
        app.writeBundle(config);
        QFile::remove(app.journalPath());
        ASSERT_TRUE(app.start()) << app.standardError().constData();
        const auto shown =
            app.waitForJournal([](const QJsonObject& e) { return isLaunch(e, "show"); });
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->value(QStringLiteral("show")).toString(),
                  launch.guide ? QStringLiteral("guide") : QStringLiteral("image"));
        if (launch.guide) {
            EXPECT_EQ(shown->value(QStringLiteral("pages")).toInt(), 3);
            // The first page fills the screen.
            const QColor first = middleOf(screenshot(app));
            // The first page is (250, 120, 0). The red of the others is 0 and 120, so neither of
            // them could pass for it.
            EXPECT_GT(first.red(), 200);
            EXPECT_LT(first.blue(), 60);
        }
        ASSERT_EQ(app.stop(), 0);
    }
}
