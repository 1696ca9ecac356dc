#pragma once

#include "platform/SocialClients.h"

#include <QObject>
#include <functional>
#include <optional>

/// The app's side of QQ: the sign-in client's delegate, which completes a sign-in with the
/// user's union id and profile, and the sender of QQ and QZone shares. One for the process.
class QQLoginAndShare : public QObject, public platform::QQSignInDelegate {
public:
    using LoginFinish = std::function<void(bool success, const std::optional<QVariantMap>& user)>;
    using ShareFinish = std::function<void(bool success)>;

    /// Made on first use, with the sign-in client set up for the app's QQ id.
    static QQLoginAndShare& loginAndShare();

    /// The sign-in client, on which callers start the authorisation; null without one.
    platform::QQClient* tencentOAuth();

    /// To a QQ friend: a news card with an address, else the picture alone.
    void qqShareWithUrl(const QUrl& url, const QByteArray& imageData,
                        const std::optional<QString>& title,
                        const std::optional<QString>& description, bool isLocal);
    /// To QZone: a news card flagged for QZone, else the picture through send-to-QZone.
    void qZoneShareWithUrl(const QUrl& url, const QByteArray& imageData,
                           const std::optional<QString>& title,
                           const std::optional<QString>& description, bool isLocal);
    /// An opened address that may be a share answer; whether the share interface took it.
    bool handleShareUrl(const QString& address);

    void setLonginFinishi(LoginFinish finish) { m_longinFinishi = std::move(finish); }
    void setShareFinishi(ShareFinish finish) { m_shareFinishi = std::move(finish); }

    /// The union id of the last sign-in.
    QString unionID;

    // The sign-in client's delegate.
    void tencentDidLogin() override;
    void tencentDidNotLogin(bool cancelled) override;
    void tencentDidNotNetWork() override;
    bool tencentNeedsIncrementalAuth(const QStringList& permissions) override;
    void tencentFailedUpdate(int reason) override;
    void getUserInfoResponse(const QVariantMap& profile) override;

private:
    QQLoginAndShare();
    /// Asks QQ's identity endpoint for the union id, then the client for the profile.
    void getUnionID();

    LoginFinish m_longinFinishi;
    ShareFinish m_shareFinishi;
};
