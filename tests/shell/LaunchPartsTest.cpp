// The pieces of the launch screen in this process: the resumable download against a loopback
// server, the guide pages under a mouse acting as a finger, and the feed's plain decisions.

#include "base/Folders.h"
#include "shell/launch/IntroductionView.h"
#include "shell/launch/LCDownloadManager.h"
#include "shell/launch/LaunchLayers.h"
#include "shell/launch/SplashAdvertisement.h"
#include "support/LoopbackServer.h"
#include "support/TestBundle.h"
#include "support/Wait.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The letters advance by 7 and repeat only after 26 bytes: byte 0 is 'a', byte 100 is 'y' and byte
// 400 is 's'. A piece joined on at the wrong offset therefore shows in a comparison.
QByteArray thousandBytes() {
    QByteArray bytes;
    for (int i = 0; i < 1000; ++i)
        bytes.append(char('a' + (i * 7) % 26));
    return bytes;
}

// A failed ASSERT leaves only this helper, not the test that called it. The file is flushed and
// closed when `file` goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing file reads like an empty one, so the tests check absence with QFile::exists.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(LaunchDownload, ResumesWhereItStoppedAndNeverAppendsWhatDoesNotFollow) {
    QTemporaryDir data;
    ASSERT_TRUE(Folders::setCurrent(data.path()));
    const QByteArray whole = thousandBytes();

    enum class Server { HonoursRange, IgnoresRange, WrongOffset, Fails };
    struct Case {
        const char* name;
        Server server;
        QByteArray onDisk;
        bool succeeds;
        // Empty when the first request should carry no Range header.
        QByteArray expectedRange;
    };
    const QList<Case> cases = {
        {"cut at 400: the rest is asked for and appended", Server::HonoursRange, whole.left(400),
         true, "bytes=400-"},
        {"a server that answers 200 starts the file anew", Server::IgnoresRange, whole.left(400),
         true, "bytes=400-"},
        {"no file yet: a plain request", Server::HonoursRange, {}, true, {}},
        {"a complete but unfinished file: 416 discards it and fetches it again",
         Server::HonoursRange, whole, true, "bytes=1000-"},
        {"a 206 from elsewhere in the file is not appended", Server::WrongOffset, whole.left(400),
         false, "bytes=400-"},
        {"an error body is never written", Server::Fails, whole.left(400), false, "bytes=400-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case keeps its list of requests free of those from the case
        // before.
        LoopbackServer server;
        server.route("/video.mp4", [&](const HttpRequest& request) {
            switch (c.server) {
            case Server::HonoursRange:
                // The reply follows the request's Range: with 400 bytes on disk it carries the 600
                // that are left. With all 1000 on disk the range starts after the last byte, 999,
                // and the answer is 416.
                return HttpResponse::file(whole, "video/mp4", request);
            case Server::IgnoresRange:
                // The last argument turns ranges off, so the whole file comes with status 200
                // although a range was asked for.
                return HttpResponse::file(whole, "video/mp4", request, false);
            case Server::WrongOffset: {
                HttpResponse wrong;
                wrong.status = 206;
                wrong.contentType = "video/mp4";
                // These are bytes 100 to 299 while 400 onwards was asked for. Appending them would
                // leave a partial file of 600 bytes with a wrong tail.
                wrong.body = whole.mid(100, 200);
                wrong.headers.emplace_back("Content-Range", "bytes 100-299/1000");
                return wrong;
            }
            case Server::Fails:
                break;
            }
            HttpResponse error;
            error.status = 500;
            error.body = "<html>server error</html>";
            return error;
        });
        const QString name = QStringLiteral("video.mp4");
        // The data folder is shared by all the cases, so what the previous one left there has to
        // go before this one sets up its own partial file.
        QDir(LCDownloadManager::downloadFolder()).removeRecursively();
        QDir().mkpath(LCDownloadManager::downloadFolder());
        if (!c.onDisk.isEmpty()) writeFile(LCDownloadManager::partialPath(name), c.onDisk);

        QObject context;
        // Stays empty until either callback runs, so the wait below ends on success and on failure
        // alike.
        std::optional<bool> outcome;
        qint64 firstReceived = -1;
        LCDownloadManager::downloadFileWithURLString(
            server.url(QStringLiteral("/video.mp4")).toString(), name, &context,
            [&](qint64 received, qint64, double) {
                if (firstReceived < 0) firstReceived = received;
            },
            [&] { outcome = true; }, [&](const QString&) { outcome = false; });
        ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, 20000));
        EXPECT_EQ(*outcome, c.succeeds);
        ASSERT_GE(server.requests().size(), 1);
        // The first request is the one that shows what was on disk: after a 416 a second one
        // follows for the whole file.
        const HttpRequest first = server.requests().first();
        EXPECT_EQ(first.headers.value("range"), c.expectedRange);
        // With a compressed body, offsets would count compressed bytes and would not match the
        // length of the file on disk.
        EXPECT_EQ(first.headers.value("accept-encoding"), "identity");
        if (c.succeeds) {
            EXPECT_EQ(readFile(LCDownloadManager::targetPath(name)), whole);
            // A finished download exists under its target name only, so a partial file means there
            // is something to resume.
            EXPECT_FALSE(QFile::exists(LCDownloadManager::partialPath(name)));
        } else {
            // What was there stays for the next try, and nothing else is added to it.
            EXPECT_FALSE(QFile::exists(LCDownloadManager::targetPath(name)));
            // The same 400 bytes are still there, so the next try can ask for "bytes=400-" again.
            EXPECT_EQ(readFile(LCDownloadManager::partialPath(name)), c.onDisk);
        }
    }
}

