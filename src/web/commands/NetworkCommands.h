#pragma once

#include "platform/Reachability.h"

#include <QString>

namespace commands {

class CommandHost;
class CommandMessage;

// The network type and its changes, for pages.

/// "WiFi", "2G,3G,4G网络" or "NotReachable".
void getNetworkType(CommandHost& host, const CommandMessage& message);
/// The network state text: "Wifi", "4G", "3G", "2G", "未连接" or "未知网络".
void getNetWorkStateCallBack(CommandHost& host, const CommandMessage& message);
/// Keeps the body and answers its callback with the new type on every change.
void monitorNetWork(CommandHost& host, const CommandMessage& message);
/// Stops the answers of monitorNetWork.
void closeMonitorNetWork(CommandHost& host, const CommandMessage& message);

/// The text a change reports: "WIFI", the cellular generation, or "未连接". Monitors spell
/// Wi-Fi in capitals, unlike the state text, so the first change on Wi-Fi always answers.
QString networkChangeText(platform::NetworkStatus status);

} // namespace commands
