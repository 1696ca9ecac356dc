// The device's share sheet, asked for by a real page.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;

// Checks the system share sheet through pages that call systemShare as they load. One test
// compares the picture bytes that reach the sheet from a web address, a file address and a data
// address. The other follows a single picture through the sheet's preview, a tap on the save
// button and the resulting album file. The loopback server hands out the pages and the journal
// tells what the app did. The route handlers hold references to local byte arrays, so those must
// stay alive while the app can still request them.
TEST(Share, TheSheetTakesWebAndDataPicturesButNoFileOfTheUser) {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QTemporaryDir outside;
    // A real, readable picture, so that zero bytes in the share below can't be put down to a
    // missing or broken file.
    const QString secret = outside.filePath(QStringLiteral("secret.png"));
    ASSERT_TRUE(image.save(secret));

    LoopbackServer server;
    // The replace() call matches the empty start of the text and so puts the origin before the
    // path, turning /pic.png into a full address on the loopback server. The three calls run one
    // after another without waiting and differ in their titles, by which the test finds them
    // again.
    const QByteArray script =
        "ZVTJSBridge({methodName:'systemShare', title:'web', targetUrl:'https://site.test/a', "
        "imageurl:'/pic.png'.replace(/^/, location.origin)});\n"
        "ZVTJSBridge({methodName:'systemShare', title:'file', targetUrl:'https://site.test/b', "
        "imageurl:'" +
        QUrl::fromLocalFile(secret).toEncoded() +
        "'});\n"
        "ZVTJSBridge({methodName:'systemShare', title:'data', imageurl:'data:image/png;base64," +
        png.toBase64() + "'});\n";
    server.route("/", [&script](const HttpRequest&) {
        HttpResponse response;
        response.body = "<html><body><script>" + script + "</script></body></html>";
        return response;
    });
    server.route("/pic.png", [&png](const HttpRequest&) {
        HttpResponse response;
        response.contentType = "image/png";
        response.body = png;
        return response;
    });
    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();

    // Matching the title as well as the call makes the checks independent of the order in which
    // the three shares are recorded.
    const auto share = [&app](const char* title) {
        return app.waitForJournal([title](const QJsonObject& line) {
            return line.value(QStringLiteral("call")) == QLatin1String("systemShare") &&
                   line.value(QStringLiteral("title")) == QLatin1String(title);
        });
    };
    const auto web = share("web");
    ASSERT_TRUE(web);
    EXPECT_EQ(web->value(QStringLiteral("url")), QStringLiteral("https://site.test/a"));
    EXPECT_EQ(web->value(QStringLiteral("imageBytes")).toInt(), png.size());
    const auto file = share("file");
    ASSERT_TRUE(file);
    // The share itself still takes place; it just carries no picture.
    EXPECT_EQ(file->value(QStringLiteral("imageBytes")).toInt(), 0) << "the user's file stays";
    const auto data = share("data");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->value(QStringLiteral("imageBytes")).toInt(), png.size());
    // No targetUrl was given and the address stays empty; the page's own address isn't put in its
    // place, unlike in a share through the panel.
    EXPECT_EQ(data->value(QStringLiteral("url")), QString());

    // The sheet itself is the device's, with its copy button.
    const auto sheet = app.waitForJournal([](const QJsonObject& line) {
        return line.value(QStringLiteral("title")) == QLatin1String("web") &&
               line.value(QStringLiteral("call")) != QLatin1String("systemShare");
    });
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->value(QStringLiteral("buttons")).toArray().contains(QStringLiteral("拷贝")));
    EXPECT_EQ(app.stop(), 0);
}

