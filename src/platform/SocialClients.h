#pragma once

#include "platform/VendorClients.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

// The vendors' closed sign-in and sharing clients, as far as the app uses them: what goes into
// each request and what the app reads from each answer. Answers arrive on the main thread,
// later than the call that caused them; most come back as addresses the vendor's app opens in
// this one, which the shell hands to the client (handleOpenUrl) before anything else sees them.

namespace platform {

// --- WeChat ---------------------------------------------------------------------------------

/// WeChat's share destinations.
enum class WeChatScene { Session = 0, Timeline = 1, Favorite = 2 };

/// One message for WeChat: a web page, an image, music, a video or a mini program, with the
/// title, description and thumbnail that go with it.
struct WeChatMessage {
    enum class Kind { WebPage, Image, Music, Video, MiniProgram };
    Kind kind = Kind::WebPage;
    std::optional<QString> title;
    std::optional<QString> description;
    /// The thumbnail's encoded bytes; empty for none.
    QByteArray thumbnail;
    /// The web page's, the music's or the video's address (and its low-band twin).
    QString url;
    /// Music: the data address (and its low-band twin).
    QString dataUrl;
    /// An image message's picture, or a mini program's high-definition picture.
    QByteArray imageData;
    // A mini program's card.
    QString userName;
    QString path;
    int programType = 0;
    bool withShareTicket = false;
    int scene = 0;
};

/// What WeChat's app sends back.
struct WeChatResponse {
    enum class Kind { Share, Authorization, LaunchMiniProgram, Other };
    Kind kind = Kind::Other;
    int errCode = 0;
    /// An authorisation's code and the state its request carried.
    QString code;
    QString state;
};

/// WeChat's client library.
class WeChatClient : public SocialClient {
public:
    virtual bool isInstalled() const = 0;
    /// Asks the user to authorise the app with `scope`; `state` comes back with the answer.
    virtual void sendAuthRequest(const QString& scope, const QString& state) = 0;
    /// Sends a message (never text-only) to the message's scene.
    virtual void sendMessage(const WeChatMessage& message) = 0;
    /// Opens a mini program.
    virtual void launchMiniProgram(const QString& userName, const QString& path, int type) = 0;
    /// Where responses go: the app's delegate for this client.
    virtual void setResponseHandler(std::function<void(const WeChatResponse&)> handler) = 0;
};

// --- QQ -------------------------------------------------------------------------------------

/// What the QQ sign-in client tells its delegate.
class QQSignInDelegate {
public:
    virtual ~QQSignInDelegate() = default;
    virtual void tencentDidLogin() = 0;
    virtual void tencentDidNotLogin(bool cancelled) = 0;
    virtual void tencentDidNotNetWork() = 0;
    /// The user must grant more permissions first; whether the delegate takes care of it.
    virtual bool tencentNeedsIncrementalAuth(const QStringList& permissions) = 0;
    virtual void tencentFailedUpdate(int reason) = 0;
    /// The answer to getUserInfo: the profile dictionary.
    virtual void getUserInfoResponse(const QVariantMap& profile) = 0;
};

/// A message for QQ or QZone: a news card (with an address) or images.
struct QQMessage {
    enum class Kind { News, Image, ImageArrayForQZone };
    Kind kind = Kind::News;
    QUrl url;
    std::optional<QString> title;
    std::optional<QString> description;
    QByteArray previewImageData;
    /// An image object's picture, or the pictures of a QZone image array.
    QList<QByteArray> images;
    /// A news card's flag that puts it in QZone.
    int qzoneFlag = 0;
    /// Where a QZone image array goes; 0 is the user's QZone.
    int shareDestinationType = 0;
};

/// QQ's client library: the sign-in client and the share interface.
class QQClient : public SocialClient {
public:
    virtual bool isInstalled() const = 0;

