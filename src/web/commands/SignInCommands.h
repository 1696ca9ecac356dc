#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

namespace commands {

class CommandHost;
class CommandMessage;

// Signing a page's user in through WeChat, QQ, Weibo, the phone maker's account, the carriers'
// one-key login or an SMS code.

/// A sign-in request of a page: which platform, and where the result goes.
struct LoginMsg {
    std::optional<QString> platform;
    /// Loaded with the user's fields after a sign-in; without it the callback hears the result.
    std::optional<QString> forwardurl;
    std::optional<QString> callbackMethod;
};

/// `forwardurl` with "platform" and every user field appended as query fields ("&" when the
/// address already has a "?", "?" otherwise). Values are percent-encoded in UTF-8, "&", "=",
/// "+", "#" and "%" included, so that no value can make a field of its own; ":" and "/" stay.
QString forwardAddress(const QString& forwardurl, const QString& platformName,
                       const QVariantMap& user);
/// A field value as text: texts as they are, numbers in decimal, lists and objects as JSON.
QString fieldText(const QVariant& value);

/// "login": WEIXIN, QQ or SINA in any letter case, each only with its app id set.
void login(CommandHost& host, const CommandMessage& message);
/// Picks the platform of a filled record.
void jsLoginMsg(CommandHost& host, const LoginMsg& record);
void wxLoginAction(CommandHost& host, const LoginMsg& record);
void qqLoginAction(CommandHost& host, const LoginMsg& record);
void wbLoginAction(CommandHost& host, const LoginMsg& record);

/// "OXlogin": answers "code,number" once the number is known.
void oxLogin(CommandHost& host, const CommandMessage& message);
/// "SmsStart" and "SmsCheck" share one result: the latest command hears the reply.
void smsStart(CommandHost& host, const CommandMessage& message);
void smsCheck(CommandHost& host, const CommandMessage& message);
/// "JsSignInWithApple": answers "user,identityToken"; failures are the service's alerts.
void jsSignInWithApple(CommandHost& host, const CommandMessage& message);

} // namespace commands
