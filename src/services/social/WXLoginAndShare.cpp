/*
 * Runs WeChat sign-in, sharing and mini-program launches over the platform's WeChat client. A
 * sign-in is a chain: the request stores its state, the matching answer yields a code, the code is
 * exchanged for a token and openid, and those fetch the profile that reaches the login callback.
 * Each link reads members the one before it wrote, so their order matters. Shares build one
 * message and pass it to send(), at once or after the thumbnail has been fetched, and their
 * results return later through wxLoginWithResp.
 */
#include "services/social/WXLoginAndShare.h"

#include "base/Bundle.h"
#include "base/ReadUrlScheme.h"
#include "base/RemoteImageSize.h"
#include "base/Services.h"
#include "base/Settings.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "services/social/SocialArithmetic.h"
#include "services/social/SocialHttp.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(logWeChat, "appshell.social.wechat")

platform::WeChatClient* client() {
    return platform::Platform::current().wechat;
}

// Keeps bytes that are not JSON apart from a parsed value, so callers can treat them as a refusal.
std::optional<QVariant> parsed(const QByteArray& bytes) {
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (document.isNull()) return std::nullopt;
    return document.toVariant();
}

/// An image of the bundle by name, with or without its extension.
QByteArray bundleImage(const QString& name) {
    if (name.isEmpty()) return {};
    for (const QString& candidate :
         {name, name + QStringLiteral(".png"), name + QStringLiteral("@2x.png"),
          name + QStringLiteral(".jpg")}) {
        const QString path = Bundle::main().resourcePath(candidate);
        if (path.isEmpty()) continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) return file.readAll();
    }
    return {};
}

QByteArray thumbnailOf(const QImage& image) {
    // A null image, which scaleImage returns when it has no usable size or source, becomes an
    // empty thumbnail and does not reach the encoder.
    return image.isNull() ? QByteArray() : social::jpeg(image, 1.0);
}

} // namespace

WXLoginAndShare& WXLoginAndShare::loginAndShare() {
    static WXLoginAndShare* shared = new WXLoginAndShare;
    return *shared;
}

std::optional<QString> WXLoginAndShare::errStringWithErrCode(int code) {
    // 0 gives "0" and -5 gives "-5", while 1 and -6 give nothing.
    if (code > 0 || code < -5) return std::nullopt;
    return QString::number(code);
}

void WXLoginAndShare::wxLoginWithScope(const QString& scope, const QString& state) {
    // Stored before the request goes out, so the answer has something to match however soon it
    // comes. A second sign-in replaces the state, and the answer to the first is then ignored.
    m_state = state;
    if (platform::WeChatClient* wechat = client()) wechat->sendAuthRequest(scope, state);
}

void WXLoginAndShare::wxLoginWithResp(const platform::WeChatResponse& response) {
    const std::optional<QString> code = errStringWithErrCode(response.errCode);
    using Kind = platform::WeChatResponse::Kind;
    switch (response.kind) {
    case Kind::Share:
        if (m_shareFinishi) m_shareFinishi(response.errCode == 0, code);
        break;
    case Kind::Authorization:
        if (response.errCode != 0) {
            // An error ends the attempt, so a later answer with the old state no longer matches.
            m_state.clear();
            finishLogin(false, std::nullopt);
            break;
        }
        // Any app can open our address: only the answer to our own request signs anyone in.
        if (m_state.isEmpty() || response.state != m_state) {
            // The state is kept and no callback runs, so the real answer can still complete the
            // sign-in.
            qCWarning(logWeChat) << "an authorisation answer without our state was ignored";
            break;
        }
        // A state serves once: if the same answer is delivered again, it finds an empty state and
        // starts no second exchange.
        m_state.clear();
        wxCode = response.code;
        getAccess_token();
        break;
    // The result of openMiniProgramWithName arrives here and has a callback of its own, separate
    // from shares.
    case Kind::LaunchMiniProgram:
        if (m_openMiniProgramFinishi) m_openMiniProgramFinishi(response.errCode == 0, code);
        break;
    case Kind::Other:
        break;
    }
}

void WXLoginAndShare::finishLogin(bool success, const std::optional<QVariantMap>& user) {
    if (m_longinFinishi) m_longinFinishi(success, user);
}

