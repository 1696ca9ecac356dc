#include "services/media/ConfinedImageLoader.h"

#include "base/Bundle.h"
#include "base/Http.h"
#include "services/media/FileNames.h"

#include <QAbstractNetworkCache>
#include <QFile>
#include <QImage>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <memory>

namespace media {

namespace {

// Largest picture taken, in bytes.
constexpr qint64 kLimit = qint64(64) << 20;

// What a load hands on: bytes that make a picture, and that picture.
struct Picture {
    QByteArray bytes;
    QImage image;
};
using Finish = std::function<void(std::optional<Picture>)>;

void answer(const QPointer<QObject>& guard, const Finish& finish, std::optional<Picture> picture) {
    QObject* target = guard.data();
    if (!target) return;
    QMetaObject::invokeMethod(
        target,
        [guard, finish, picture = std::move(picture)] {
            if (guard && finish) finish(picture);
        },
        Qt::QueuedConnection);
}

// Decodes off the main thread; only bytes that make a picture are handed on.
void checkPicture(const QPointer<QObject>& guard, const Finish& finish,
                  std::optional<QByteArray> bytes) {
    if (!bytes || bytes->isEmpty() || bytes->size() > kLimit)
        return answer(guard, finish, std::nullopt);
    QThreadPool::globalInstance()->start([guard, finish, bytes = std::move(*bytes)] {
        QImage image = QImage::fromData(bytes);
        if (image.isNull()) return answer(guard, finish, std::nullopt);
        answer(guard, finish, Picture{bytes, std::move(image)});
    });
}

void fetch(const QUrl& url, const QPointer<QObject>& guard, const Finish& finish,
           const PictureLoadOptions& options) {
    QNetworkRequest request = http::request(url);
    if (options.preferCache)
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::PreferCache);
    QNetworkReply* reply = http::manager().get(request);
    auto data = std::make_shared<QByteArray>();
    auto tooBig = std::make_shared<bool>(false);
    // Progress is told on every arrival, from what has been read; the reply's own signal
    // holds back reports that come close together.
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [reply, data, tooBig, guard, progress = options.progress] {
                         if (*tooBig) return;
                         if (data->size() + reply->bytesAvailable() > kLimit) {
                             *tooBig = true;
                             return reply->abort();
                         }
                         data->append(reply->readAll());
                         if (!progress || !guard) return;
                         const QVariant length =
                             reply->header(QNetworkRequest::ContentLengthHeader);
                         progress(data->size(), length.isValid() ? length.toLongLong() : -1);
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, data, tooBig, guard, finish] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (*tooBig || reply->error() != QNetworkReply::NoError || status >= 400)
            return answer(guard, finish, std::nullopt);
        data->append(reply->readAll());
        checkPicture(guard, finish, *data);
    });
}

void load(const QString& address, QObject* context, const Finish& finish,
          const PictureLoadOptions& options) {
    const QPointer<QObject> guard(context);
    const QString text = address.trimmed();
    if (text.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return checkPicture(guard, finish, decodeDataUrl(text));

    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !url.host().isEmpty())
        return fetch(url, guard, finish, options);

    // Without a scheme, the text is the name of one of the bundle's own files, and no more.
    if (!text.contains(QLatin1Char(':')) && isOneFileName(text) &&
        !text.contains(QLatin1Char('\\'))) {
        const QString path = Bundle::main().bundleFilePath(text);
        QFile file(path);
        if (!path.isEmpty() && file.size() <= kLimit && file.open(QIODevice::ReadOnly))
            return checkPicture(guard, finish, file.readAll());
    }
    answer(guard, finish, std::nullopt);
}

} // namespace

std::optional<QByteArray> decodeDataUrl(const QString& address) {
    if (!address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) return std::nullopt;
    const qsizetype comma = address.indexOf(QLatin1Char(','));
    if (comma < 0) return std::nullopt;
    const QString header = address.mid(5, comma - 5);
    // The payload may itself be percent-encoded, Base64 or not.
    const QByteArray payload = QByteArray::fromPercentEncoding(address.mid(comma + 1).toUtf8());
    if (!header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)) return payload;
    auto decoded =
        QByteArray::fromBase64Encoding(payload.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return *decoded;
}

void loadConfinedImage(const QString& address, QObject* context,
                       std::function<void(std::optional<QByteArray>)> done) {
    load(address, context,
         [done = std::move(done)](std::optional<Picture> picture) {
             if (!done) return;
             done(picture ? std::optional<QByteArray>(picture->bytes) : std::nullopt);
         },
         {});
}

void loadConfinedPicture(const QString& address, QObject* context,
                         std::function<void(std::optional<QImage>)> done,
                         const PictureLoadOptions& options) {
    load(
        address, context,
        [done = std::move(done)](std::optional<Picture> picture) {
            if (!done) return;
            done(picture ? std::optional<QImage>(picture->image) : std::nullopt);
        },
        options);
}

bool isInDiskCache(const QUrl& url) {
    QAbstractNetworkCache* cache = http::manager().cache();
    return cache && url.isValid() && cache->metaData(url).isValid();
}

} // namespace media
