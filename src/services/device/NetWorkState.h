#pragma once

#include <QString>

/// The current network type as a text: "Wifi", "4G", "3G", "2G", "未连接" (not connected)
/// or "未知网络" (unknown), from the device's reachability.
class NetWorkState {
public:
    /// "Wifi" by Wi-Fi, getWWANType() by the cellular network, "未连接" without a network.
    static QString getNetWorkState();
    /// The generation of the cellular radio technology; "未知网络" for none or any other
    /// (5G among them).
    static QString getWWANType();
};
