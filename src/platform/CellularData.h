#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace platform {

/// Whether the user let the app use cellular data.
enum class CellularRestriction { NotDetermined = 0, Restricted = 1, NotRestricted = 2 };

/// The telephony side of the network: the app's cellular-data permission and the Wi-Fi
/// network the device is joined to.
class CellularData {
public:
    virtual ~CellularData() = default;

    /// `update` gets the current restriction through the event loop, then every change.
    virtual void startRestrictionUpdates(std::function<void(CellularRestriction)> update) = 0;
    /// The joined Wi-Fi network ("SSID", "BSSID"); none without one or without the location
    /// permission that reading it takes.
    virtual std::optional<QVariantMap> currentWifiInfo() const = 0;
};

} // namespace platform
