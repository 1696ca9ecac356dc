#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

/// The current network type as a text: "Wifi", "4G", "3G", "2G", "未连接" (not connected)
/// or "未知网络" (unknown), from the device's reachability.
class NetWorkState {
public:
    /// "Wifi" by Wi-Fi, getWWANType() by the cellular network, "未连接" without a network.
    static QString getNetWorkState();
    /// The generation of the cellular radio technology; "未知网络" for none or any other
    /// (5G among them).
    static QString getWWANType();
    /// The joined Wi-Fi network ("SSID", "BSSID"), none without one. Reading its name takes the
    /// location permission on newer systems: when that is not yet decided, this asks for it and
    /// reads without waiting for the answer.
    static std::optional<QVariantMap> currentWifiInfo();
};
