#pragma once

#include "platform/Reachability.h"

/// The machine's own network state: Qt's network information where a backend reports it,
/// otherwise an up interface other than loopback. A wired link counts as Wi-Fi.
class LinuxReachability : public platform::Reachability {
    Q_OBJECT
public:
    explicit LinuxReachability(QObject* parent = nullptr);

    platform::NetworkStatus status() const override;
    QString radioAccessTechnology() const override { return {}; }

private:
    bool m_informed = false;
};
