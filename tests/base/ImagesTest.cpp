/*
 * Checks the image helpers on small generated pictures, and the reader that learns a remote
 * picture's size from a few of its bytes. pattern() and encoded() make real files, while
 * segment(), frameHeader() and gif() assemble headers by hand so that any size can be claimed
 * cheaply. The size parser is first fed byte strings directly. The RemoteImage fixture then serves
 * such bytes from the loopback server, and the requests recorded there show how many were made and
 * which ranges they asked for.
 */
#include "BaseFixtures.h"

#include "base/Images.h"
#include "base/RemoteImageSize.h"
#include "support/LoopbackServer.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>

using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::LoopbackServer;
using testing_support::waitUntil;

namespace {

// Left half opaque red, right half clear, so crops and tints have an edge to show. At width 64 the
// red covers columns 0 to 31 and column 32 is the first clear one.
QImage pattern(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the painter below touches only the left half.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, width / 2, height), QColor(200, 30, 30));
    return image;
}

// `format` names the writer, whatever the picture holds. JPEG has no alpha channel, so a pattern
// encoded that way keeps its size but loses its clear half.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

QByteArray bigEndian16(int value) {
    QByteArray bytes(2, '\0');
    // The cast is to an unsigned type, so sizes up to 65535 fit: 40000 is written as 9C 40.
    qToBigEndian(quint16(value), bytes.data());
    return bytes;
}

// One JPEG marker segment: FF, marker, length (counting itself), payload.
QByteArray segment(quint8 marker, const QByteArray& payload) {
    // The 2 added is the length field itself: a payload of 14 bytes is announced as 16.
    return QByteArray("\xff") + char(marker) + bigEndian16(int(payload.size()) + 2) + payload;
}

QByteArray frameHeader(quint8 marker, int width, int height) {
    // Height comes before width, as in a JPEG frame header. For 40000 x 50000 the bytes C3 50 are
    // therefore followed by 9C 40.
    return segment(marker, QByteArray(1, 8) + bigEndian16(height) + bigEndian16(width) +
                               QByteArray::fromHex("03012200021101031101"));
}

// A small valid GIF whose logical screen is `width` x `height`.
QByteArray gif(int width, int height) {
    // The four zero bytes at offsets 6 to 9 keep room for the screen size, which is patched in
    // below. The rest does not depend on it, so a GIF claiming 40000 pixels is as short as any
    // other.
    QByteArray bytes = QByteArray::fromHex("474946383961") + QByteArray(4, '\0') +
                       QByteArray::fromHex("800000000000ffffff2c00000000010001000002024401003b");
    // GIF stores its numbers little-endian, unlike JPEG and PNG: 40000 becomes 40 9C.
    qToLittleEndian(quint16(width), bytes.data() + 6);
    qToLittleEndian(quint16(height), bytes.data() + 8);
    return bytes;
}

} // namespace

