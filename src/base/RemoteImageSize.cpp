/*
 * Finds an image's pixel size while downloading as little as it can. The address's extension picks
 * a format, the format picks a byte range, and sizeFromRange reads the dimensions from the bytes
 * that come back. When the request fails or those bytes give no usable size, fullDownload fetches
 * the whole file and lets QImageReader find it. The context is held in a QPointer across both
 * requests, so done is not called once it has died.
 */
#include "base/RemoteImageSize.h"

#include "base/Http.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace remote_image_size {
namespace {

// The caller must make sure that at + bytes stays within b. The quint8 cast keeps bytes from 0x80
// up from being sign-extended: 0x02 0x80 gives 2 * 256 + 128 = 640.
quint32 bigEndian(const QByteArray& b, qsizetype at, int bytes) {
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | quint8(b[at + i]);
    return value;
}

// Walks the JPEG's segments to its frame header (SOF0 to SOF15 but DHT, JPG and DAC).
QSize jpegFrameSize(const QByteArray& b) {
    if (b.size() < 4 || quint8(b[0]) != 0xFF || quint8(b[1]) != 0xD8) return {};
    qsizetype i = 2;
    // A marker and its length need four bytes. When the data ends before the frame header, the
    // loop runs out and the empty size leads to the full download.
    while (i + 4 <= b.size()) {
        if (quint8(b[i]) != 0xFF) return {};
        const quint8 marker = quint8(b[i + 1]);
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        // These markers stand alone with no length after them, so just their two bytes are
        // skipped.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        const quint32 length = bigEndian(b, i + 2, 2);
        if (length < 2) return {};
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Height and width lie at offsets 5 to 8 from the marker, after the length and one
            // precision byte, so the length must cover at least 2 + 1 + 2 + 2 = 7 bytes.
            if (i + 9 > b.size() || length < 7) return {};
            const int height = int(bigEndian(b, i + 5, 2));
            const int width = int(bigEndian(b, i + 7, 2));
            return width > 0 && height > 0 ? QSize(width, height) : QSize();
        }
        if (marker == 0xDA || marker == 0xD9) // image data or end before any frame header
            return {};
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // leads to 2 + 2 + 16 = 20.
        i += 2 + qsizetype(length);
    }
    return {};
}

void fullDownload(const QUrl& url, const QPointer<QObject>& receiver,
                  const std::function<void(QSize)>& done) {
    QNetworkReply* reply = http::manager().get(http::request(url));
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, receiver, done] {
        reply->deleteLater();
        QSize size;
        if (reply->error() == QNetworkReply::NoError) {
            QByteArray bytes = reply->readAll();
            QBuffer buffer(&bytes);
            QImageReader reader(&buffer);
            if (reader.canRead()) {
                size = reader.size();
                // Not every format tells its size without decoding.
                if (!size.isValid()) size = reader.read().size();
            }
        }
        if (receiver) done(size.isValid() ? size : QSize());
    });
}

} // namespace

Format formatFor(const QString& address) {
    // Taking the path first drops any query, so "photo.PNG?v=2" still gives "png".
    const QString extension = QFileInfo(QUrl(address).path()).suffix().toLower();
    if (extension == QLatin1String("png")) return Format::Png;
    if (extension == QLatin1String("gif")) return Format::Gif;
    return Format::Jpeg;
}

QByteArray rangeFor(Format format) {
    switch (format) {
    case Format::Png:
        return QByteArrayLiteral("bytes=16-23");
    case Format::Gif:
        return QByteArrayLiteral("bytes=6-9");
    case Format::Jpeg:
        break;
    }
    return QByteArrayLiteral("bytes=0-209");
}

QSize sizeFromRange(Format format, const QByteArray& b) {
    switch (format) {
    case Format::Png:
        // The range 16-23 includes both ends, so a ranged reply has 8 bytes, two four-byte
        // numbers. A server that ignores the range sends the whole file, which fails this test and
        // leads to the full download.
        if (b.size() != 8) return {};
        return QSize(int(bigEndian(b, 0, 4)), int(bigEndian(b, 4, 4)));
    case Format::Gif:
        if (b.size() != 4) return {};
        // Little-endian, unsigned: a logical width of 40000 is 40000.
        return QSize(quint8(b[0]) | (quint8(b[1]) << 8), quint8(b[2]) | (quint8(b[3]) << 8));
    case Format::Jpeg:
        break;
    }
    return jpegFrameSize(b);
}

void getImageSizeWithURL(const QString& address, QObject* context,
                         const std::function<void(QSize)>& done) {
    QPointer<QObject> receiver(context);
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        // The zero timer delays the answer until the event loop runs, so done is not called before
        // this function has returned, just as with a real request.
        QTimer::singleShot(0, context, [done] { done(QSize()); });
        return;
    }
    const Format format = formatFor(address);
    QNetworkRequest request = http::request(url);
    request.setRawHeader("Range", rangeFor(format));
    QNetworkReply* reply = http::manager().get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, receiver, done, format, url] {
        reply->deleteLater();
        // With the context gone there is nobody to answer, so the second request is not started
        // either.
        if (!receiver) return;
        const QSize size = reply->error() == QNetworkReply::NoError
                               ? sizeFromRange(format, reply->readAll())
                               : QSize();
        if (size.isValid() && !size.isEmpty())
            done(size);
        else
            fullDownload(url, receiver, done);
    });
}

} // namespace remote_image_size