    // The sign-in client, made with the app id and its delegate.
    virtual void setSignInDelegate(QQSignInDelegate* delegate) = 0;
    virtual void authorize(const QStringList& permissions, bool inSafari) = 0;
    virtual void incrementalAuthorize(const QStringList& permissions) = 0;
    virtual QString openId() const = 0;
    virtual QString accessToken() const = 0;
    /// Fetches the signed-in user's profile; the delegate hears getUserInfoResponse.
    virtual void getUserInfo() = 0;
    /// Whether the address is one the sign-in client could take (its own callbacks only).
    virtual bool canHandleOpenUrl(const QString& address) const = 0;

    // The share interface.
    virtual void sendMessage(const QQMessage& message) = 0;
    virtual void sendMessageToQZone(const QQMessage& message) = 0;
    /// Takes a share response opened in the app and tells `handler` its type and result
    /// text; whether the address was one. Type 2 is the answer to a sent message.
    virtual bool
    handleShareResponse(const QString& address,
                        const std::function<void(int type, const QString& result)>& handler) = 0;
};

// --- Weibo ----------------------------------------------------------------------------------

/// A Weibo authorisation request.
struct WeiboAuthRequest {
    QString redirectUri;
    QString scope;
    /// Sign in in a web view when the app cannot.
    bool allowWebView = true;
    QVariantMap userInfo;
};

/// What is shared on Weibo: text and a picture, with an authorisation for a user not signed in.
struct WeiboShareRequest {
    QString text;
    QByteArray imageData;
    WeiboAuthRequest authorization;
    QString accessToken;
    QVariantMap userInfo;
};

/// What Weibo's app sends back.
struct WeiboResponse {
    enum class Kind { Share, Authorization, Other };
    Kind kind = Kind::Other;
    /// 0 is success.
    int statusCode = 0;
    /// An authorisation's, or a share's authorisation part.
    std::optional<QString> accessToken;
    std::optional<QString> userId;
    std::optional<QString> refreshToken;
};

/// Weibo's client library, with its HTTP helper for the open API.
class WeiboClient : public SocialClient {
public:
    virtual bool isInstalled() const = 0;
    virtual void sendAuthRequest(const WeiboAuthRequest& request) = 0;
    virtual void sendShareRequest(const WeiboShareRequest& request) = 0;
    virtual void setResponseHandler(std::function<void(const WeiboResponse&)> handler) = 0;
    /// A GET of `url` with `parameters`; `done` gets the tag and the reply's text, or nothing
    /// when the request failed. The reply comes only while `context` lives.
    virtual void requestWithURL(
        const QUrl& url, const QVariantMap& parameters, const QString& tag, QObject* context,
        std::function<void(const QString& tag, const std::optional<QByteArray>& result)> done) = 0;
};

// --- Sign in with the phone maker's account ---------------------------------------------------

/// The outcome of an account authorisation.
struct AppleAuthorization {
    enum class Kind { AppleId, Password, Other, Error };
    Kind kind = Kind::Error;
    QString user;
    QByteArray identityToken;
    QByteArray authorizationCode;
    /// The system's authorisation error code for Kind::Error (1001 is a cancel).
    int errorCode = 0;
};

/// The system's account authorisation.
class AppleSignIn {
public:
    virtual ~AppleSignIn() = default;
    /// Asks for the scopes ("fullName", "email"); `done` hears once.
    virtual void performRequests(const QStringList& scopes,
                                 std::function<void(const AppleAuthorization&)> done) = 0;
};

// --- One-key login ----------------------------------------------------------------------------

/// The login page's look.
struct OneKeyUiModel {
    QString logoImageName;
    bool agreementChecked = false;
};

/// The carriers' one-key login kit: its login page and the token that stands for the number.
class OneKeyLogin {
public:
    virtual ~OneKeyLogin() = default;
    virtual void initialise(const QString& appId, const QString& appSecret) = 0;
    /// "0" no network, "1" mobile data, "2" Wi-Fi only, as the kit sees it.
    virtual QString networkType() const = 0;
    virtual void setCustomUi(const OneKeyUiModel& model) = 0;
    /// Shows the login page; the result dictionary ("action_type", "result" with "code" and
    /// "access_token") goes to `done`, later.
    virtual void performAction(int actionType, std::function<void(const QVariantMap&)> done) = 0;
    virtual void dismissLoginPage() = 0;
};

} // namespace platform
