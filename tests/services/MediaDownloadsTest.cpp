#include "MediaFixture.h"
#include "backends/simulator/DeviceProfile.h"
#include "services/media/DownLoaderManager.h"
#include "services/media/FileNames.h"
#include "services/media/ImageIOSave.h"
#include "services/media/MediaSaving.h"
#include "services/media/MediaTransfers.h"
#include "services/media/VideoProbe.h"
#include "support/LoopbackServer.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::LoopbackServer;
using testing_support::waitUntil;

namespace {

HttpResponse reply(int status, QByteArray type, QByteArray body) {
    HttpResponse response;
    response.status = status;
    response.contentType = std::move(type);
    response.body = std::move(body);
    return response;
}

template <std::size_t N>
QByteArray bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

QByteArray png(QColor colour, QSize size = {8, 8}) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Serves `bytes` as a download the server names `name`.
LoopbackServer::Handler attachment(QByteArray bytes, QByteArray type, QByteArray name) {
    return [=](const HttpRequest& request) {
        HttpResponse response = HttpResponse::file(bytes, type, request);
        if (!name.isEmpty())
            response.headers.emplace_back("Content-Disposition",
                                          "attachment; filename=\"" + name + "\"");
        return response;
    };
}

} // namespace

TEST(MediaFileNames, SuggestedNamesKeepOnlyTheLastPart) {
    const QUrl url(QStringLiteral("http://127.0.0.1/media/clip.mp4?x=1"));
    const struct {
        QByteArray header;
        QString name;
    } cases[] = {
        {"", QStringLiteral("clip.mp4")},
        {"attachment; filename=\"v.mp4\"", QStringLiteral("v.mp4")},
        {"attachment; filename=../x.mp4", QStringLiteral("x.mp4")},
        {"attachment; filename=\"..\\\\..\\\\y.mp4\"", QStringLiteral("y.mp4")},
        {"attachment; filename=\"a.mp4\"; filename*=UTF-8''%E8%A7%86%E9%A2%91.mp4",
         QStringLiteral("视频.mp4")},
        {"attachment; filename=\"/\"", QStringLiteral("clip.mp4")},
        {"attachment; filename=\"..\"", QStringLiteral("..")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(media::suggestedFileName(c.header, url), c.name) << c.header.constData();

    for (const char* refused : {"", ".", "..", "a/b", "/"})
        EXPECT_FALSE(media::isOneFileName(QString::fromLatin1(refused))) << refused;
    EXPECT_TRUE(media::isOneFileName(QStringLiteral("alice")));
}

TEST(MediaDownloads, PictureSignatures) {
    const struct {
        QByteArray data;
        bool image;
    } cases[] = {
        {bytes("GIF89a"), true},
        {bytes("II*\0"), true},
        {bytes("MM\0*"), true},
        {QByteArray::fromHex("89504e47"), true},
        {QByteArray::fromHex("ffd8ffe0"), true},
        {bytes("RIFF\x10\0\0\0WEBPVP8 "), true},
        {bytes("RIFF\x10\0\0\0WEB"), false}, // 11 bytes
        {bytes("RIFF\x10\0\0\0WAVE"), false},
        {bytes("RIFF\x90\0\0\0WEBP"), false}, // not ASCII
        {bytes("BM6\0"), false},              // a bitmap is no picture here
        {bytes("<html>"), false},
        {bytes(""), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DownLoaderManager::contentTypeForImageData(c.data), c.image)
            << c.data.toHex().constData();
}

TEST(MediaDownloads, TheSniffReadsTwelveBytesAndNothingFromAFailedAddress) {
    MediaFixture fixture;
    LoopbackServer server;
    server.route("/big.png", [](const HttpRequest& request) {
        return HttpResponse::file(png(Qt::red, {800, 800}) + QByteArray(4 << 20, 'x'), "image/png",
                                  request);
    });
    server.route("/page", [](const HttpRequest&) { return reply(200, "text/html", "<html>"); });
    server.route("/gone.png", [](const HttpRequest&) {
        return reply(404, "image/png", QByteArray::fromHex("89504e47"));
    });
    QObject context;
    std::map<QString, bool> answers;
    for (const char* path : {"/big.png", "/page", "/gone.png", "/missing"}) {
        const QString address = server.url(QString::fromLatin1(path)).toString();
        DownLoaderManager::shareDownLoaderManager().judgeImageWithUrl(
            address, &context, [&answers, path](bool image) { answers[path] = image; });
    }
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 4; }));
    EXPECT_TRUE(answers["/big.png"]);
    EXPECT_FALSE(answers["/page"]);
    EXPECT_FALSE(answers["/gone.png"]);
    EXPECT_FALSE(answers["/missing"]);
}

