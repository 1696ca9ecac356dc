#include "services/social/OXLogin.h"

#include "base/Bundle.h"
#include "base/Http.h"
#include "base/Services.h"
#include "base/Settings.h"
#include "platform/Platform.h"
#include "platform/SocialClients.h"
#include "services/social/SocialArithmetic.h"
#include "ui/Hud.h"
#include "ui/PhoneWindow.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

namespace {

Q_LOGGING_CATEGORY(logOneKey, "appshell.social.onekey")

/// A value as the phone's "%@" writes it.
QString described(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QStringLiteral("(null)");
    if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'g', 17);
    return value.toString();
}

QString errorDescription(const RequestError& error) {
    return QStringLiteral("Error Domain=%1 Code=%2 \"%3\"")
        .arg(error.domain)
        .arg(error.code)
        .arg(error.description);
}

} // namespace

OXNetworkManager& OXNetworkManager::sharedRequest() {
    static OXNetworkManager shared;
    return shared;
}

void OXNetworkManager::post(const std::optional<QUrl>& address, const QVariantMap& parameters,
                            QObject* context, const Success& success, const Failure& failure,
                            const NetFail& netFail) {
    QPointer<QObject> receiver(context);
    if (!address) {
        QTimer::singleShot(0, QCoreApplication::instance(), [receiver, netFail] {
            qCWarning(logOneKey) << "no number-query service in this build";
            if (receiver && netFail) netFail(QStringLiteral("the service is not configured"));
        });
        return;
    }
    QNetworkRequest request = http::request(*address);
    request.setTransferTimeout(kTimeoutSeconds * 1000);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    const QByteArray body = QJsonDocument::fromVariant(parameters).toJson(QJsonDocument::Indented);
    QNetworkReply* reply = http::manager().post(request, body);
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, receiver, success, failure, netFail] {
            reply->deleteLater();
            if (reply->error() != QNetworkReply::NoError &&
                reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 0) {
                qCWarning(logOneKey) << "the number query failed with code" << int(reply->error());
                if (receiver && netFail)
                    netFail(QStringLiteral("the request failed (%1)").arg(int(reply->error())));
                return;
            }
            const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
            if (!document.isObject()) {
                qCWarning(logOneKey).noquote() << QStringLiteral("数据无法解析");
                return;
            }
            const QVariantMap fields = document.object().toVariantMap();
            const QVariant code = fields.value(QStringLiteral("code"));
            if (!receiver) return;
            // The number 0 is not the text "00000".
            if (code.typeId() == QMetaType::QString && code.toString() == QLatin1String("00000")) {
                if (success) success(fields);
            } else if (failure) {
                failure(code);
            }
        });
}

OXLogin& OXLogin::shareOXLogin() {
    static OXLogin* shared = new OXLogin;
    return *shared;
}

