#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <optional>

/// The sign-in and sharing services' sums and small decisions, without a network or a client.
namespace social {

/// Thumbnails are 110 pixels high.
constexpr int kThumbnailHeight = 110;
/// A mini program's picture may take 128 KiB.
constexpr qsizetype kMiniProgramImageLimit = 0x20000;

/// Whether share-image bytes are too many for WeChat's thumbnail: more than 32 KiB.
bool isLargeImage(qsizetype bytes);
/// The thumbnail of an image whose aspect is `width` ÷ `height`: 110 high, at least 1 wide.
/// Nothing when either side is not positive (a failed probe or decode).
std::optional<QSize> thumbnailSize(double width, double height);
/// The image redrawn at thumbnailSize and passed through JPEG, as WeChat wants it; a null image
/// when there is none to make.
QImage scaleImage(const QImage& image, double width, double height);

/// JPEG at `quality` from 0 to 1.
QByteArray jpeg(const QImage& image, double quality);
/// The image's JPEG at most `limit` bytes long where it can be: at full quality when that fits,
/// else the quality found in six halvings, else smaller and smaller until it fits or stops
/// shrinking. Empty when the bytes do not decode.
QByteArray compressImage(const QByteArray& data, qsizetype limit);

/// The longest side each of `count` pictures may have on the share sheet: 1280 ÷ √count.
/// Nothing for no pictures.
std::optional<double> multiImageLimit(int count);
/// `size` with its longer side brought down to `limit`, keeping its aspect and at least one
/// pixel a side; unchanged when it fits.
QSize limitedSize(const QSize& size, double limit);

/// The user dictionary of a WeChat profile reply and the token of the exchange.
QVariantMap wechatUser(const QVariantMap& reply, const std::optional<QString>& accessToken);
/// "男" for "1", "女" for anything else, absent included.
QString wechatSex(const QVariant& sex);
/// Whether a WeChat reply is an error: not an object, or a non-zero "errcode".
bool isWeChatError(const QVariant& reply);

/// The JSON inside QQ's identity reply `callback( {...} );`: after the last "(", before the
/// first ")" of that; the whole text when there are no parentheses. Nothing when it is not an
/// object.
std::optional<QVariantMap> qqIdentity(const QByteArray& reply);
/// The user dictionary of a QQ sign-in.
QVariantMap qqUser(const QString& openId, const QString& accessToken, const QVariantMap& profile,
                   const QString& unionId);

/// The kept ids and tokens of a Weibo sign-in.
struct WeiboIds {
    QString userId;
    QString token;
    std::optional<QString> refreshToken;
};
/// The user dictionary of a Weibo sign-in; `profile` is empty when the reply was not JSON.
QVariantMap weiboUser(const WeiboIds& ids, const QVariantMap& profile);
/// "男" for "m", "女" for "f", "不详" for anything else.
QString weiboSex(const QVariant& gender);

/// The number query's "request_id": the milliseconds, then `random` (below 10,000) in four digits.
QString oneKeyRequestId(qint64 milliseconds, int random);
/// The number query's "sign": lower-case hexadecimal MD5 of the master secret and the time stamp.
QString oneKeySign(const QString& masterSecret, const QString& timeStamp);
/// A reply as one line of JSON, spaces inside texts kept; nothing for a reply that is no object
/// or list.
std::optional<QString> compactJson(const QVariant& reply);

/// A state for an authorisation request that an outsider cannot guess.
QString randomState();

} // namespace social
