// Cleaning the cache in the running app: what goes, and what outlives it and a restart.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QNetworkDiskCache>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <atomic>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Reports the device identifier, then asks for "cleanCache" once the test says "go".
constexpr char kPage[] = R"(<html><body><script>
    function onId(v) { new Image().src = '/answer?value=' + encodeURIComponent(v); }
    ZVTJSBridge({methodName: 'getDeviceIdentifier', callbackMethod: 'onId'});
    var poll = setInterval(function () {
      fetch('/go').then(function (r) { return r.text(); }).then(function (t) {
        if (t != '1') return;
        clearInterval(poll);
        ZVTJSBridge({methodName: 'cleanCache'});
      });
    }, 100);
    </script></body></html>)";

// Creates the missing parent folders first, because opening a file for writing does not. An
// existing file is truncated. A failed open or a short write gives false, and the file is closed
// as the function returns, so the bytes are on disk before the caller goes on.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Runs the app twice on one data directory. The server's request log carries the evidence: the
// identifier each launch reports through /answer, and the cookie that comes with the request for
// the page. The go flag holds the page back until the test's files are in place.
TEST(Cache, CleaningWipesTmpButKeepsLoginIdentifierDocumentsAndLinkTargets) {
    LoopbackServer server;
    std::atomic<bool> go = false;
    server.route("/", [](const HttpRequest& request) {
        HttpResponse response;
        // Only a request without a cookie is given one, so the second launch can send it only if
        // it was kept on disk. Max-Age makes it outlast the session; without it the cookie could
        // end with the first run.
        if (!request.headers.contains("cookie"))
            response.headers.emplace_back("Set-Cookie", "login=kept; Max-Age=86400; Path=/");
        response.body = kPage;
        return response;
    });
    server.route("/go", [&go](const HttpRequest&) {
        HttpResponse response;
        response.contentType = "text/plain";
        response.body = go ? "1" : "0";
        return response;
    });
    // The reply carries nothing: the value travels in the request's query, which the server
    // records.
    server.route("/answer", [](const HttpRequest&) { return HttpResponse{}; });
    // Reads the whole request log anew on each call, so the list grows across launches: one value
    // after the first, two after the restart. FullyDecoded undoes the page's encodeURIComponent,
    // so value=a%2Fb gives a/b.
    const auto identifiers = [&server] {
        QStringList values;
        for (const HttpRequest& request : server.requests())
            if (request.path == "/answer")
                values << QUrlQuery(QUrl(QString::fromLatin1(request.target)).query())
                              .queryItemValue(QStringLiteral("value"), QUrl::FullyDecoded);
        return values;
    };

    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()},
                       {QStringLiteral("JSControlDeviceID"), QStringLiteral("1")},
                       {QStringLiteral("JSControlCleanCache"), QStringLiteral("1")}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    ASSERT_TRUE(waitUntil([&] { return identifiers().size() == 1; }, 30000));
    const QString identifier = identifiers().first();
    // Two empty identifiers would compare equal after the restart and prove nothing.
    ASSERT_FALSE(identifier.isEmpty());
    ASSERT_TRUE(waitUntil(
        [&] { return QDir(app.dataDirectory() + QStringLiteral("/Library/Cookies")).exists(); },
        30000));

    // Placed once the app runs, so that nothing it does at launch takes them first.
    const QString data = app.dataDirectory();
    // This folder stands for data that isn't the app's. The links made below point into it, and it
    // removes itself when the test ends.
    QTemporaryDir outside;
    ASSERT_TRUE(writeFile(outside.filePath(QStringLiteral("precious.txt")), "mine"));
    ASSERT_TRUE(writeFile(data + QStringLiteral("/tmp/lone.txt"), "scratch"));
    ASSERT_TRUE(writeFile(data + QStringLiteral("/Documents/kept.txt"), "document"));
    // A link to a folder: a sweep that walked through it would delete precious.txt, while the
    // right one removes only the link. The next link points at the file itself, from the other
    // folder that is swept.
    ASSERT_TRUE(QFile::link(outside.path(), data + QStringLiteral("/tmp/elsewhere")));
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("precious.txt")),
                            data + QStringLiteral("/Library/Caches/precious.txt")));

    // The page's next poll reads "1", stops polling and asks for the cleaning.
    go = true;
    // The message shows that the command reached the app, not that the sweep has ended, hence the
    // waits on the files below.
    EXPECT_TRUE(app.waitForJournal([](const QJsonObject& line) {
        return line.value(QStringLiteral("call")) == QLatin1String("hud") &&
               line.value(QStringLiteral("text")) == QStringLiteral("正在清缓存");
    }));
    EXPECT_TRUE(waitUntil(
        [&] { return !QFileInfo::exists(data + QStringLiteral("/tmp/lone.txt")); }, 15000));
    // isSymLink looks at the link itself. QFileInfo::exists follows links, so it would also turn
    // false for a link left behind with its target gone.
    EXPECT_TRUE(waitUntil(
        [&] { return !QFileInfo(data + QStringLiteral("/tmp/elsewhere")).isSymLink(); }, 15000));
    // Checked only after both entries in tmp have gone; any earlier, the file could still be there
    // just because the sweep had not begun.
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/Documents/kept.txt")));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath(QStringLiteral("precious.txt"))));
    ASSERT_EQ(app.stop(), 0);

    // After a restart the login cookie is sent and the device is the same device.
    const qsizetype before = server.requests().size();
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(waitUntil([&] { return identifiers().size() == 2; }, 30000));
    EXPECT_EQ(identifiers().last(), identifier);
    QByteArray cookie;
    // Skips the first launch's requests, whose opening one for the page had no cookie yet. If no
    // later request for the page carries one, cookie stays empty and the comparison fails.
    for (const HttpRequest& request : server.requests().mid(before))
        if (request.path == "/") {
            cookie = request.headers.value("cookie");
            break;
        }
    EXPECT_EQ(cookie, QByteArray("login=kept"));
    // Looked at again because the restart is another chance to lose these files.
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/Documents/kept.txt")));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath(QStringLiteral("precious.txt"))));
    EXPECT_EQ(app.stop(), 0);
}

