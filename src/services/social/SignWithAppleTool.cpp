#include "services/social/SignWithAppleTool.h"

#include "platform/Device.h"
#include "platform/Platform.h"
#include "ui/Alerts.h"

#include <QLoggingCategory>
#include <QPointer>

namespace {

Q_LOGGING_CATEGORY(logApple, "appshell.social.apple")

void alert(const QString& title, const QString& message) {
    ui::showAlert({title, message, {ui::AlertButton::ok()}});
}

} // namespace

SignWithAppleTool& SignWithAppleTool::SignAppleTool() {
    static SignWithAppleTool* shared = new SignWithAppleTool;
    return *shared;
}

QString SignWithAppleTool::errorMessage(int code) {
    switch (code) {
    case 1000:
        return QStringLiteral("授权请求失败未知原因");
    case 1001:
        return QStringLiteral("用户取消了授权请求");
    case 1002:
        return QStringLiteral("授权请求响应无效");
    case 1003:
        return QStringLiteral("未能处理授权请求");
    case 1004:
        return QStringLiteral("授权请求失败");
    default:
        return {};
    }
}

void SignWithAppleTool::ApplySignAppleAuthorization() {
    const platform::Platform& device = platform::Platform::current();
    if (!device.device || device.device->systemVersionNumber() < 13.0 || !device.apple) {
        alert(QStringLiteral("登录失败"), QStringLiteral("该系统版本不可用Apple登录"));
        return;
    }
    QPointer<SignWithAppleTool> self(this);
    device.apple->performRequests({QStringLiteral("fullName"), QStringLiteral("email")},
                                  [self](const platform::AppleAuthorization& authorization) {
                                      if (self) self->didComplete(authorization);
                                  });
}

void SignWithAppleTool::didComplete(const platform::AppleAuthorization& authorization) {
    using Kind = platform::AppleAuthorization::Kind;
    switch (authorization.kind) {
    case Kind::AppleId:
        if (m_finish) m_finish(authorization.user, QString::fromUtf8(authorization.identityToken));
        break;
    case Kind::Password:
        break;
    case Kind::Other:
        qCWarning(logApple).noquote() << QStringLiteral("授权信息均不符");
        break;
    case Kind::Error:
        qCWarning(logApple) << "authorisation failed with code" << authorization.errorCode;
        alert(QStringLiteral("授权失败"), errorMessage(authorization.errorCode));
        break;
    }
}