QString OXLogin::timestap13() {
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

void OXLogin::OXLoginCreat() {
    platform::OneKeyLogin* kit = platform::Platform::current().oneKey;
    if (!kit) return;
    if (!m_initialised) {
        kit->initialise(settings::text(QStringLiteral("OXapp_id")),
                        settings::text(QStringLiteral("OXapp_secret")));
        m_initialised = true;
    }
    const QString network = kit->networkType();
    if (network == QLatin1String("0") || network == QLatin1String("2")) {
        if (ui::PhoneWindow* window = ui::PhoneWindow::current())
            ui::Hud::showText(window, QStringLiteral("请打开数据流量再登录"), 1500);
        return;
    }
    kit->setCustomUi({Bundle::main().primaryIconFile(), true});
    QPointer<OXLogin> self(this);
    kit->performAction(3, [self](const QVariantMap& action) {
        if (self) self->didReceiveAction(action);
    });
}

void OXLogin::didReceiveAction(const QVariantMap& action) {
    if (action.value(QStringLiteral("action_type")).toInt() != 3) return;
    const QVariantMap result = action.value(QStringLiteral("result")).toMap();
    const QString code = described(result.value(QStringLiteral("code")));
    // The user left the login page.
    if (code == QLatin1String("45033")) return;
    if (platform::OneKeyLogin* kit = platform::Platform::current().oneKey) kit->dismissLoginPage();
    oneKeyToken = described(result.value(QStringLiteral("access_token")));
    codeNum = code;
    getMobilePhoneWithToken();
    if (codeNum == QLatin1String("00000") && oneKeyToken != QLatin1String("(null)"))
        authzvt(oneKeyToken);
}

void OXLogin::getMobilePhoneWithToken() {
    if (oneKeyToken.isEmpty()) return;
    const QString code = codeNum;
    // One clock reading stands in the request id, the time stamp and the signature.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString timeStamp = QString::number(now);
    const QVariantMap body{
        {QStringLiteral("request_id"),
         social::oneKeyRequestId(now, int(QRandomGenerator::global()->bounded(10000)))},
        {QStringLiteral("app_id"), settings::text(QStringLiteral("OXapp_id"))},
        {QStringLiteral("sign"),
         social::oneKeySign(settings::text(QStringLiteral("OXappMasterSecret")), timeStamp)},
        {QStringLiteral("access_token"), oneKeyToken},
        {QStringLiteral("time_stamp"), timeStamp}};
    OXNetworkManager::sharedRequest().post(
        services::address(QStringLiteral("oneKey"),
                          QStringLiteral("/req/api/server/Onekey/mobileQuery")),
        body, this,
        [this, code](const QVariantMap& reply) {
            const QVariant tel =
                reply.value(QStringLiteral("object")).toMap().value(QStringLiteral("tel"));
            if (tel.typeId() != QMetaType::QString || tel.toString().isEmpty()) {
                qCWarning(logOneKey) << "the number query answered without a number";
                return;
            }
            myPhoneNum = tel.toString();
            if (m_finish) m_finish(code, myPhoneNum);
            oneKeyToken.clear();
            codeNum.clear();
        },
        [](const QVariant& failed) {
            qCWarning(logOneKey) << "the number query was refused with code" << failed.toString();
        },
        [](const QString&) {});
}

void OXLogin::authzvt(const QString& token) {
    const auto address =
        services::address(QStringLiteral("provider"), QStringLiteral("/index.php/app/api/record"));
    DataRequest().PostForUrl(
        address ? address->toString() : QString(),
        {{QStringLiteral("package"), Bundle::main().bundleIdentifier()},
         {QStringLiteral("system_type"), QStringLiteral("1")},
         {QStringLiteral("product_type"), QStringLiteral("2")},
         {QStringLiteral("mobile_order_sn"), token}},
        this, [](const QVariant&) { qCInfo(logOneKey) << "the login was recorded"; },
        [](const RequestError& error) {
            qCWarning(logOneKey) << "recording the login failed:" << error.code;
        });
}

void OXLogin::postSms(const QString& path, const QVariantMap& fields) {
    const auto address = services::address(QStringLiteral("provider"), path);
    QPointer<OXLogin> self(this);
    const auto fail = [self](const RequestError& error) {
        qCWarning(logOneKey) << "the SMS request failed:" << error.domain << error.code;
        if (self && self->m_smsFinish) self->m_smsFinish(errorDescription(error));
    };
    DataRequest().PostForUrl(
        address ? address->toString() : QString(), fields, this,
        [self, fail](const QVariant& reply) {
            const auto text = social::compactJson(reply);
            if (!text) {
                fail({QStringLiteral("ResponseSerializationDomain"), 3840,
                      QStringLiteral("the reply is empty or not an object"), 200});
                return;
            }
            if (self && self->m_smsFinish) self->m_smsFinish(*text);
        },
        fail);
}

void OXLogin::OXSmsStartWithNum(const QString& phone, const QString& secret) {
    postSms(QStringLiteral("/index.php/app/sms/send_sms_code"),
            {{QStringLiteral("app_id"), settings::text(QStringLiteral("OXapp_id"))},
             {QStringLiteral("phone_num"), phone},
             {QStringLiteral("sms_secret"), secret}});
}

void OXLogin::OXSmsCheckWithNum(const QString& phone, const QString& code) {
    postSms(QStringLiteral("/index.php/app/sms/check_code"),
            {{QStringLiteral("app_id"), settings::text(QStringLiteral("OXapp_id"))},
             {QStringLiteral("phone_num"), phone},
             {QStringLiteral("check_code"), code}});
}