TEST(Images, ResizedFixLimitsTheLongerSideTo1280) {
    // The longer side is brought down to 1280 and the other follows: 1280 x 1300 gives a width of
    // 1280 * 1280 / 1300 = 1260.3, so 1260. Pictures already within the limit keep their size and
    // are not enlarged.
    const struct {
        QSize in, out;
    } cases[] = {
        {{1000, 2000}, {640, 1280}},  {{2000, 1000}, {1280, 640}},  {{1280, 1280}, {1280, 1280}},
        {{1280, 1300}, {1260, 1280}}, {{1279, 1279}, {1279, 1279}}, {{300, 100}, {300, 100}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(images::resizedFix(pattern(c.in.width(), c.in.height())).size(), c.out)
            << c.in.width() << 'x' << c.in.height();
    }
}

TEST(Images, EncodingsCropsAndFills) {
    const QImage image = pattern(64, 32);
    const QByteArray jpeg = images::data(image);
    ASSERT_TRUE(jpeg.startsWith("\xff\xd8")) << "JPEG by default";
    // Only the order of the sizes is checked, as exact byte counts depend on the JPEG encoder.
    EXPECT_LT(images::dataWithCompress(image, 0.05).size(),
              images::dataWithCompress(image, 1.0).size());
    EXPECT_TRUE(images::data(QImage()).isEmpty());

    const QString base64 = images::base64EncodedString(image);
    EXPECT_FALSE(base64.contains(QLatin1Char('\n')));
    // The text must decode to the very bytes data() gave, so both have to use the same format and
    // quality.
    EXPECT_EQ(QByteArray::fromBase64(base64.toLatin1()), jpeg);

    // The crop straddles the edge at column 32: its columns 0 and 1 are red and the others clear.
    // Checking columns 0 and 9 shows that the rectangle's origin is respected.
    const QImage part = images::subImageAtRect(image, QRect(30, 0, 10, 5));
    EXPECT_EQ(part.size(), QSize(10, 5));
    EXPECT_EQ(part.pixelColor(0, 0), QColor(200, 30, 30));
    EXPECT_EQ(part.pixelColor(9, 0).alpha(), 0);

    // 7 x 9 does not have the proportions of 64 x 32, so the size is taken literally and the
    // picture stretched.
    EXPECT_EQ(images::resizedToSize(image, QSize(7, 9)).size(), QSize(7, 9));
    const QImage filled = images::imageWithColor(QColor(1, 2, 3), QSize(4, 5));
    EXPECT_EQ(filled.size(), QSize(4, 5));
    // The last pixel, which a fill that stopped short would miss.
    EXPECT_EQ(filled.pixelColor(3, 4), QColor(1, 2, 3));
}

// A file is read by what it holds, whatever its name says; a picture that is no PNG still goes
// to the decoder that takes it.
TEST(Images, AFileIsReadByItsContentsNotItsName) {
    QTemporaryDir dir;
    const QImage image = pattern(12, 6);
    struct Case {
        const char* name;
        const char* format;
    };
    // Name and contents agree for a.png and f.jpg; the other four have a misleading suffix or
    // none.
    const Case cases[] = {{"a.png", "PNG"}, {"b.jpg", "PNG"},  {"c", "PNG"},
                          {"d.gif", "PNG"}, {"e.png", "JPEG"}, {"f.jpg", "JPEG"}};
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encoded(image, c.format));
        // QFile buffers its writes, so the file is closed before read() opens the same path.
        file.close();
        EXPECT_EQ(images::read(path).size(), QSize(12, 6)) << c.name << " holding " << c.format;
    }
    EXPECT_TRUE(images::read(dir.filePath(QStringLiteral("none.png"))).isNull());
}

TEST(Images, TintKeepsTheShapeAndTakesTheColour) {
    const QImage icon = pattern(20, 10); // left half opaque red, right half clear
    const QColor blue(0, 0, 255);
    for (const QImage& tinted :
         {images::imageWithTintColor(icon, blue), images::imageWithGradientTintColor(icon, blue)}) {
        ASSERT_EQ(tinted.size(), icon.size());
        EXPECT_EQ(tinted.pixelColor(15, 5).alpha(), 0) << "outside the shape stays clear";
        EXPECT_EQ(tinted.pixelColor(2, 5).alpha(), 255);
    }
    // The exact colour is demanded of the plain tint only; for the gradient one the loop above
    // checks just size and alpha.
    EXPECT_EQ(images::imageWithTintColor(icon, blue).pixelColor(2, 5), blue);
    // Overlay over a primary colour gives that colour again; a mixed one shows the shading.
    const QColor steel(100, 150, 200);
    // In the overlay formula a base channel of 0 or 255 stays as it is. Steel's red of 100 under
    // the icon's 200 becomes about 2 * 100 * 200 / 255 = 157, so the result differs from steel.
    EXPECT_NE(images::imageWithGradientTintColor(icon, steel).pixelColor(2, 5), steel)
        << "the overlay keeps the icon's shading";
}

