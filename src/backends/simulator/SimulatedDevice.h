#pragma once

#include "platform/Device.h"

/// Device facts as the profile gives them, or as the Linux machine has them.
class SimulatedDevice : public platform::Device {
public:
    /// The vendor identifier is kept in `vendorIdentifierFile`, made on first use.
    SimulatedDevice(QString machine, QString systemVersion, QString name,
                    std::optional<QString> carrier, const QString& vendorIdentifierFile);

    QString machine() const override { return m_machine; }
    QString systemVersion() const override { return m_systemVersion; }
    QString name() const override { return m_name; }
    std::optional<QString> carrierName() const override { return m_carrier; }
    QString identifierForVendor() const override { return m_vendorIdentifier; }
    std::optional<QString> advertisingIdentifier() const override { return m_advertising; }
    /// The profile's identifier for advertising; none by default.
    void setAdvertisingIdentifier(std::optional<QString> id) { m_advertising = std::move(id); }

private:
    QString m_machine;
    QString m_systemVersion;
    QString m_name;
    std::optional<QString> m_carrier;
    QString m_vendorIdentifier;
    std::optional<QString> m_advertising;
};
