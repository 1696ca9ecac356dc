#pragma once

#include "base/DataRequest.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

/// Posts JSON to the one-key login's number-query service and sorts the replies by their
/// "code". Server certificates are checked as for every request. One for the process.
class OXNetworkManager {
public:
    using Success = std::function<void(const QVariantMap& reply)>;
    using Failure = std::function<void(const QVariant& code)>;
    using NetFail = std::function<void(const QString& error)>;

    static OXNetworkManager& sharedRequest();

    /// Seconds a post may take.
    static constexpr int kTimeoutSeconds = 5;

    /// A reply whose "code" is the text "00000" goes to `success`, any other reply's code to
    /// `failure`; a transport error (or no address) to `netFail`. A reply that is not a JSON
    /// object is only logged. Blocks run on the main thread while `context` lives.
    void post(const std::optional<QUrl>& address, const QVariantMap& parameters, QObject* context,
              const Success& success, const Failure& failure, const NetFail& netFail);
};

/// Signs a user in by phone: the carriers' one-key login with its number query, and SMS codes
/// sent and checked by the shell provider's service. One for the process.
class OXLogin : public QObject {
public:
    /// One-key result: the kit's result code and the phone number.
    using OXSaiFinish = std::function<void(const QString& code, const QString& phoneNumber)>;
    /// SMS result: the reply as one line of JSON, or the error's description.
    using OXSaiSmsFinish = std::function<void(const QString& text)>;

    static OXLogin& shareOXLogin();

    /// Shows the kit's login page, or a short notice when there is no mobile data.
    void OXLoginCreat();
    void OXSmsStartWithNum(const QString& phone, const QString& secret);
    void OXSmsCheckWithNum(const QString& phone, const QString& code);

    void setOXSaiFinish(OXSaiFinish finish) { m_finish = std::move(finish); }
    void setOXSaiSmsFinish(OXSaiSmsFinish finish) { m_smsFinish = std::move(finish); }

    /// The kit's answer to the login page.
    void didReceiveAction(const QVariantMap& action);

    /// Milliseconds since 1970, as text.
    static QString timestap13();

    QString oneKeyToken;
    QString myPhoneNum;
    QString codeNum;

private:
    OXLogin() = default;
    void getMobilePhoneWithToken();
    void authzvt(const QString& token);
    void postSms(const QString& path, const QVariantMap& fields);

    OXSaiFinish m_finish;
    OXSaiSmsFinish m_smsFinish;
    bool m_initialised = false;
};
