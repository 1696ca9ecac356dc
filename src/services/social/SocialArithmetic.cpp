/*
 * Turns images, sign-in replies and ids into the sizes, bytes and dictionaries that the WeChat, QQ
 * and Weibo sign-in and sharing code works with. The image path goes from a size decision to a
 * redraw at that size and then to a JPEG encoding, and both the thumbnail and the size-limited
 * picture are built from those steps. The reply functions rename vendor fields to a shared set of
 * keys such as "head_imgurl" and "sex". No state is kept between calls, and unusable input comes
 * back as an empty value or nothing.
 */
#include "services/social/SocialArithmetic.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>
#include <cmath>

namespace social {

// The test is on encoded bytes, not pixels, and the limit itself still counts as small: 32,768
// bytes give exactly 32.0 and false, 32,769 give true.
bool isLargeImage(qsizetype bytes) {
    return float(bytes) / 1024.0f > 32.0f;
}

std::optional<QSize> thumbnailSize(double width, double height) {
    // Written as negated comparisons so that NaN is refused along with zero and negative sides.
    if (!(width > 0) || !(height > 0)) return std::nullopt;
    const float ratio = float(width) / float(height);
    // The width is cut, not rounded: 1920 by 1080 gives 195.55 and so 195 by 110. A very narrow 1
    // by 1000 would come to 0, which the lower bound lifts to 1.
    return QSize(std::max(1, int(ratio * kThumbnailHeight)), kThumbnailHeight);
}

namespace {

QImage redrawn(const QImage& image, const QSize& size) {
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it is cleared before painting; transparent parts
    // of the source stay transparent until jpeg() lays them on white.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image is stretched to fill the target, so any aspect must already be worked out in
    // `size`.
    painter.drawImage(QRect(QPoint(), size), image);
    painter.end();
    return out;
}

} // namespace

QImage scaleImage(const QImage& image, double width, double height) {
    // The shape comes from the width and height passed in, not from the image's own, so a caller
    // can impose another aspect.
    const auto size = thumbnailSize(width, height);
    if (image.isNull() || !size) return {};
    return QImage::fromData(jpeg(redrawn(image, *size), 1.0));
}

QByteArray jpeg(const QImage& image, double quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha: what is transparent becomes white, as on the phone's share cards.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    // Painting must be finished before the pixels are read for encoding.
    painter.end();
    // Qt takes a whole number from 0 to 100: a quality of 0.984375 becomes 98, and values outside
    // 0 to 1 are clamped.
    flat.save(&buffer, "JPEG", std::clamp(int(std::lround(quality * 100)), 0, 100));
    return bytes;
}

QByteArray compressImage(const QByteArray& data, qsizetype limit) {
    QImage image = QImage::fromData(data);
    if (image.isNull()) return {};
    double quality = 1.0;
    QByteArray encoded = jpeg(image, quality);
    if (encoded.size() < limit) return encoded;

    // Halving search for a quality whose JPEG lands between 90% and 100% of the limit, which ends
    // it early. For 131,072 bytes that window starts at 117,964.8. If every try is too large the
    // quality falls 0.5, 0.25 and so on to 0.015625; if every try is too small it climbs to
    // 0.984375.
    double low = 0, high = 1;
    for (int round = 0; round < 6; ++round) {
        quality = (low + high) / 2;
        encoded = jpeg(image, quality);
        if (double(encoded.size()) < 0.9 * double(limit))
            low = quality;
        else if (encoded.size() <= limit)
            break;
        else
            high = quality;
    }
    // The last encoding tried decides: if it is over the limit, the pixels are reduced next, at
    // that same quality.
    if (encoded.size() <= limit) return encoded;

    QImage current = QImage::fromData(encoded);
    if (current.isNull()) return encoded;
    qsizetype remembered = 0;
    do {
        // Kept so the loop can stop when a pass changes nothing, as at 1 by 1 pixel, where it
        // would otherwise run forever.
        remembered = encoded.size();
        // Bytes grow roughly with area, so each side shrinks by the square root: an encoding four
        // times the limit halves both sides. The estimate is rough, hence the loop.
        const float factor = std::sqrt(float(limit) / float(encoded.size()));
        const QSize size(std::max(1, int(float(current.width()) * factor)),
                         std::max(1, int(float(current.height()) * factor)));
        current = redrawn(current, size);
        encoded = jpeg(current, quality);
    } while (encoded.size() > limit && encoded.size() != remembered);
    return encoded;
}

std::optional<double> multiImageLimit(int count) {
    // Refusing zero and below keeps the division and the square root defined. Four pictures give
    // 640, nine give about 426.67.
    if (count <= 0) return std::nullopt;
    return 1280.0 / std::sqrt(double(count));
}

QSize limitedSize(const QSize& size, double limit) {
    if (size.width() <= limit && size.height() <= limit) return size;
    // A square takes this branch. The longer side is cut to a whole number while the shorter is
    // rounded from the exact ratio: 4000 by 3000 with limit 426.67 gives 426 by 320.
    if (size.width() >= size.height()) {
        const double ratio = limit / size.width();
        return {std::max(1, int(limit)), std::max(1, int(std::lround(size.height() * ratio)))};
    }
    const double ratio = limit / size.height();
    return {std::max(1, int(std::lround(size.width() * ratio))), std::max(1, int(limit))};
}

QString wechatSex(const QVariant& sex) {
    // Comparing as text accepts both the number 1 and the string "1".
    return sex.toString() == QLatin1String("1") ? QStringLiteral("男") : QStringLiteral("女");
}

QVariantMap wechatUser(const QVariantMap& reply, const std::optional<QString>& accessToken) {
    // The whole reply is kept, so "headimgurl" stays beside its renamed copy, while "sex" is
    // overwritten with the text form.
    QVariantMap user = reply;
    user.insert(QStringLiteral("sex"), wechatSex(reply.value(QStringLiteral("sex"))));
    if (reply.contains(QStringLiteral("headimgurl")))
        user.insert(QStringLiteral("head_imgurl"), reply.value(QStringLiteral("headimgurl")));
    if (accessToken) user.insert(QStringLiteral("access_token"), *accessToken);
    return user;
}

bool isWeChatError(const QVariant& reply) {
    if (reply.typeId() != QMetaType::QVariantMap) return true;
    const QVariant code = reply.toMap().value(QStringLiteral("errcode"));
    // A missing "errcode" or a 0 means success; text that is not a number converts to 0 and counts
    // as success too.
    return code.isValid() && code.toLongLong() != 0;
}

std::optional<QVariantMap> qqIdentity(const QByteArray& reply) {
    QString text = QString::fromUtf8(reply);
    // The opening parenthesis is cut first, so the closing one is looked for only in what follows.
    // `callback( {"openid":"A"} );` becomes ` {"openid":"A"} );`, then ` {"openid":"A"} `, and is
    // trimmed before parsing.
    const qsizetype open = text.lastIndexOf(QLatin1Char('('));
    if (open >= 0) text = text.mid(open + 1);
    const qsizetype close = text.indexOf(QLatin1Char(')'));
    if (close >= 0) text = text.left(close);
    const QJsonDocument document = QJsonDocument::fromJson(text.trimmed().toUtf8());
    if (!document.isObject()) return std::nullopt;
    return document.object().toVariantMap();
}

QVariantMap qqUser(const QString& openId, const QString& accessToken, const QVariantMap& profile,
                   const QString& unionId) {
    QVariantMap user;
    // A null string leaves the key out, but an empty one that is not null is still written; the
    // union id below is held to the stricter test.
    if (!openId.isNull()) user.insert(QStringLiteral("openid"), openId);
    if (!accessToken.isNull()) user.insert(QStringLiteral("accessToken"), accessToken);
    // Each pair is our key, then the key in QQ's profile.
    const QPair<const char*, const char*> fields[] = {{"sex", "gender"},
                                                      {"head_imgurl", "figureurl_qq_2"},
                                                      {"city", "city"},
                                                      {"nickname", "nickname"}};
    for (const auto& [key, from] : fields) {
        const QVariant value = profile.value(QLatin1String(from));
        // Absent fields and JSON nulls are both skipped, so readers find no key instead of a null
        // value.
        if (value.isValid() && !value.isNull()) user.insert(QLatin1String(key), value);
    }
    if (!unionId.isEmpty()) user.insert(QStringLiteral("unionid"), unionId);
    return user;
}

QString weiboSex(const QVariant& gender) {
    const QString text = gender.toString();
    if (text == QLatin1String("m")) return QStringLiteral("男");
    if (text == QLatin1String("f")) return QStringLiteral("女");
    return QStringLiteral("不详");
}

QVariantMap weiboUser(const WeiboIds& ids, const QVariantMap& profile) {
    QVariantMap user;
    if (!ids.userId.isEmpty()) user.insert(QStringLiteral("userid"), ids.userId);
    if (!ids.token.isEmpty()) user.insert(QStringLiteral("token"), ids.token);
    if (ids.refreshToken) user.insert(QStringLiteral("refreshToken"), *ids.refreshToken);
    const QPair<const char*, const char*> fields[] = {{"openid", "idstr"},
                                                      {"head_imgurl", "avatar_hd"},
                                                      {"city", "location"},
                                                      {"nickname", "screen_name"}};
    for (const auto& [key, from] : fields) {
        const QVariant value = profile.value(QLatin1String(from));
        if (value.isValid() && !value.isNull()) user.insert(QLatin1String(key), value);
    }
    // Set even for an empty profile, in which case it is "不详".
    user.insert(QStringLiteral("sex"), weiboSex(profile.value(QStringLiteral("gender"))));
    return user;
}

QString oneKeyRequestId(qint64 milliseconds, int random) {
    // Zero padding keeps the length steady: 1700000000000 and 42 give "17000000000000042". Four
    // digits is a minimum width, so a larger number would lengthen the id.
    return QString::number(milliseconds) +
           QStringLiteral("%1").arg(random, 4, 10, QLatin1Char('0'));
}

QString oneKeySign(const QString& masterSecret, const QString& timeStamp) {
    // The secret comes first and nothing separates the two parts; changing either changes the
    // digest.
    return QString::fromLatin1(
        QCryptographicHash::hash((masterSecret + timeStamp).toUtf8(), QCryptographicHash::Md5)
            .toHex());
}

std::optional<QString> compactJson(const QVariant& reply) {
    const QJsonDocument document = QJsonDocument::fromVariant(reply);
    if (document.isNull()) return std::nullopt;
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

QString randomState() {
    quint32 words[4];
    // The system generator draws on the operating system's random source, where a seeded one could
    // be predicted. Four 32-bit words make 16 bytes, or 32 hexadecimal digits.
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

} // namespace social
