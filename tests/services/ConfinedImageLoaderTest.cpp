// The picture loader for addresses that pages name: what it reads and what it refuses.

#include "services/media/ConfinedImageLoader.h"
#include "base/Bundle.h"
#include "base/Folders.h"
#include "support/LoopbackServer.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The tests compare these bytes as they are, so a loader that decoded and re-encoded the picture
// could fail even with the same pixels.
QByteArray png() {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ConfinedImageLoader : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before setMain replaces it, so that TearDown can put it back; the temporary bundle
        // folder is deleted with the fixture.
        m_savedBundle = Bundle::main().directory();
        Folders::setCurrent(m_data.path());
        Bundle::setMain(m_bundle.path());
        write(m_bundle.filePath(QStringLiteral("logo.png")), png());
        write(m_bundle.filePath(QStringLiteral("notes.txt")), "no picture");
        write(m_outside.filePath(QStringLiteral("secret.png")), png());
        // The link gives the bundle a path, out/secret.png, that looks local but leads to a real
        // picture outside.
        QFile::link(m_outside.path(), m_bundle.filePath(QStringLiteral("out")));
    }

    void TearDown() override { Bundle::setMain(m_savedBundle); }

    // ASSERT_TRUE returns from the enclosing function, which therefore has to return void; a
    // failure here does not stop SetUp itself.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // What the loader hands on for `address`; waits for the one answer.
    std::optional<QByteArray> load(const QString& address) {
        QObject context;
        // The flag is separate from the bytes because an empty optional is itself an answer:
        // refused, or no picture.
        bool answered = false;
        std::optional<QByteArray> bytes;
        media::loadConfinedImage(address, &context, [&](std::optional<QByteArray> result) {
            answered = true;
            bytes = std::move(result);
        });
        // The answer has to come after the call returns, even for an address that can be refused
        // at once.
        EXPECT_FALSE(answered) << "answered inside the call";
        EXPECT_TRUE(waitUntil([&] { return answered; }, 10000)) << address.toStdString();
        return bytes;
    }

    QString m_savedBundle;
    QTemporaryDir m_data;
    QTemporaryDir m_bundle;
    QTemporaryDir m_outside;
};

} // namespace

TEST_F(ConfinedImageLoader, ReadsWebDataAndBundlePictures) {
    LoopbackServer server;
    server.route("/pic.png", [](const HttpRequest&) {
        HttpResponse response;
        response.contentType = "image/png";
        response.body = png();
        return response;
    });
    server.route("/page", [](const HttpRequest&) { return HttpResponse{}; });
    const QByteArray picture = png();

    EXPECT_EQ(load(server.url(QStringLiteral("/pic.png")).toString()), picture);
    EXPECT_EQ(
        load(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(picture.toBase64())),
        picture);
    EXPECT_EQ(load(QStringLiteral("logo.png")), picture);
    // Reached, but no picture: nothing to share.
    EXPECT_EQ(load(server.url(QStringLiteral("/page")).toString()), std::nullopt);
    EXPECT_EQ(load(server.url(QStringLiteral("/missing.png")).toString()), std::nullopt);
    // Lies inside the bundle, yet its content is not an image, so the right location alone is not
    // enough.
    EXPECT_EQ(load(QStringLiteral("notes.txt")), std::nullopt);
}

TEST_F(ConfinedImageLoader, RefusesEverythingOutsideTheSandbox) {
    const QString secret = m_outside.filePath(QStringLiteral("secret.png"));
    const QString bundleLogo = m_bundle.filePath(QStringLiteral("logo.png"));
    // Absolute paths and file URLs fail even when they name the bundle's own logo.png, which the
    // plain relative name loads. The entry through the link shows that the real target of a path
    // counts, not its spelling.
    for (const QString& address :
         {QUrl::fromLocalFile(secret).toString(), QUrl::fromLocalFile(bundleLogo).toString(),
          secret, bundleLogo, QStringLiteral("out/secret.png"), QStringLiteral("../secret.png"),
          QStringLiteral("ftp://127.0.0.1/a.png"), QStringLiteral("qrc:/shell/logo.png"),
          QStringLiteral("data:image/png;base64,!!!"), QStringLiteral("data:image/png"),
          QStringLiteral("missing.png"), QString()})
        EXPECT_EQ(load(address), std::nullopt) << address.toStdString();
}

TEST(DataUrl, DecodesBase64AndPercentText) {
    EXPECT_EQ(media::decodeDataUrl(QStringLiteral("data:text/plain;base64,aGk=")), "hi");
    EXPECT_EQ(media::decodeDataUrl(QStringLiteral("data:,a%20b")), "a b");
    // Scheme and base64 marker match in any letter case, and %3D becomes the = padding before the
    // base64 is decoded.
    EXPECT_EQ(media::decodeDataUrl(QStringLiteral("DATA:;BASE64,aGk%3D")), "hi");
    // The * is outside the base64 alphabet, and the whole text is rejected, not decoded around it.
    EXPECT_EQ(media::decodeDataUrl(QStringLiteral("data:;base64,a*k=")), std::nullopt);
    EXPECT_EQ(media::decodeDataUrl(QStringLiteral("https://x/,y")), std::nullopt);
}
