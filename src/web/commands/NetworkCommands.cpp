#include "web/commands/NetworkCommands.h"

#include "platform/Platform.h"
#include "services/device/NetWorkState.h"
#include "web/commands/AppState.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"
#include "web/commands/CommandState.h"

#include <QObject>

namespace commands {

namespace {

// The watch lives on the host's lifetime object, so it ends with the host and one command
// can find and replace the watch of an earlier one.
const QString kWatchName = QStringLiteral("networkWatch");

void endWatch(CommandHost& host) {
    if (QObject* watch =
            host.lifetime()->findChild<QObject*>(kWatchName, Qt::FindDirectChildrenOnly))
        delete watch;
}

} // namespace

QString networkChangeText(platform::NetworkStatus status) {
    switch (status) {
    case platform::NetworkStatus::ViaWWAN:
        return NetWorkState::getWWANType();
    case platform::NetworkStatus::ViaWiFi:
        return QStringLiteral("WIFI");
    case platform::NetworkStatus::NotReachable:
        return QStringLiteral("未连接");
    }
    return QStringLiteral("未知网络");
}

void getNetworkType(CommandHost& host, const CommandMessage& message) {
    const platform::Reachability* reachability = platform::Platform::current().reachability;
    const platform::NetworkStatus status =
        reachability ? reachability->status() : platform::NetworkStatus::NotReachable;
    QString text;
    switch (status) {
    case platform::NetworkStatus::ViaWiFi:
        text = QStringLiteral("WiFi");
        break;
    case platform::NetworkStatus::ViaWWAN:
        text = QStringLiteral("2G,3G,4G网络");
        break;
    case platform::NetworkStatus::NotReachable:
        text = QStringLiteral("NotReachable");
        break;
    }
    host.answer(message.callbackMethod(), text);
}

void getNetWorkStateCallBack(CommandHost& host, const CommandMessage& message) {
    host.answer(message.callbackMethod(), NetWorkState::getNetWorkState());
}

void monitorNetWork(CommandHost& host, const CommandMessage& message) {
    host.commandState().msgData = message.body();
    AppState::current().setNetworkType(NetWorkState::getNetWorkState());
    endWatch(host);
    platform::Reachability* reachability = platform::Platform::current().reachability;
    if (!reachability) return;
    auto* watch = new QObject(host.lifetime());
    watch->setObjectName(kWatchName);
    CommandHost* target = &host;
    QObject::connect(reachability, &platform::Reachability::changed, watch, [target, reachability] {
        const QString text = networkChangeText(reachability->status());
        AppState& state = AppState::current();
        if (state.networkType() == text) return;
        state.setNetworkType(text);
        const CommandMessage kept(target->commandState().msgData);
        target->answer(kept.callbackMethod(), text);
    });
}

void closeMonitorNetWork(CommandHost& host, const CommandMessage&) {
    endWatch(host);
}

} // namespace commands
