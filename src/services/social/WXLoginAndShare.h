#pragma once

#include "platform/SocialClients.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

/// The app's side of WeChat: sends sign-in, share and mini-program requests through WeChat's
/// client, turns its responses into result blocks, and completes a sign-in by exchanging the
/// authorisation code for a token and the user's profile. One for the process.
class WXLoginAndShare : public QObject {
public:
    /// Sign-in result: success, and the user's fields on success.
    using LoginFinish = std::function<void(bool success, const std::optional<QVariantMap>& user)>;
    /// Share and launch result: success, and WeChat's error code as text.
    using ShareFinish = std::function<void(bool success, const std::optional<QString>& errCode)>;

    static WXLoginAndShare& loginAndShare();

    /// Asks WeChat to authorise the app. Only an answer that echoes `state` completes a sign-in.
    void wxLoginWithScope(const QString& scope, const QString& state);
    /// One response of WeChat's client.
    void wxLoginWithResp(const platform::WeChatResponse& response);

    /// A web page when `url` is not empty, else the image `imageData`. `isLocal` says the
    /// caller had no picture and passed the app icon's bytes; `imageName` is the picture's
    /// address. Styles above 2 go to the chat.
    void shareWithTitle(const std::optional<QString>& title,
                        const std::optional<QString>& description, const QString& url,
                        const QByteArray& imageData, bool isLocal, int sytle,
                        const QString& imageName);
    void shareMusicWithTitle(const std::optional<QString>& title,
                             const std::optional<QString>& description, const QString& musicUrl,
                             const QString& musicDataUrl, int style, const QByteArray& thumbImg);
    void shareVideoWithTitle(const std::optional<QString>& title,
                             const std::optional<QString>& description, const QString& videoUrl,
                             int style, const QByteArray& thumbImg);
    /// A mini program's card, to a chat; `image` is brought under 128 KiB.
    void shareMiniProgramWithPageUrl(const QString& pageUrl, const QString& appletId,
                                     const QString& path, const std::optional<QString>& title,
                                     const std::optional<QString>& desc, const QByteArray& image);
    void openMiniProgramWithName(const QString& userName, const QString& path, int miniProgramType);

    void setLonginFinishi(LoginFinish finish) { m_longinFinishi = std::move(finish); }
    void setShareFinishi(ShareFinish finish) { m_shareFinishi = std::move(finish); }
    void setOpenMiniProgramFinishi(ShareFinish finish) {
        m_openMiniProgramFinishi = std::move(finish);
    }

    /// "0" to "-5" for WeChat's known codes; nothing for any other.
    static std::optional<QString> errStringWithErrCode(int code);

    // What the last sign-in left.
    QString wxCode;
    std::optional<QString> access_token;
    std::optional<QString> openid;

private:
    WXLoginAndShare() = default;
    void getAccess_token();
    void getUserInfo();
    void send(const platform::WeChatMessage& message);
    void finishLogin(bool success, const std::optional<QVariantMap>& user);

    LoginFinish m_longinFinishi;
    ShareFinish m_shareFinishi;
    ShareFinish m_openMiniProgramFinishi;
    /// The state of the authorisation under way; empty when none is.
    QString m_state;
};