TEST(SplashFeed, ReadsOnlyAWellFormedDescriptionAndResumesOnlyTheSameVideo) {
    // All the calls below share this flag, so the one reply that sets it comes last.
    bool otherCode = false;
    const auto parse = [&](const char* json) {
        return launch::splash::feedDatas(QJsonDocument::fromJson(json).toVariant(), &otherCode);
    };
    const auto data = parse(R"({"code":"200","datas":{"ad_type":"1","ad_url":null}})");
    ASSERT_TRUE(data);
    // A null member is dropped from the map, and an absent one reads as an empty string, so
    // callers need not tell the two apart.
    EXPECT_FALSE(data->contains(QStringLiteral("ad_url")));
    EXPECT_EQ(launch::splash::member(*data, QStringLiteral("ad_pic")), QString());
    EXPECT_FALSE(parse(R"({"code":"200"})"));
    // A reply with code 200 but unusable "datas" is refused without being counted as another code.
    EXPECT_FALSE(otherCode);
    EXPECT_FALSE(parse(R"({"code":"200","datas":"x"})"));
    EXPECT_FALSE(otherCode);
    EXPECT_FALSE(parse(R"({"code":"500"})"));
    EXPECT_TRUE(otherCode);

    using launch::splash::VideoFetch;
    using launch::splash::videoFetch;
    const QString a = QStringLiteral("http://127.0.0.1/a.mp4");
    // The first two arguments are the addresses compared. Only equal ones can give Resume or
    // Nothing; with a different address or none the fetch restarts, because the bytes of one video
    // cannot continue another.
    EXPECT_EQ(videoFetch(a, a, false, true), VideoFetch::Resume);
    EXPECT_EQ(videoFetch(a, a, true, true), VideoFetch::Nothing);
    EXPECT_EQ(videoFetch(a, a, true, false), VideoFetch::Restart);
    EXPECT_EQ(videoFetch(a, std::nullopt, false, true), VideoFetch::Restart);
    EXPECT_EQ(videoFetch(a, QStringLiteral("http://127.0.0.1/b.mp4"), false, true),
              VideoFetch::Restart);

    const QVariantMap delay{{QStringLiteral("ad_delay_time"), QStringLiteral("3000")}};
    // The feed's delay is in milliseconds: 3000 gives 3 seconds when the second argument is "1".
    // With "2" the feed is passed over and the last argument, 5, is used.
    EXPECT_EQ(launch::splash::displaySeconds(delay, QStringLiteral("2"), 5), 5);
    EXPECT_EQ(launch::splash::displaySeconds(delay, QStringLiteral("1"), 5), 3);

    const QString text = launch::splash::dataTOjsonString(
        {{QStringLiteral("appname"), QStringLiteral("Tom's")}, {QStringLiteral("os"), "2"}});
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
    // The C++ literal stands for Tom\'s: the apostrophe gets a backslash, which plain JSON writing
    // would not add.
    EXPECT_TRUE(text.contains(QStringLiteral("Tom\\'s")));
}

namespace {

// Three guide pages on a 375 × 667 view, with `enterType` as given.
struct GuideFixture {
    explicit GuideFixture(const QString& enterType) {
        // The bundle goes in before the view is built, so the view finds `enterType` in the
        // settings from the start.
        installBundle(bundle.path(), {{QStringLiteral("enterType"), enterType}});
        host.resize(375, 667);
        view = new IntroductionView(
            {QStringLiteral("g1.png"), QStringLiteral("g2.png"), QStringLiteral("g3.png")}, nullptr,
            &host);
        view->setGeometry(0, 0, 375, 667);
        host.show();
    }
    // Multiplying before dividing makes the last move land exactly on the end: for -32 the first
    // step is -3 and the tenth -32. Tests on the 30-point limit depend on that.
    void drag(int dx) {
        const QPoint from(200, 300);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(view, from + QPoint(dx * step / 10, 0));
        QTest::mouseRelease(view, Qt::LeftButton, {}, from + QPoint(dx, 0));
    }
    void toLastPage() {
        drag(-300);
        // A page is as wide as the view, 375 points, so the offsets to reach are 375 and 750. Each
        // slide has to settle before the next drag starts.
        ASSERT_TRUE(waitUntil([&] { return view->contentOffset() == 375; }));
        drag(-300);
        ASSERT_TRUE(waitUntil([&] { return view->contentOffset() == 750; }));
        ASSERT_TRUE(waitUntil([&] { return view->buttonAlpha() == 1; }));
    }
    // Members are destroyed from the last to the first: the host goes before the bundle's folder
    // and takes the view with it if that is still there.
    QTemporaryDir bundle;
    QWidget host;
    // Becomes null once the view is deleted, which is how a test sees that the pages have gone.
    QPointer<IntroductionView> view;
};

} // namespace

