#pragma once

#include "platform/SocialClients.h"

#include <QObject>
#include <functional>

/// Signs the user in with the phone maker's account and hands the user's identifier and
/// identity token on. Failures are the user's to see, in alerts; they never reach the caller.
/// One for the process.
class SignWithAppleTool : public QObject {
public:
    using SignAppleFinish = std::function<void(const QString& user, const QString& identityToken)>;

    static SignWithAppleTool& SignAppleTool();

    /// Starts the request for full name and e-mail; below system 13 only an alert says why not.
    void ApplySignAppleAuthorization();
    void setSignAppleFinish(SignAppleFinish finish) { m_finish = std::move(finish); }

    /// The alert text for an authorisation error code; empty for codes without one.
    static QString errorMessage(int code);

    /// The system's answer.
    void didComplete(const platform::AppleAuthorization& authorization);

private:
    SignWithAppleTool() = default;
    SignAppleFinish m_finish;
};
