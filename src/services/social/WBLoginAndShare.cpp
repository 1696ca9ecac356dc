/*
 * Carries Weibo sign-ins and shares from the request to the result callback. A sign-in goes out
 * through the platform's Weibo client, its answer comes back through wbResponse, which keeps the
 * tokens and user id, and the profile request that follows supplies the dictionary for the login
 * callback. Shares reuse the kept token and may refresh it from their own answer. Callbacks must
 * be set before the answer arrives, as an unset one is skipped.
 */
#include "services/social/WBLoginAndShare.h"

#include "base/Services.h"
#include "base/Settings.h"
#include "platform/Platform.h"
#include "services/social/SocialArithmetic.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

platform::WeiboClient* client() {
    return platform::Platform::current().weibo;
}

platform::WeiboAuthRequest authorisation(const QVariantMap& userInfo) {
    platform::WeiboAuthRequest request;
    request.redirectUri = settings::text(QStringLiteral("SinaRedirectURL"));
    request.scope = QStringLiteral("all");
    request.allowWebView = true;
    request.userInfo = userInfo;
    return request;
}

} // namespace

WBLoginAndShare& WBLoginAndShare::loginAndShare() {
    // Created at the first call and not deleted, so it outlives any request that captured `this`.
    static WBLoginAndShare* shared = new WBLoginAndShare;
    return *shared;
}

void WBLoginAndShare::wbLoginWithRedirectURI(const QString&, const QVariantMap& userInfo) {
    // Without a client nothing is sent and the login callback is not called.
    if (platform::WeiboClient* weibo = client()) weibo->sendAuthRequest(authorisation(userInfo));
}

void WBLoginAndShare::wbResponse(const platform::WeiboResponse& response) {
    using Kind = platform::WeiboResponse::Kind;
    if (response.kind == Kind::Share) {
        if (response.statusCode == 0) {
            // A share answer replaces only what it carries, so a missing token or id leaves the
            // earlier one in place. The refresh token is not touched here.
            if (response.accessToken) wbtoken = *response.accessToken;
            if (response.userId) wbCurrentUserID = *response.userId;
        }
        if (m_shareFinishi) m_shareFinishi(response.statusCode == 0);
        return;
    }
    if (response.kind != Kind::Authorization) return;
    // A refused authorisation leaves the tokens of an earlier sign-in as they were.
    if (response.statusCode != 0) {
        if (m_longinFinishi) m_longinFinishi(false, std::nullopt);
        return;
    }
    // Unlike a share answer, a new authorisation replaces all three values, clearing those it
    // lacks, so two accounts cannot mix.
    wbtoken = response.accessToken.value_or(QString());
    wbCurrentUserID = response.userId.value_or(QString());
    wbRefreshToken = response.refreshToken;
    // Success is not reported yet: the login callback waits for the profile.
    requestProfile();
}

void WBLoginAndShare::requestProfile() {
    platform::WeiboClient* weibo = client();
    const auto address =
        services::address(QStringLiteral("weibo"), QStringLiteral("/2/users/show.json"));
    // Without the service the request cannot go out, and a failed profile request is silent.
    if (!weibo || !address) return;
    weibo->requestWithURL(
        *address,
        {{QStringLiteral("access_token"), wbtoken}, {QStringLiteral("uid"), wbCurrentUserID}},
        QStringLiteral("me"), this,
        [this](const QString&, const std::optional<QByteArray>& result) {
            if (!result) return;
            const QJsonDocument document = QJsonDocument::fromJson(*result);
            // A reply that is not a JSON object still completes the sign-in, with the ids and
            // tokens and a "sex" of "不详" but no profile fields.
            const QVariantMap profile =
                document.isObject() ? document.object().toVariantMap() : QVariantMap();
            if (m_longinFinishi)
                m_longinFinishi(
                    true, social::weiboUser({wbCurrentUserID, wbtoken, wbRefreshToken}, profile));
        });
}

platform::WeiboShareRequest
WBLoginAndShare::messageToShareWithTitle(const QString& title, const QByteArray& imageData, bool) {
    platform::WeiboShareRequest request;
    const QByteArray key = title.toUtf8();
    // When no translation is found, translate returns the key itself, so an ordinary title passes
    // through unchanged.
    const QString translated = QCoreApplication::translate(nullptr, key.constData());
    request.text = translated.isEmpty() ? title : translated;
    request.imageData = imageData;
    return request;
}

void WBLoginAndShare::shareWithTitle(const std::optional<QString>& title,
                                     const QByteArray& imageData, const QVariantMap& userInfo,
                                     bool isLocal, const std::optional<QString>& url,
                                     const std::optional<QString>&) {
    // Title and address are joined without a separator before the translation lookup, so the
    // lookup key is the joined text and not the title alone.
    platform::WeiboShareRequest request = messageToShareWithTitle(
        title.value_or(QString()) + url.value_or(QString()), imageData, isLocal);
    // The authorisation inside the share has empty user info; the caller's goes on the share
    // request itself. The token is empty when nobody has signed in.
    request.authorization = authorisation({});
    request.accessToken = wbtoken;
    request.userInfo = userInfo;
    if (platform::WeiboClient* weibo = client()) weibo->sendShareRequest(request);
}
