#pragma once

#include "platform/Device.h"

/// Device facts as the profile gives them, or as the Linux machine has them.
class SimulatedDevice : public platform::Device {
public:
    SimulatedDevice(QString machine, QString systemVersion, QString name,
                    std::optional<QString> carrier)
        : m_machine(std::move(machine))
        , m_systemVersion(std::move(systemVersion))
        , m_name(std::move(name))
        , m_carrier(std::move(carrier)) {}

    QString machine() const override { return m_machine; }
    QString systemVersion() const override { return m_systemVersion; }
    QString name() const override { return m_name; }
    std::optional<QString> carrierName() const override { return m_carrier; }

private:
    QString m_machine;
    QString m_systemVersion;
    QString m_name;
    std::optional<QString> m_carrier;
};