TEST(RemoteImageSize, ReadsTheFixedRangesUnsigned) {
    using remote_image_size::Format;
    using remote_image_size::sizeFromRange;
    // Read as a signed 16-bit number, 40000 would come out as -25536.
    EXPECT_EQ(sizeFromRange(Format::Gif, gif(40000, 7).mid(6, 4)), QSize(40000, 7));
    // One byte too many is refused as well: the range must have exactly the expected length.
    EXPECT_EQ(sizeFromRange(Format::Gif, gif(40000, 7).mid(6, 5)), QSize());
    // Two big-endian 32-bit numbers: 0x12C is 300 and 0xC8 is 200. The case after it lacks the
    // last byte.
    EXPECT_EQ(sizeFromRange(Format::Png, QByteArray::fromHex("0000012c000000c8")), QSize(300, 200));
    EXPECT_EQ(sizeFromRange(Format::Png, QByteArray::fromHex("0000012c000000")), QSize());

    const QByteArray soi("\xff\xd8");
    // The parser has to step from segment to segment by their lengths. C4 lies among the frame
    // markers but holds a table, so it must be stepped over. The frame cut to 8 bytes ends in the
    // middle of its height. A claimed length of 0 is impossible, since the length counts its own
    // two bytes, and ends the search.
    const struct {
        const char* why;
        QByteArray bytes;
        QSize size;
    } jpegs[] = {
        {"baseline, wide", soi + frameHeader(0xC0, 40000, 50000), QSize(40000, 50000)},
        {"progressive after tables",
         soi + segment(0xE0, QByteArray(14, 'j')) + segment(0xDB, QByteArray(65, 'q')) +
             segment(0xC4, QByteArray(28, 'h')) + frameHeader(0xC2, 120, 90),
         QSize(120, 90)},
        {"fill bytes before a marker", soi + "\xff\xff" + frameHeader(0xC0, 3, 4), QSize(3, 4)},
        {"a table is not a frame", soi + segment(0xC4, QByteArray(28, 'h')), QSize()},
        {"scan before any frame", soi + segment(0xDA, QByteArray(10, 's')), QSize()},
        {"not a JPEG", QByteArray("\x89PNG\r\n\x1a\n") + frameHeader(0xC0, 3, 4), QSize()},
        {"frame cut short", (soi + frameHeader(0xC0, 3, 4)).left(8), QSize()},
        {"a segment that claims no length", soi + QByteArray::fromHex("ffe00000"), QSize()},
    };
    for (const auto& c : jpegs)
        EXPECT_EQ(sizeFromRange(Format::Jpeg, c.bytes), c.size) << c.why;

    // Only the path's suffix counts, in either letter case; the ".gif" in the query is ignored.
    EXPECT_EQ(remote_image_size::formatFor(QStringLiteral("http://h/a/B.PNG?x=1.gif")),
              Format::Png);
    EXPECT_EQ(remote_image_size::formatFor(QStringLiteral("http://h/a.gif")), Format::Gif);
    // Without a known suffix the address is treated as a JPEG.
    EXPECT_EQ(remote_image_size::formatFor(QStringLiteral("http://h/a")), Format::Jpeg);
}

namespace {

class RemoteImage : public ::testing::Test {
protected:
    /// The size `getImageSizeWithURL` answers for `path` on the server.
    QSize sizeOf(const QString& pathOrAddress) {
        // A leading slash means a path on the test server. Anything else, an empty string
        // included, is passed on untouched, so that bad addresses can be tried.
        const QString address = pathOrAddress.startsWith(QLatin1Char('/'))
                                    ? server.url(pathOrAddress).toString()
                                    : pathOrAddress;
        // Stays empty until the callback runs, which tells "no answer yet" from an answer that is
        // an empty size.
        auto answer = std::make_shared<std::optional<QSize>>();
        remote_image_size::getImageSizeWithURL(address, &context,
                                               [answer](QSize size) { *answer = size; });
        EXPECT_FALSE(answer->has_value()) << "the answer comes through the event loop";
        EXPECT_TRUE(waitUntil([&] { return answer->has_value(); }));
        // QSize() is also (-1, -1), so after a time-out the result looks like an empty answer; the
        // check above is what reports the difference.
        return answer->value_or(QSize(-1, -1));
    }

    // With `honourRange` false the server sends the whole file even when a range was asked for.
    void serveFile(const QByteArray& path, const QByteArray& bytes, const QByteArray& type,
                   bool honourRange = true) {
        server.route(path, [=](const HttpRequest& request) {
            return HttpResponse::file(bytes, type, request, honourRange);
        });
    }

    LoopbackServer server;
    QObject context;
};

} // namespace

TEST_F(RemoteImage, APngCostsOneRangedRequest) {
    serveFile("/pics/a.png", encoded(pattern(300, 200), "PNG"), "image/png");
    EXPECT_EQ(sizeOf(QStringLiteral("/pics/a.png")), QSize(300, 200));
    ASSERT_EQ(server.requests().size(), 1);
    // In a PNG the width follows the 8-byte signature and the first chunk's 4-byte length and
    // 4-byte type, so at offset 16. Both ends of a range are inclusive, which makes this 8 bytes.
    EXPECT_EQ(server.requests().first().headers.value("range"), "bytes=16-23");
}

