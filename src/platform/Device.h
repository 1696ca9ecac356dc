#pragma once

#include <QString>
#include <optional>

namespace platform {

/// Facts about the device that do not change while the app runs.
class Device {
public:
    virtual ~Device() = default;

    /// The hardware machine identifier, such as "iPhone11,6".
    virtual QString machine() const = 0;
    /// The system version text, such as "13.3".
    virtual QString systemVersion() const = 0;
    /// The name the user gave the device.
    virtual QString name() const = 0;
    /// The cellular carrier's name; none without a SIM.
    virtual std::optional<QString> carrierName() const = 0;
    /// The identifier the device gives this app's vendor: a UUID text, stable on the device.
    virtual QString identifierForVendor() const = 0;
    /// The identifier for advertising; none unless the user allows tracking.
    virtual std::optional<QString> advertisingIdentifier() const { return std::nullopt; }

    /// The system version's leading number (13 for "13.3").
    double systemVersionNumber() const {
        return systemVersion().section(QLatin1Char('.'), 0, 1).toDouble();
    }
};

} // namespace platform