void WXLoginAndShare::getAccess_token() {
    // The exchange needs the app's id and secret beside the code. A missing id is sent as an empty
    // value, which leaves the refusal to the server.
    const QString path = social::withQuery(
        QStringLiteral("/sns/oauth2/access_token"),
        {{QStringLiteral("appid"), ReadUrlScheme::getWXID().value_or(QString())},
         {QStringLiteral("secret"), settings::text(QStringLiteral("WXAppSecret"))},
         {QStringLiteral("code"), wxCode},
         {QStringLiteral("grant_type"), QStringLiteral("authorization_code")}});
    social::getBytes(services::address(QStringLiteral("wechat"), path), this,
                     [this](std::optional<QByteArray> bytes) {
                         if (!bytes) return; // the read failed: the sign-in ends here
                         const auto reply = parsed(*bytes);
                         // A reply that is not an object converts to an empty map, so the field
                         // checks below can run on it without a separate case.
                         const QVariantMap fields = reply ? reply->toMap() : QVariantMap();
                         // A reply can arrive intact and still be a refusal: `{"errcode":40029}`
                         // parses well but has a non-zero code. An object without an error is also
                         // refused when the token or openid is empty, because the profile request
                         // needs both.
                         if (!reply || social::isWeChatError(*reply) ||
                             fields.value(QStringLiteral("access_token")).toString().isEmpty() ||
                             fields.value(QStringLiteral("openid")).toString().isEmpty()) {
                             qCWarning(logWeChat) << "the code exchange was refused";
                             return finishLogin(false, std::nullopt);
                         }
                         // Both members must be set before getUserInfo, which builds its query
                         // from them.
                         access_token = fields.value(QStringLiteral("access_token")).toString();
                         openid = fields.value(QStringLiteral("openid")).toString();
                         getUserInfo();
                     });
}

void WXLoginAndShare::getUserInfo() {
    const QString path =
        social::withQuery(QStringLiteral("/sns/userinfo"),
                          {{QStringLiteral("access_token"), access_token.value_or(QString())},
                           {QStringLiteral("openid"), openid.value_or(QString())}});
    social::getBytes(services::address(QStringLiteral("wechat"), path), this,
                     [this](std::optional<QByteArray> bytes) {
                         // As in the exchange, a reply with no bytes ends the sign-in without
                         // calling the login callback; a reply that is refused does call it, with
                         // false.
                         if (!bytes) return;
                         const auto reply = parsed(*bytes);
                         if (!reply || social::isWeChatError(*reply)) {
                             qCWarning(logWeChat) << "the profile request was refused";
                             return finishLogin(false, std::nullopt);
                         }
                         // The profile reply is joined with the token from the exchange, so the
                         // caller gets both in one dictionary.
                         finishLogin(true, social::wechatUser(reply->toMap(), access_token));
                     });
}

void WXLoginAndShare::send(const platform::WeChatMessage& message) {
    // Every share leaves through here. Without a client the message is dropped and the share
    // callback is not called.
    if (platform::WeChatClient* wechat = client()) wechat->sendMessage(message);
}

