#include "services/media/ConfinedImageLoader.h"

#include "base/Bundle.h"
#include "base/Http.h"
#include "services/media/FileNames.h"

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

using Done = std::function<void(std::optional<QByteArray>)>;

void answer(const QPointer<QObject>& guard, const Done& done, std::optional<QByteArray> bytes) {
    QObject* target = guard.data();
    if (!target) return;
    QMetaObject::invokeMethod(
        target,
        [guard, done, bytes = std::move(bytes)] {
            if (guard && done) done(bytes);
        },
        Qt::QueuedConnection);
}

// Decodes off the main thread; only bytes that make a picture are handed on.
void checkPicture(const QPointer<QObject>& guard, const Done& done,
                  std::optional<QByteArray> bytes) {
    if (!bytes || bytes->isEmpty() || bytes->size() > kLimit)
        return answer(guard, done, std::nullopt);
    QThreadPool::globalInstance()->start([guard, done, bytes = std::move(*bytes)] {
        const bool picture = !QImage::fromData(bytes).isNull();
        answer(guard, done, picture ? std::optional<QByteArray>(bytes) : std::nullopt);
    });
}

void fetch(const QUrl& url, const QPointer<QObject>& guard, const Done& done) {
    QNetworkReply* reply = http::manager().get(http::request(url));
    auto data = std::make_shared<QByteArray>();
    auto tooBig = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, data, tooBig] {
        if (*tooBig) return;
        if (data->size() + reply->bytesAvailable() > kLimit) {
            *tooBig = true;
            return reply->abort();
        }
        data->append(reply->readAll());
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, data, tooBig, guard, done] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (*tooBig || reply->error() != QNetworkReply::NoError || status >= 400)
            return answer(guard, done, std::nullopt);
        data->append(reply->readAll());
        checkPicture(guard, done, *data);
    });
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

void loadConfinedImage(const QString& address, QObject* context, Done done) {
    const QPointer<QObject> guard(context);
    const QString text = address.trimmed();
    if (text.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return checkPicture(guard, done, decodeDataUrl(text));

    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !url.host().isEmpty())
        return fetch(url, guard, done);

    // Without a scheme, the text is the name of one of the bundle's own files, and no more.
    if (!text.contains(QLatin1Char(':')) && isOneFileName(text) &&
        !text.contains(QLatin1Char('\\'))) {
        const QString path = Bundle::main().bundleFilePath(text);
        QFile file(path);
        if (!path.isEmpty() && file.size() <= kLimit && file.open(QIODevice::ReadOnly))
            return checkPicture(guard, done, file.readAll());
    }
    answer(guard, done, std::nullopt);
}

} // namespace media
