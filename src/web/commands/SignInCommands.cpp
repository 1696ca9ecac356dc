/*
 * Starts a sign-in for a page and brings the outcome back to it. For WeChat, QQ and Weibo, login
 * fills a LoginMsg, jsLoginMsg chooses by name, and the chosen action sends the request and leaves
 * the service a block from loginFinish, which loads the forward address or answers the callback.
 * The carrier, SMS and Apple commands need no record: they start their service and pass its texts
 * on through host.answerLater. The services are reached through static accessors, so each finish
 * block is set on an object that other commands also use.
 */
#include "web/commands/SignInCommands.h"

#include "base/ReadUrlScheme.h"
#include "base/Settings.h"
#include "platform/SocialClients.h"
#include "platform/WebView.h"
#include "services/social/OXLogin.h"
#include "services/social/QQLoginAndShare.h"
#include "services/social/SignWithAppleTool.h"
#include "services/social/SocialArithmetic.h"
#include "services/social/WBLoginAndShare.h"
#include "services/social/WXLoginAndShare.h"
#include "ui/Alerts.h"
#include "web/bridge/JsonText.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"

#include <QJsonDocument>
#include <QPointer>
#include <QUrl>

namespace commands {

QString fieldText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Seventeen significant digits bring a double back exactly, at the price of longer texts: 5.0
    // gives "5", but 0.1 gives "0.10000000000000001".
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 17);
    // A null or a type without a text form becomes an empty string, so its field ends at the "=".
    default:
        return value.toString();
    }
}

QString forwardAddress(const QString& forwardurl, const QString& platformName,
                       const QVariantMap& user) {
    QString address = forwardurl;
    // With platformName "qq" and a user field name = "a&b", "page?x=1" becomes
    // "page?x=1&platform=qq&name=a%26b", while plain "page" gets "?platform=qq" first.
    address += forwardurl.contains(QLatin1Char('?')) ? QStringLiteral("&platform=")
                                                     : QStringLiteral("?platform=");
    address += platformName;
    // A QVariantMap runs in key order, so the same user always gives the same address.
    for (auto it = user.begin(); it != user.end(); ++it)
        address +=
            QLatin1Char('&') + it.key() + QLatin1Char('=') +
            QString::fromLatin1(QUrl::toPercentEncoding(fieldText(it.value()), "!*'();:@$,/?"));
    return address;
}

namespace {

/// The result block of one sign-in: the forward address or the page callback, while the host
/// lives.
std::function<void(bool, const std::optional<QVariantMap>&)>
loginFinish(CommandHost& host, const LoginMsg& record, const QString& platformName) {
    // The sign-in may end long after the page's host is gone. The QPointer turns null with the
    // host's lifetime object, and the raw owner pointer is used only after that test.
    QPointer<QObject> alive(host.lifetime());
    CommandHost* owner = &host;
    return
        [alive, owner, record, platformName](bool success, const std::optional<QVariantMap>& user) {
            if (!alive) return;
            const QString forward = record.forwardurl.value_or(QString());
            // An empty forwardurl counts as none, so the result then goes to the callback.
            if (!forward.isEmpty()) {
                // A failed sign-in loads the bare forward address, without even the platform
                // field. A success without user data still carries the platform.
                const QString address =
                    success ? forwardAddress(forward, platformName, user.value_or(QVariantMap()))
                            : forward;
                const QUrl url(address);
                platform::WebView* view = owner->currentWebView();
                // A text such as "done.html" is a valid QUrl but has no scheme, so it is not
                // loaded. The callback is not used as a substitute: once a forward address is
                // given, the block ends here.
                if (view && url.isValid() && !url.scheme().isEmpty()) view->load(url);
                return;
            }
            // Failure reaches the callback as an empty text, which a success cannot produce
            // because its JSON holds at least the platform.
            if (!success) return owner->answer(record.callbackMethod, QString());
            QVariantMap fields = user.value_or(QVariantMap());
            // Replaces any "platform" entry among the service's own fields.
            fields.insert(QStringLiteral("platform"), platformName);
            owner->answer(record.callbackMethod, json_text::oneLineJson(fields));
        };
}

// Tells the user only; the page's callback is not answered when an id is missing.
void missingId(const QString& title) {
    ui::showAlert({title, {}, {ui::AlertButton::ok()}});
}

} // namespace

void login(CommandHost& host, const CommandMessage& message) {
    LoginMsg record;
    record.platform = message.text(QStringLiteral("platform"));
    // A missing and an empty platform are treated alike: the user sees a notice and no request
    // starts.
    if (record.platform.value_or(QString()).isEmpty()) {
        ui::showNotice(QStringLiteral("无法登陆，缺少登陆平台参数"));
        return;
    }
    record.forwardurl = message.text(QStringLiteral("forwardurl"));
    record.callbackMethod = message.callbackMethod();
    jsLoginMsg(host, record);
}