namespace {

// Fetches a lasting resource twice (the second from the cache), asks for two cleanings at
// once when told, then fetches the resource again once the cleaning is done.
constexpr char kCachedPage[] = R"(<html><body><script>
    const until = async (path) => {
      while ((await (await fetch(path)).text()) != '1')
        await new Promise((resolve) => setTimeout(resolve, 100));
    };
    (async () => {
      await (await fetch('/kept')).text();
      await (await fetch('/kept')).text();
      await until('/clean');
      ZVTJSBridge({methodName: 'cleanCache'});
      ZVTJSBridge({methodName: 'cleanCache'});
      await until('/again');
      await (await fetch('/kept')).text();
      fetch('/after');
    })();
    </script></body></html>)";

} // namespace

// Counts the requests for /kept that reach the server: a fetch served from the cache leaves the
// count alone. The clean and again flags release the page's two waits in turn, so the count is 1
// before the cleaning and 2 after the last fetch.
TEST(Cache, CleaningEmptiesThePagesHttpCacheAndThePageGoesOnOnline) {
    LoopbackServer server;
    std::atomic<bool> clean = false;
    std::atomic<bool> again = false;
    server.route("/", [](const HttpRequest&) {
        HttpResponse response;
        response.body = kCachedPage;
        return response;
    });
    server.route("/kept", [](const HttpRequest&) {
        HttpResponse response;
        response.contentType = "text/plain";
        // Fresh for 86400 seconds, a day, so the second fetch needs no request at all, not even to
        // revalidate.
        response.headers.emplace_back("Cache-Control", "max-age=86400");
        response.body = "kept";
        return response;
    });
    // Builds a handler that keeps a reference to the flag, not its value, so each poll sees the
    // current state.
    const auto flag = [](const std::atomic<bool>& on) {
        return [&on](const HttpRequest&) {
            HttpResponse response;
            response.contentType = "text/plain";
            // A cached "0" would keep the page polling forever.
            response.headers.emplace_back("Cache-Control", "no-store");
            response.body = on ? "1" : "0";
            return response;
        };
    };
    server.route("/clean", flag(clean));
    server.route("/again", flag(again));
    server.route("/after", [](const HttpRequest&) { return HttpResponse{}; });

    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()},
                       {QStringLiteral("JSControlCleanCache"), QStringLiteral("1")}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    // The page first asks for /clean after reading both /kept replies, so the count checked next
    // is settled.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/clean") > 0; }, 30000));
    ASSERT_EQ(server.requestCount("/kept"), 1) << "the second fetch came from the cache";

    // The sweep is done once the mark it would take has gone.
    const QString mark = app.dataDirectory() + QStringLiteral("/tmp/mark");
    // The mark must exist before the cleaning is released; written later, it could miss the sweep
    // and never go.
    ASSERT_TRUE(writeFile(mark, "x"));
    clean = true;
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(mark); }, 15000));
    // Set only now: released together with the cleaning, the third fetch could be answered from a
    // cache not yet emptied.
    again = true;
    // The page fetches /after once it has read the third /kept reply, so the count below is final.
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/after") == 1; }, 15000))
        << "the page's requests no longer reach the network";
    EXPECT_EQ(server.requestCount("/kept"), 2) << "the cached copy outlived the cleaning";
    // The engine may write a new cache file while Library/Caches is swept, and then that one
    // folder stays with a logged failure: what the engine had cached is gone all the same.
    EXPECT_TRUE(app.isRunning());
    EXPECT_EQ(app.stop(), 0) << app.standardError().constData();
}

