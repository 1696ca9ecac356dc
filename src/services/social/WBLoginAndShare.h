#pragma once

#include "platform/SocialClients.h"

#include <QObject>
#include <functional>
#include <optional>

/// The app's side of Weibo: sends authorisation and share requests, turns Weibo's responses
/// into result blocks, and completes a sign-in with the user's profile. One for the process.
class WBLoginAndShare : public QObject {
public:
    using LoginFinish = std::function<void(bool success, const std::optional<QVariantMap>& user)>;
    using ShareFinish = std::function<void(bool success)>;

    static WBLoginAndShare& loginAndShare();

    /// Asks Weibo to authorise the app; the redirect address is always the setting
    /// `SinaRedirectURL`, whatever is passed.
    void wbLoginWithRedirectURI(const QString& redirectURI, const QVariantMap& userInfo);
    /// One response of Weibo's client.
    void wbResponse(const platform::WeiboResponse& response);
    /// Shares the title followed by the address, and the picture, with the kept token.
    void shareWithTitle(const std::optional<QString>& title, const QByteArray& imageData,
                        const QVariantMap& userInfo, bool isLocal,
                        const std::optional<QString>& url,
                        const std::optional<QString>& description);

    /// The message of a share: its text (looked up as a translation key, itself when there is
    /// none) and its picture.
    static platform::WeiboShareRequest
    messageToShareWithTitle(const QString& title, const QByteArray& imageData, bool isLocal);

    void setLonginFinishi(LoginFinish finish) { m_longinFinishi = std::move(finish); }
    void setShareFinishi(ShareFinish finish) { m_shareFinishi = std::move(finish); }

    // What the last authorisation (or share answer) left.
    QString wbtoken;
    std::optional<QString> wbRefreshToken;
    QString wbCurrentUserID;

private:
    WBLoginAndShare() = default;
    void requestProfile();

    LoginFinish m_longinFinishi;
    ShareFinish m_shareFinishi;
};