namespace {

// The bounding box of the pixels near `colour`; empty when there are none.
QRect regionOf(const QImage& image, QColor colour) {
    // A union ignores a null rectangle, so the first match sets the box and later ones stretch it.
    // One stray pixel of a near colour would widen the result, so the colour must be used by
    // nothing else in the picture.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel may differ by up to 11: for a red of 230, values from 219 to 241 count.
            if (qAbs(pixel.red() - colour.red()) < 12 &&
                qAbs(pixel.green() - colour.green()) < 12 &&
                qAbs(pixel.blue() - colour.blue()) < 12)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

// Returns the names, so that lists from before and after an action can be subtracted to find the
// added file.
QStringList albumFiles(const RunningApp& app) {
    return QDir(app.dataDirectory() + QStringLiteral("/device/album")).entryList(QDir::Files);
}

} // namespace

// The sheet shows what it was given, a preview of the picture among it, and its copy and save
// choices do what they say.
TEST(Share, TheSheetPreviewsItsPictureAndSavesItToTheAlbum) {
    // The shape tells preview and original apart: fitted whole into 64 points, 300 × 200 would be
    // about 64 × 43 and fail the height check below, while the saved file must keep its full size.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(QColor(230, 20, 40));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    LoopbackServer server;
    const QByteArray page = "<html><body><script>ZVTJSBridge({methodName:'systemShare', "
                            "title:'周末活动', targetUrl:'https://site.test/event', "
                            "imageurl:'data:image/png;base64," +
                            png.toBase64() + "'});</script></body></html>";
    server.route("/", [&page](const HttpRequest&) {
        HttpResponse response;
        response.body = page;
        return response;
    });
    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()}};
    // The width of 375 puts the middle of the screen at 187, which the preview check and the tap
    // both use.
    config.device =
        QJsonObject{{QStringLiteral("screen"), QJsonObject{{QStringLiteral("width"), 375},
                                                           {QStringLiteral("height"), 667},
                                                           {QStringLiteral("scale"), 2}}}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    const auto sheet = app.waitForJournal(
        [](const QJsonObject& line) {
            return line.value(QStringLiteral("call")) == QLatin1String("actionSheet") &&
                   line.value(QStringLiteral("title")) == QStringLiteral("周末活动");
        },
        30000);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->value(QStringLiteral("message")).toString(),
              QStringLiteral("https://site.test/event"));
    EXPECT_EQ(
        sheet->value(QStringLiteral("buttons")).toArray(),
        (QJsonArray{QStringLiteral("拷贝"), QStringLiteral("保存到相册"), QStringLiteral("取消")}));
    EXPECT_EQ(sheet->value(QStringLiteral("pictures")).toInt(), 1);

    // Once it has risen, the preview stands on screen: a square of the picture's red, 64 points
    // a side, centred over the choices. The same place in two screenshots: it has stopped.
    QRect preview;
    ASSERT_TRUE(waitUntil(
        [&] {
            // On the first pass `last` is a null rectangle of width 0, so a match with it fails
            // the size check; at least two screenshots must agree. `preview` is captured by
            // reference and keeps its last value for the failure message and for placing the tap.
            const QRect last = preview;
            preview = regionOf(app.screenshot(), QColor(230, 20, 40));
            return preview == last && qAbs(preview.width() - 64) <= 2 &&
                   qAbs(preview.height() - 64) <= 2;
        },
        20000))
        << preview.width() << "x" << preview.height();
    EXPECT_NEAR(preview.center().x(), 187, 3);
    // Listed before the tap, so that files already in the album can be subtracted afterwards.
    const QStringList before = albumFiles(app);

    // Under the preview come "拷贝" and "保存到相册", 57 points each.
    const int save = preview.bottom() + 14 + 57 + 28;
    // arg() replaces each %1, so one value fills both points, for example "187,499 187,499", and
    // the finger lifts where it pressed.
    EXPECT_EQ(app.send(QStringLiteral("touch"), QStringLiteral("187,%1 187,%1").arg(save)),
              QStringLiteral("ok"));
    const auto choice = app.waitForCall(QStringLiteral("shareSheetChoice"));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->value(QStringLiteral("choice")).toString(), QStringLiteral("save"));
    // The choice and the finished save are separate entries; the album is listed after the second,
    // when the file must be there.
    const auto saved = app.waitForCall(QStringLiteral("shareSheetSaved"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->value(QStringLiteral("saved")).toInt(), 1);
    QStringList added = albumFiles(app);
    for (const QString& name : before)
        added.removeAll(name);
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(QImage(app.dataDirectory() + QStringLiteral("/device/album/") + added.first()).size(),
              QSize(300, 200));
    EXPECT_EQ(app.stop(), 0);
}