TEST_F(RemoteImage, AGifAndAJpegEachCostOneRangedRequest) {
    serveFile("/a.gif", gif(33, 44), "image/gif");
    EXPECT_EQ(sizeOf(QStringLiteral("/a.gif")), QSize(33, 44));
    serveFile("/a.jpg", encoded(pattern(320, 240), "JPEG"), "image/jpeg");
    EXPECT_EQ(sizeOf(QStringLiteral("/a.jpg")), QSize(320, 240));
    // Two requests for two pictures, so the encoder's frame header must lie within the JPEG's
    // first 210 bytes; otherwise a further request would be counted.
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests().at(0).headers.value("range"), "bytes=6-9");
    EXPECT_EQ(server.requests().at(1).headers.value("range"), "bytes=0-209");
}

TEST_F(RemoteImage, FallsBackToTheWholeFileWhenTheRangeDoesNotTell) {
    // A server that ignores ranges sends the whole PNG, which is not the 8 bytes asked for.
    serveFile("/whole.png", encoded(pattern(30, 20), "PNG"), "image/png", false);
    EXPECT_EQ(sizeOf(QStringLiteral("/whole.png")), QSize(30, 20));
    // One request for the range, then one for the whole file.
    EXPECT_EQ(server.requestCount("/whole.png"), 2);

    // A JPEG whose frame header lies past the first 210 bytes, behind a long comment.
    const QByteArray jpeg = encoded(pattern(50, 60), "JPEG");
    // The comment segment takes 2 + 2 + 400 bytes right after the two-byte start marker, so the
    // original segments begin only at offset 406.
    serveFile("/late.jpg", jpeg.left(2) + segment(0xFE, QByteArray(400, 'c')) + jpeg.mid(2),
              "image/jpeg");
    EXPECT_EQ(sizeOf(QStringLiteral("/late.jpg")), QSize(50, 60));
    EXPECT_EQ(server.requestCount("/late.jpg"), 2);
}

TEST_F(RemoteImage, APartOfAFileInTheHttpCacheIsNotTakenForTheWhole) {
    base_testing::TempApp app; // the app's HTTP client keeps its disk cache in the data folder
    const QByteArray jpeg = encoded(pattern(50, 60), "JPEG");
    const QByteArray late = jpeg.left(2) + segment(0xFE, QByteArray(400, 'c')) + jpeg.mid(2);
    // These headers let a client store the reply. If the first 210 bytes were kept as if they were
    // the file, the request for the whole would get them back and find no frame header.
    server.route("/cached.jpg", [=](const HttpRequest& request) {
        HttpResponse response = HttpResponse::file(late, "image/jpeg", request);
        response.headers.emplace_back("Cache-Control", "public, max-age=3600");
        response.headers.emplace_back("Last-Modified", "Mon, 01 Jan 2024 00:00:00 GMT");
        return response;
    });
    EXPECT_EQ(sizeOf(QStringLiteral("/cached.jpg")), QSize(50, 60));
    // Asked again, now that the cache may hold something from the first call.
    EXPECT_EQ(sizeOf(QStringLiteral("/cached.jpg")), QSize(50, 60));
}

TEST_F(RemoteImage, GivesAnEmptySizeWhenNothingDecodes) {
    serveFile("/page.jpg", "<html>not an image</html>", "text/html");
    EXPECT_EQ(sizeOf(QStringLiteral("/page.jpg")), QSize());
    // No route is set for this path, so the server answers 404.
    EXPECT_EQ(sizeOf(QStringLiteral("/missing.png")), QSize());
    for (const QString& address :
         {QString(), QStringLiteral("nonsense"), QStringLiteral("file:///etc/hosts.png")})
        EXPECT_EQ(sizeOf(address), QSize()) << address.toStdString();
}

TEST_F(RemoteImage, AnAnswerAfterTheCallerIsGoneIsDropped) {
    serveFile("/a.png", encoded(pattern(3, 2), "PNG"), "image/png", false);
    auto called = std::make_shared<bool>(false);
    {
        QObject receiver;
        remote_image_size::getImageSizeWithURL(server.url(QStringLiteral("/a.png")).toString(),
                                               &receiver, [called](QSize) { *called = true; });
    }
    // At least one, because an answer that ignores the range may be followed by a request for the
    // whole file.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/a.png") >= 1; }));
    waitUntil([] { return false; }, 200);
    EXPECT_FALSE(*called);
}