TEST(MediaDownloads, VideosPicturesAndPagesEachAnswerForThemselves) {
    MediaFixture fixture;
    LoopbackServer server;
    const QByteArray clip = MediaFixture::testData(QStringLiteral("clip.mp4"));
    const QByteArray bars = MediaFixture::testData(QStringLiteral("bars.mp4"));
    const QByteArray picture = png(Qt::green);
    ASSERT_FALSE(clip.isEmpty());
    ASSERT_NE(clip, bars);
    server.route("/a", attachment(clip, "video/mp4", "v.mp4"));
    server.route("/b", attachment(bars, "video/mp4", "v.mp4"));
    server.route("/p.png", attachment(picture, "image/png", ""));
    server.route("/page.html", [](const HttpRequest&) {
        return reply(200, "text/html", "<html><body>hello</body></html>");
    });
    const QStringList addresses = {server.url("/a").toString(), server.url("/b").toString(),
                                   server.url("/p.png").toString(),
                                   server.url("/page.html").toString()};
    QObject page;
    QStringList answers;
    media::saveImageAndVideoWithArray(addresses, &page,
                                      [&](const QString& answer) { answers << answer; });
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 4; }, 30000))
        << answers.join('|').toStdString();
    EXPECT_TRUE(answers.contains("0," + addresses[3]));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(answers.contains("1," + addresses[i])) << i;

    // Both videos, byte for byte, though the server gave them one name; and the picture.
    const QList<QByteArray> album = fixture.albumContents();
    ASSERT_EQ(album.size(), 3) << fixture.albumFiles().join(' ').toStdString();
    EXPECT_TRUE(album.contains(clip));
    EXPECT_TRUE(album.contains(bars));
    EXPECT_TRUE(album.contains(picture));
}

TEST(MediaDownloads, AServerNameStaysInTheCachesFolderAndARefusedSaveIsNotAnswered) {
    MediaFixture fixture(false);
    LoopbackServer server;
    const QByteArray clip = MediaFixture::testData(QStringLiteral("clip.mp4"));
    server.route("/escape", attachment(clip, "video/mp4", "../x.mp4"));
    server.route("/dot", attachment(clip, "video/mp4", ".."));
    server.route("/folder", attachment(clip, "video/mp4", "http"));
    const QDir caches(Folders::current().caches());
    ASSERT_TRUE(caches.mkpath(QStringLiteral("http/keep")));

    QObject page;
    int answers = 0;
    auto& manager = DownLoaderManager::shareDownLoaderManager();
    for (const char* path : {"/escape", "/dot", "/folder"})
        manager.startDownLoadVedioWithUrl(server.url(QString::fromLatin1(path)).toString(), &page,
                                          [&](bool) { ++answers; });
    // Each lands in the caches folder: the album refuses it, so there it stays.
    ASSERT_TRUE(waitUntil(
        [&] { return caches.entryList({QStringLiteral("*.mp4")}, QDir::Files).size() == 3; },
        20000))
        << caches.entryList(QDir::Files).join(' ').toStdString();
    EXPECT_TRUE(QFileInfo(caches.filePath("x.mp4")).isFile());
    EXPECT_FALSE(QFileInfo::exists(caches.filePath("../x.mp4")));
    EXPECT_TRUE(QFileInfo(caches.filePath("http/keep")).isDir()); // never removed
    QFile kept(caches.filePath("x.mp4"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), clip);
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(fixture.albumFiles().isEmpty());
}