TEST(GuidePages, TapsEnterOnlyOnTheLastPage) {
    GuideFixture pages{QString()};
    QTest::mouseClick(pages.view, Qt::LeftButton, {}, QPoint(180, 300));
    EXPECT_FALSE(pages.view->isEntering());
    pages.toLastPage();
    // The bottom 30 points are not the button's.
    QTest::mouseClick(pages.view, Qt::LeftButton, {}, QPoint(180, 650));
    // The view is 667 points high, so that strip begins at 637 and the tap at 650 falls inside it.
    EXPECT_FALSE(pages.view->isEntering());
    QTest::mouseClick(pages.view, Qt::LeftButton, {}, QPoint(180, 300));
    EXPECT_TRUE(pages.view->isEntering());
    EXPECT_TRUE(waitUntil([&] { return pages.view.isNull(); }, 5000));
}

TEST(GuidePages, DraggingMoreThanThirtyPointsPastTheEndEntersUnlessTheSettingSaysTaps) {
    struct Case {
        QString enterType;
        int past;
        bool enters;
    };
    // With "2" the limit is strict: 30 points are not enough, 32 are. With "1" even 60 do nothing,
    // while an empty setting lets a drag of 40 enter.
    for (const Case& c : {Case{QStringLiteral("2"), 30, false}, Case{QStringLiteral("2"), 32, true},
                          Case{QStringLiteral("1"), 60, false}, Case{QString(), 40, true}}) {
        SCOPED_TRACE(
            QStringLiteral("enterType %1, %2 points").arg(c.enterType).arg(c.past).toStdString());
        GuideFixture pages(c.enterType);
        pages.toLastPage();
        // `past` is a distance; the finger moves left to pull beyond the last page, hence the
        // minus sign.
        pages.drag(-c.past);
        EXPECT_EQ(pages.view->isEntering(), c.enters);
        if (c.enterType == QLatin1String("2")) {
            // The button is hidden for good there: taps on the last page do nothing.
            QTest::mouseClick(pages.view, Qt::LeftButton, {}, QPoint(180, 300));
            // After a drag that entered, isEntering is true already, so the tap proves something
            // only where the drag fell short.
            if (!c.enters) {
                EXPECT_FALSE(pages.view->isEntering());
            }
        }
    }
}

TEST(GuidePages, ComeOncePerVersionUnlessEveryTime) {
    using guide::decide;
    const QString v = QStringLiteral("1.0");
    // The arguments are whether to show every time, whether there are images, the running version
    // and the recorded one. Nothing recorded counts as a new version.
    EXPECT_TRUE(decide(false, true, v, std::nullopt).show);
    EXPECT_TRUE(decide(false, true, v, std::nullopt).record);
    EXPECT_FALSE(decide(false, true, v, v).answer);
    // Any difference from the recorded version is enough: 0.9 recorded against 1.0 running shows
    // the pages again.
    EXPECT_TRUE(decide(false, true, v, QStringLiteral("0.9")).show);
    EXPECT_TRUE(decide(true, true, v, v).show);
    // Without images nothing shows, yet there is no launch image either.
    EXPECT_TRUE(decide(false, false, v, std::nullopt).answer);
    EXPECT_FALSE(decide(false, false, v, std::nullopt).show);
}

// The launch picture is upright: on an upright screen it is stretched to fill, as it always
// was; on a turned screen it keeps its proportions and is cropped, not squashed to half height.
TEST(LaunchPicture, KeepsItsProportionsAcrossATurn) {
    QImage picture(100, 200, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < 50; ++y) // a green band over the top quarter
        for (int x = 0; x < 100; ++x)
            picture.setPixelColor(x, y, Qt::green);
    QWidget screen;
    auto* layer = new launch::PictureLayer(&screen);
    layer->setImage(picture);
    struct Case {
        QSize size;
        QColor nearTop;
    };
    // Stretched to 200 × 400, the green band covers the top 100 rows, and the sample at row 40 is
    // green. On 400 × 200 the picture grows to 400 × 800; with 300 rows cut from the top, the
    // band's 200 are gone and the sample at row 20 is blue. Squashed, the band would still fill
    // rows 0 to 49 and the sample would be green.
    for (const Case& c : {Case{{200, 400}, Qt::green}, Case{{400, 200}, Qt::blue}}) {
        layer->resize(c.size);
        // grab() draws the layer without a window on screen. Its picture may have more pixels than
        // the widget has points, so the sample position is taken from the picture's own size.
        const QImage shown = layer->grab().toImage();
        const QColor top = shown.pixelColor(shown.width() / 2, shown.height() / 10);
        // Comparing the two channels, not exact colours, leaves room for small changes from
        // scaling.
        EXPECT_EQ(top.green() > top.blue(), c.nearTop == Qt::green) << c.size.width();
    }
}
