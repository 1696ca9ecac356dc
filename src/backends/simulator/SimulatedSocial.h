#pragma once

#include "platform/SocialClients.h"

#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <functional>

// The vendors' sign-in and sharing clients, simulated. Every request goes to the journal
// (never a token or a secret); the vendor's answer is the one the device profile gives under
// "vendors", and without one the vendor never answers. Answers that the vendor's app sends
// back come as addresses opened in this app, through `ReturnPath`, and reach the client again
// through the app's URL routing.

namespace simulated_social {

/// How the vendor's app opens an address in this one.
using ReturnPath = std::function<void(const QString& address)>;

/// "k=v&…", every value percent-encoded.
QString query(const QList<QPair<QString, QString>>& fields);
/// The fields of a query, decoded; a repeated name keeps its last value.
QMap<QString, QString> parseQuery(QStringView query);

} // namespace simulated_social

/// What the simulated clients share: the vendor's name, whether its app is on the device,
/// what the profile says it answers, and the way back into this app.
class SimulatedVendorApp {
public:
    SimulatedVendorApp(QString name, bool installed, QJsonObject outcomes,
                       simulated_social::ReturnPath back);

protected:
    /// The app id or key the app registered with; empty before registration.
    QString appId() const;
    void setAppId(const QString& appId);
    /// The profile's answer of that name; empty when the vendor gives none.
    QJsonObject outcome(const char* name) const;
    /// Opens `address` in this app, later.
    void sendBack(const QString& address) const;

    QString m_name;
    bool m_installed;
    QJsonObject m_outcomes;
    simulated_social::ReturnPath m_back;

private:
    mutable QMutex m_mutex; // registration runs off the main thread
    QString m_appId;
};

/// WeChat's client. Its addresses are "APPID://oauth?…", "APPID://share?…" and
/// "APPID://miniprogram?…".
class SimulatedWeChat : public platform::WeChatClient, private SimulatedVendorApp {
public:
    SimulatedWeChat(bool installed, QJsonObject outcomes, simulated_social::ReturnPath back);

    void enableDebugMode() override;
    void registerApp(const QString& appId, const QString& universalLink) override;
    bool handleOpenUrl(const QString& address) override;
    bool handleUniversalLink(const QString& address) override;
    bool isInstalled() const override { return m_installed; }
    void sendAuthRequest(const QString& scope, const QString& state) override;
    void sendMessage(const platform::WeChatMessage& message) override;
    void launchMiniProgram(const QString& userName, const QString& path, int type) override;
    void setResponseHandler(std::function<void(const platform::WeChatResponse&)> handler) override {
        m_handler = std::move(handler);
    }

private:
    std::function<void(const platform::WeChatResponse&)> m_handler;
};

/// QQ's client. Sign-in answers come as "tencentAPPID://qzapp/auth?…", share answers as
/// "tencentAPPID://response_from_qq?…"; the sign-in client claims only the first kind.
class SimulatedQQ : public platform::QQClient, private SimulatedVendorApp {
public:
    SimulatedQQ(bool installed, QJsonObject outcomes, simulated_social::ReturnPath back);

    void enableDebugMode() override;
    void registerApp(const QString& appId, const QString& universalLink) override;
    bool handleOpenUrl(const QString& address) override;
    bool handleUniversalLink(const QString& address) override;
    bool isInstalled() const override { return m_installed; }
    void setSignInDelegate(platform::QQSignInDelegate* delegate) override { m_delegate = delegate; }
    void authorize(const QStringList& permissions, bool inSafari) override;
    void incrementalAuthorize(const QStringList& permissions) override;
    QString openId() const override { return m_openId; }
    QString accessToken() const override { return m_accessToken; }
    void getUserInfo() override;
    bool canHandleOpenUrl(const QString& address) const override;
    void sendMessage(const platform::QQMessage& message) override;
    void sendMessageToQZone(const platform::QQMessage& message) override;
    bool handleShareResponse(
        const QString& address,
        const std::function<void(int type, const QString& result)>& handler) override;

private:
    QString scheme() const;
    void send(const char* call, const platform::QQMessage& message);

    platform::QQSignInDelegate* m_delegate = nullptr;
    QString m_openId;
    QString m_accessToken;
};

/// Weibo's client. Its answers come as "wbAPPKEY://response?kind=auth|share&…". The HTTP
/// helper is a plain GET over the app's HTTP client.
class SimulatedWeibo : public platform::WeiboClient, private SimulatedVendorApp {
public:
    SimulatedWeibo(bool installed, QJsonObject outcomes, simulated_social::ReturnPath back);

    void enableDebugMode() override;
    void registerApp(const QString& appId, const QString& universalLink) override;
    bool handleOpenUrl(const QString& address) override;
    bool handleUniversalLink(const QString& address) override;
    bool isInstalled() const override { return m_installed; }
    void sendAuthRequest(const platform::WeiboAuthRequest& request) override;
    void sendShareRequest(const platform::WeiboShareRequest& request) override;
    void setResponseHandler(std::function<void(const platform::WeiboResponse&)> handler) override {
        m_handler = std::move(handler);
    }
    void requestWithURL(
        const QUrl& url, const QVariantMap& parameters, const QString& tag, QObject* context,
        std::function<void(const QString& tag, const std::optional<QByteArray>& result)> done)
        override;

private:
    std::function<void(const platform::WeiboResponse&)> m_handler;
};

/// The system's account sign-in sheet; the profile's "apple" says how the user answers it.
class SimulatedAppleSignIn : public platform::AppleSignIn {
public:
    explicit SimulatedAppleSignIn(QJsonObject outcome) : m_outcome(std::move(outcome)) {}
    void performRequests(const QStringList& scopes,
                         std::function<void(const platform::AppleAuthorization&)> done) override;

private:
    QJsonObject m_outcome;
};

/// The carriers' one-key login kit; the profile's "oneKey" gives its network type and the
/// login page's result.
class SimulatedOneKeyLogin : public platform::OneKeyLogin {
public:
    explicit SimulatedOneKeyLogin(QJsonObject outcome) : m_outcome(std::move(outcome)) {}
    void initialise(const QString& appId, const QString& appSecret) override;
    QString networkType() const override;
    void setCustomUi(const platform::OneKeyUiModel& model) override;
    void performAction(int actionType, std::function<void(const QVariantMap&)> done) override;
    void dismissLoginPage() override;

private:
    QJsonObject m_outcome;
    platform::OneKeyUiModel m_ui;
};