void jsLoginMsg(CommandHost& host, const LoginMsg& record) {
    // Upper-casing lets "weixin", "Weixin" and "WEIXIN" match the same branch. A name outside the
    // three starts nothing.
    const QString platformName = record.platform.value_or(QString()).toUpper();
    if (platformName == QLatin1String("WEIXIN")) {
        // The id is checked before the service is touched, so a build without one shows the alert
        // and leaves the earlier finish block in place.
        if (ReadUrlScheme::getWXID().value_or(QString()).isEmpty())
            return missingId(QStringLiteral("没有设置微信APPID"));
        return wxLoginAction(host, record);
    }
    if (platformName == QLatin1String("QQ")) {
        if (ReadUrlScheme::getQQID().value_or(QString()).isEmpty())
            return missingId(QStringLiteral("没有设置腾讯APPID"));
        return qqLoginAction(host, record);
    }
    if (platformName == QLatin1String("SINA")) {
        if (ReadUrlScheme::getWBID().value_or(QString()).isEmpty())
            return missingId(QStringLiteral("没有设置微博APPKEY"));
        return wbLoginAction(host, record);
    }
}

void wxLoginAction(CommandHost& host, const LoginMsg& record) {
    WXLoginAndShare& wechat = WXLoginAndShare::loginAndShare();
    // A fresh state each time: only WeChat's answer to this request can complete it.
    wechat.wxLoginWithScope(QStringLiteral("snsapi_userinfo"), social::randomState());
    // The lower-case name here is what the page receives as "platform", whatever letter case it
    // sent.
    wechat.setLonginFinishi(loginFinish(host, record, QStringLiteral("weixin")));
}

void qqLoginAction(CommandHost& host, const LoginMsg& record) {
    QQLoginAndShare& qq = QQLoginAndShare::loginAndShare();
    // Without a QQ client no request goes out, yet the finish block below is still set.
    if (platform::QQClient* client = qq.tencentOAuth())
        client->authorize({QStringLiteral("get_user_info"), QStringLiteral("get_simple_userinfo"),
                           QStringLiteral("add_album"), QStringLiteral("add_topic"),
                           QStringLiteral("check_page_fans"), QStringLiteral("get_info"),
                           QStringLiteral("get_other_info"), QStringLiteral("list_album"),
                           QStringLiteral("upload_pic"), QStringLiteral("get_vip_info"),
                           QStringLiteral("get_vip_rich_info")},
                          false);
    qq.setLonginFinishi(loginFinish(host, record, QStringLiteral("qq")));
}

void wbLoginAction(CommandHost& host, const LoginMsg& record) {
    WBLoginAndShare& weibo = WBLoginAndShare::loginAndShare();
    // The redirect address comes from the app's settings, not from the page's message.
    weibo.wbLoginWithRedirectURI(settings::text(QStringLiteral("SinaRedirectURL")), {});
    weibo.setLonginFinishi(loginFinish(host, record, QStringLiteral("sina")));
}

namespace {

/// A key's value as the page's "%@" would write it.
QString described(const CommandMessage& message, const QString& key) {
    return message.text(key).value_or(QStringLiteral("(null)"));
}

} // namespace

void oxLogin(CommandHost& host, const CommandMessage& message) {
    OXLogin& login = OXLogin::shareOXLogin();
    login.OXLoginCreat();
    // The callback name is handed over now and the block keeps its own copy of the answer
    // function, so nothing in it refers to the message after this command returns.
    auto answer = host.answerLater(message.callbackMethod());
    login.setOXSaiFinish([answer](const QString& code, const QString& phone) {
        answer(code + QLatin1Char(',') + phone);
    });
}

void smsStart(CommandHost& host, const CommandMessage& message) {
    OXLogin& login = OXLogin::shareOXLogin();
    login.OXSmsStartWithNum(described(message, QStringLiteral("phone")),
                            described(message, QStringLiteral("smsSecret")));
    auto answer = host.answerLater(message.callbackMethod());
    login.setOXSaiSmsFinish([answer](const QString& text) { answer(text); });
}

void smsCheck(CommandHost& host, const CommandMessage& message) {
    OXLogin& login = OXLogin::shareOXLogin();
    login.OXSmsCheckWithNum(described(message, QStringLiteral("phone")),
                            described(message, QStringLiteral("code")));
    auto answer = host.answerLater(message.callbackMethod());
    // Fills the same slot as smsStart, so a start still waiting for its reply loses its block
    // here.
    login.setOXSaiSmsFinish([answer](const QString& text) { answer(text); });
}

void jsSignInWithApple(CommandHost& host, const CommandMessage& message) {
    SignWithAppleTool& apple = SignWithAppleTool::SignAppleTool();
    apple.ApplySignAppleAuthorization();
    auto answer = host.answerLater(message.callbackMethod());
    // An identity token is a JWT, whose base64url parts and dots hold no comma, so the last comma
    // separates user from token.
    apple.setSignAppleFinish([answer](const QString& user, const QString& token) {
        answer(user + QLatin1Char(',') + token);
    });
}

} // namespace commands
