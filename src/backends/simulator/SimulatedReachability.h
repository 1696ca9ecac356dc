#pragma once

#include "platform/Reachability.h"

/// The network as the device profile and its events describe it: "wifi", "none" or a radio
/// technology such as "LTE", which means the cellular network.
class SimulatedReachability : public platform::Reachability {
    Q_OBJECT
public:
    explicit SimulatedReachability(const QString& network, QObject* parent = nullptr);

    platform::NetworkStatus status() const override { return m_status; }
    QString radioAccessTechnology() const override { return m_radio; }

    void setNetwork(const QString& network);

private:
    platform::NetworkStatus m_status = platform::NetworkStatus::ViaWiFi;
    QString m_radio;
};
