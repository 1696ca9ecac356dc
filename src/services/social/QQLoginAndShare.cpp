#include "services/social/QQLoginAndShare.h"

#include "base/ReadUrlScheme.h"
#include "base/Services.h"
#include "platform/Platform.h"
#include "services/social/SocialArithmetic.h"
#include "services/social/SocialHttp.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(logQQ, "appshell.social.qq")
} // namespace

QQLoginAndShare& QQLoginAndShare::loginAndShare() {
    static QQLoginAndShare* shared = new QQLoginAndShare;
    return *shared;
}

QQLoginAndShare::QQLoginAndShare() {
    if (platform::QQClient* qq = tencentOAuth())
        qq->registerApp(ReadUrlScheme::getQQID().value_or(QString()), QString());
}

platform::QQClient* QQLoginAndShare::tencentOAuth() {
    // The client may be installed after this object was made; its answers come here always.
    platform::QQClient* qq = platform::Platform::current().qq;
    if (qq) qq->setSignInDelegate(this);
    return qq;
}

void QQLoginAndShare::tencentDidLogin() {
    getUnionID();
}

void QQLoginAndShare::getUnionID() {
    platform::QQClient* qq = tencentOAuth();
    if (!qq) return;
    const QString path = social::withQuery(QStringLiteral("/oauth2.0/me"),
                                           {{QStringLiteral("access_token"), qq->accessToken()},
                                            {QStringLiteral("unionid"), QStringLiteral("1")}});
    social::getBytes(services::address(QStringLiteral("qq"), path), this,
                     [this](std::optional<QByteArray> bytes) {
                         if (!bytes) {
                             qCWarning(logQQ) << "the identity request failed";
                             return;
                         }
                         const auto identity = social::qqIdentity(*bytes);
                         unionID = identity ? identity->value(QStringLiteral("unionid")).toString()
                                            : QString();
                         if (platform::QQClient* client = tencentOAuth()) client->getUserInfo();
                     });
}

void QQLoginAndShare::getUserInfoResponse(const QVariantMap& profile) {
    platform::QQClient* qq = tencentOAuth();
    if (!qq || !m_longinFinishi) return;
    m_longinFinishi(true, social::qqUser(qq->openId(), qq->accessToken(), profile, unionID));
}

void QQLoginAndShare::tencentDidNotLogin(bool) {
    if (m_longinFinishi) m_longinFinishi(false, std::nullopt);
}

void QQLoginAndShare::tencentDidNotNetWork() {
    qCWarning(logQQ) << "no network for the sign-in";
}

bool QQLoginAndShare::tencentNeedsIncrementalAuth(const QStringList& permissions) {
    if (platform::QQClient* qq = tencentOAuth()) qq->incrementalAuthorize(permissions);
    return true;
}

void QQLoginAndShare::tencentFailedUpdate(int reason) {
    switch (reason) {
    case 1:
        qCWarning(logQQ).noquote() << QStringLiteral("未知原因");
        break;
    case 2:
        qCWarning(logQQ).noquote() << QStringLiteral("用户取消授权");
        break;
    case 3:
        qCWarning(logQQ).noquote() << QStringLiteral("增量授权失败，无网络连接，请设置网络");
        break;
    default:
        break;
    }
}

namespace {

platform::QQMessage newsCard(const QUrl& url, const QByteArray& imageData,
                             const std::optional<QString>& title,
                             const std::optional<QString>& description) {
    platform::QQMessage message;
    message.kind = platform::QQMessage::Kind::News;
    message.url = url;
    message.title = title.value_or(QStringLiteral("title"));
    message.description = description.value_or(QStringLiteral("description"));
    message.previewImageData = imageData;
    return message;
}

} // namespace

void QQLoginAndShare::qqShareWithUrl(const QUrl& url, const QByteArray& imageData,
                                     const std::optional<QString>& title,
                                     const std::optional<QString>& description, bool) {
    platform::QQClient* qq = tencentOAuth();
    if (!qq) return;
    if (!url.isEmpty()) return qq->sendMessage(newsCard(url, imageData, title, description));
    platform::QQMessage message;
    message.kind = platform::QQMessage::Kind::Image;
    message.images = {imageData};
    message.previewImageData = imageData;
    qq->sendMessage(message);
}

void QQLoginAndShare::qZoneShareWithUrl(const QUrl& url, const QByteArray& imageData,
                                        const std::optional<QString>& title,
                                        const std::optional<QString>& description, bool) {
    platform::QQClient* qq = tencentOAuth();
    if (!qq) return;
    if (!url.isEmpty()) {
        platform::QQMessage message = newsCard(url, imageData, title, description);
        message.qzoneFlag = 1;
        return qq->sendMessage(message);
    }
    platform::QQMessage message;
    message.kind = platform::QQMessage::Kind::ImageArrayForQZone;
    message.images = {imageData};
    message.shareDestinationType = 0;
    qq->sendMessageToQZone(message);
}

bool QQLoginAndShare::handleShareUrl(const QString& address) {
    platform::QQClient* qq = tencentOAuth();
    if (!qq) return false;
    return qq->handleShareResponse(address, [this](int type, const QString& result) {
        if (type == 2 && m_shareFinishi) m_shareFinishi(result == QLatin1String("0"));
    });
}