TEST(MediaDownloads, BrokenMediaAndStalledServersLeaveNothing) {
    MediaFixture fixture;
    LoopbackServer server;
    const QByteArray picture = png(Qt::blue, {64, 64});
    server.route("/cut.png", attachment(picture.left(picture.size() / 2), "image/png", ""));
    server.route("/corrupt.mp4", attachment(QByteArray("\0\0\0\x18"
                                                       "ftypmp42",
                                                       12) +
                                                QByteArray(4000, '\x5a'),
                                            "video/mp4", "corrupt.mp4"));
    server.route("/stall", [](const HttpRequest&) {
        HttpResponse response;
        response.neverAnswer = true;
        return response;
    });
    media::MediaTransfers::shared().setTransferTimeout(1500);

    QObject page;
    QStringList answers;
    media::saveImageAndVideoWithArray(
        {server.url("/cut.png").toString(), server.url("/corrupt.mp4").toString()}, &page,
        [&](const QString& answer) { answers << answer; });
    bool stalledAnswered = false;
    DownLoaderManager::shareDownLoaderManager().startDownLoadVedioWithUrl(
        server.url("/stall").toString(), &page, [&](bool) { stalledAnswered = true; });
    // The corrupt video is no video, so it answers "0"; the cut picture passes the sniff but
    // never decodes, so it stays silent.
    ASSERT_TRUE(waitUntil([&] { return !answers.isEmpty(); }, 20000));
    waitUntil([] { return false; }, 2500);
    EXPECT_EQ(answers, QStringList({"0," + server.url("/corrupt.mp4").toString()}));
    EXPECT_FALSE(stalledAnswered);
    EXPECT_TRUE(fixture.albumFiles().isEmpty());
    EXPECT_TRUE(QDir(Folders::current().tmp()).entryList(QDir::Files).isEmpty());
}

TEST(MediaDownloads, NamedPicturesInTheCachesFolder) {
    MediaFixture fixture;
    QImage face(QSize(20, 20), QImage::Format_RGB32);
    face.fill(Qt::red);
    EXPECT_TRUE(ImageIOSave::writeImage(face, QStringLiteral("alice")));
    EXPECT_TRUE(QFileInfo(QDir(Folders::current().caches()).filePath("alice")).isFile());
    EXPECT_EQ(ImageIOSave::readImageWithname(QStringLiteral("alice")).size(), QSize(20, 20));
    for (const char* name : {"a/b", "..", ".", ""}) {
        EXPECT_FALSE(ImageIOSave::writeImage(face, QString::fromLatin1(name))) << name;
        EXPECT_TRUE(ImageIOSave::readImageWithname(QString::fromLatin1(name)).isNull()) << name;
    }
    const QString text =
        QString::fromLatin1(png(Qt::green).toBase64()).insert(10, QStringLiteral("\n*"));
    EXPECT_TRUE(ImageIOSave::writeImageStr(text, QStringLiteral("bob")));
    EXPECT_EQ(ImageIOSave::readImageStrWithname(QStringLiteral("bob")).pixelColor(0, 0),
              QColor(Qt::green));
    EXPECT_TRUE(ImageIOSave::readImageStrWithname(QStringLiteral("nobody")).isNull());
}

TEST(MediaDownloads, TheProfileGrantsOrRefusesTheAlbum) {
    QString error;
    EXPECT_TRUE(DeviceProfile::parse("{}", ".", &error)->albumGranted);
    EXPECT_FALSE(
        DeviceProfile::parse(R"({"album": {"permission": "denied"}})", ".", &error)->albumGranted);
    EXPECT_FALSE(DeviceProfile::parse(R"({"album": {"permission": "maybe"}})", ".", &error));
    EXPECT_EQ(error, QStringLiteral("\"album.permission\" must be \"granted\" or \"denied\""));
}
