#include "web/commands/DeviceCommands.h"

#include "base/DeviceIdentity.h"
#include "base/Settings.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"

namespace commands {

void getDeviceIdentifier(CommandHost& host, const CommandMessage& message) {
    auto answer = host.answerLater(message.callbackMethod());
    UUID::getUUID([answer](const QString& identifier) { answer(identifier); });
}

void getBuild(CommandHost& host, const CommandMessage& message) {
    const QVariant build = settings::value(QStringLiteral("buildVersion"));
    if (!build.isValid()) return;
    host.answer(message.callbackMethod(), build.toString());
}

void checkFirstInstall(CommandHost& host, const CommandMessage& message) {
    host.answer(message.callbackMethod(), KeyChainStore::getFirstLoad());
}

} // namespace commands