void WXLoginAndShare::shareWithTitle(const std::optional<QString>& title,
                                     const std::optional<QString>& description, const QString& url,
                                     const QByteArray& imageData, bool isLocal, int sytle,
                                     const QString& imageName) {
    platform::WeChatMessage message;
    // The cast turns a negative style into a huge number, so -1 fails the test like 3 does and
    // both become 0; 0, 1 and 2 pass unchanged.
    message.scene = unsigned(sytle) > 2 ? 0 : sytle;
    const bool large = social::isLargeImage(imageData.size());
    // Bytes that do not decode give a null image, and a large picture of that kind ends with an
    // empty thumbnail.
    const QImage image = QImage::fromData(imageData);

    if (!url.isEmpty()) {
        message.kind = platform::WeChatMessage::Kind::WebPage;
        // The placeholder words stand in for an absent title or description; one that is present
        // but empty stays empty.
        message.title = title.value_or(QStringLiteral("title"));
        message.description = description.value_or(QStringLiteral("description"));
        message.url = url;
        // The thumbnail has three sources: small bytes go as they are, large ones are redrawn 110
        // high (1200 by 600 becomes 220 by 110), and with no bytes an icon from the bundle is
        // used.
        if (!imageData.isEmpty())
            message.thumbnail =
                large ? thumbnailOf(social::scaleImage(image, image.width(), image.height()))
                      : imageData;
        else
            message.thumbnail =
                bundleImage(isLocal ? QStringLiteral("Icon") : Bundle::main().primaryIconFile());
        return send(message);
    }

    message.kind = platform::WeChatMessage::Kind::Image;
    // The picture itself is sent at full size; the steps below only decide its thumbnail.
    message.imageData = imageData;
    if (!large) {
        message.thumbnail = imageData;
        return send(message);
    }
    if (imageName.isEmpty()) {
        const platform::Screen* screen = platform::Platform::current().screen;
        // With no address to probe, the thumbnail takes the screen's portrait shape, and the
        // picture is stretched to it: 390 by 844 gives 50 by 110. Without a screen the size is -1
        // by -1, which thumbnailSize refuses, so the thumbnail stays empty.
        const QSize bounds = screen ? screen->portraitSize() : QSize();
        message.thumbnail = thumbnailOf(social::scaleImage(image, bounds.width(), bounds.height()));
        return send(message);
    }
    // The thumbnail is the picture at its address, drawn with the size the probe reads.
    const QUrl address(imageName, QUrl::StrictMode);
    // An address that is not http or https, such as a bare file name, cannot be fetched here, so
    // the message goes at once without a thumbnail.
    if (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https"))
        return send(message);
    // From here the share is asynchronous: this method returns before anything is sent. The
    // callbacks therefore hold copies of the message and address, as references to these locals
    // would dangle.
    remote_image_size::getImageSizeWithURL(
        imageName, this, [this, message, address](QSize size) mutable {
            social::getBytes(address, this,
                             [this, message, size](std::optional<QByteArray> bytes) mutable {
                                 // The probed size, not the decoded one, sets the thumbnail's
                                 // shape. A failed download only costs the thumbnail; the message
                                 // is still sent.
                                 if (bytes)
                                     message.thumbnail = thumbnailOf(social::scaleImage(
                                         QImage::fromData(*bytes), size.width(), size.height()));
                                 send(message);
                             });
        });
}

void WXLoginAndShare::shareMusicWithTitle(const std::optional<QString>& title,
                                          const std::optional<QString>& description,
                                          const QString& musicUrl, const QString& musicDataUrl,
                                          int style, const QByteArray& thumbImg) {
    platform::WeChatMessage message;
    message.kind = platform::WeChatMessage::Kind::Music;
    message.title = title;
    message.description = description;
    // The thumbnail goes out as given, with no size check or redraw, so the caller must bring it
    // to a suitable size.
    message.thumbnail = thumbImg;
    message.url = musicUrl;
    message.dataUrl = musicDataUrl;
    // The style is used as the scene directly, without the 0 to 2 check that shareWithTitle makes.
    message.scene = style;
    send(message);
}

void WXLoginAndShare::shareVideoWithTitle(const std::optional<QString>& title,
                                          const std::optional<QString>& description,
                                          const QString& videoUrl, int style,
                                          const QByteArray& thumbImg) {
    platform::WeChatMessage message;
    message.kind = platform::WeChatMessage::Kind::Video;
    message.title = title;
    message.description = description;
    message.thumbnail = thumbImg;
    // A video has this one address, where music has a page and a separate data address. Thumbnail
    // and style are passed through unchecked, as for music.
    message.url = videoUrl;
    message.scene = style;
    send(message);
}

void WXLoginAndShare::shareMiniProgramWithPageUrl(const QString& pageUrl, const QString& appletId,
                                                  const QString& path,
                                                  const std::optional<QString>& title,
                                                  const std::optional<QString>& desc,
                                                  const QByteArray& image) {
    platform::WeChatMessage message;
    message.kind = platform::WeChatMessage::Kind::MiniProgram;
    message.title = title;
    message.description = desc;
    message.url = pageUrl;
    message.userName = appletId;
    message.path = path;
    // The picture is decoded and encoded again even when it is small, so what is sent is a JPEG.
    // One that cannot be decoded leaves the data empty, and the card is still sent.
    message.imageData = social::compressImage(image, social::kMiniProgramImageLimit);
    message.withShareTicket = false;
    message.programType = 0;
    // The scene is fixed, so the caller has no style to choose as it has with the other shares.
    message.scene = 0;
    send(message);
}

void WXLoginAndShare::openMiniProgramWithName(const QString& userName, const QString& path,
                                              int miniProgramType) {
    // The type is handed on unchanged. Without a client nothing is launched and the launch
    // callback does not run.
    if (platform::WeChatClient* wechat = client())
        wechat->launchMiniProgram(userName, path, miniProgramType);
}