// A new build empties the caches before the launch puts anything of its own there: the old
// build's file goes, the provider's logo that the launch seeds into the app's URL cache stays.
TEST(Cache, ANewBuildIsCleanedBeforeTheLaunchSeedsTheUrlCache) {
    LoopbackServer server;
    server.route("/", [](const HttpRequest&) {
        HttpResponse response;
        response.body = "<html><body>page</body></html>";
        return response;
    });
    QImage home(60, 60, QImage::Format_RGB32);
    home.fill(Qt::red);
    QBuffer png;
    // The encoded bytes stay in memory and serve twice: as the bundle's home.png and as the
    // expected content of the cached logo.
    ASSERT_TRUE(png.open(QIODevice::WriteOnly) && home.save(&png, "PNG"));

    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()},
                       {QStringLiteral("isReadResource"), QStringLiteral("1")}};
    config.info = {{QStringLiteral("CFBundleVersion"), QStringLiteral("7")},
                   {QStringLiteral("Services"),
                    QVariantMap{{QStringLiteral("provider"),
                                 QStringLiteral("https://provider.example.com")}}}};
    config.files.insert(QStringLiteral("home.png"), png.data());
    RunningApp app(config);
    const QString old = app.dataDirectory() + QStringLiteral("/Library/Caches/old.bin");
    // Written before the launch, since the cleaning under test happens during it.
    ASSERT_TRUE(writeFile(old, "old"));
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    // Once the page is requested, the launch has come far enough to look at what it left on disk.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/") > 0; }, 30000));

    EXPECT_FALSE(QFileInfo::exists(old));
    // Opens the app's cache folder through Qt's own class, so the logo is looked up by its address
    // and not by a file name.
    QNetworkDiskCache cache;
    cache.setCacheDirectory(app.dataDirectory() + QStringLiteral("/Library/Caches/http"));
    // Starts with the provider address set in config.info; the two must change together.
    const QUrl logo(QStringLiteral("https://provider.example.com/static/index/plus/plus_logo.png"));
    EXPECT_TRUE(cache.metaData(logo).isValid()) << "the seeded logo outlived the cleaning";
    // Null when the cache has no such entry, which the check above has then already reported. The
    // caller owns the device and must delete it.
    if (QIODevice* data = cache.data(logo)) {
        EXPECT_EQ(data->readAll(), png.data()) << "the bundle's PNG as it is";
        delete data;
    }
    EXPECT_EQ(app.stop(), 0) << app.standardError().constData();
}
