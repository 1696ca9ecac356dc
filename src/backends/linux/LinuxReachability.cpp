/*
 * Tells whether the machine has a network, from Qt's network information or, when that has no
 * answer, from the list of interfaces. The constructor settles once whether the first way can be
 * used, and only then connects its change signal.
 */
#include "backends/linux/LinuxReachability.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

LinuxReachability::LinuxReachability(QObject* parent) : platform::Reachability(parent) {
    m_informed =
        QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance() &&
        QNetworkInformation::instance()->supports(QNetworkInformation::Feature::Reachability);
    if (m_informed)
        connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
                &LinuxReachability::changed);
}

platform::NetworkStatus LinuxReachability::status() const {
    if (m_informed) {
        const auto reachability = QNetworkInformation::instance()->reachability();
        if (reachability == QNetworkInformation::Reachability::Disconnected)
            return platform::NetworkStatus::NotReachable;
        // Reachability limited to the local network or site counts as connected too. Only Unknown
        // goes on to the interfaces below, as does a machine without a usable backend.
        if (reachability != QNetworkInformation::Reachability::Unknown)
            return platform::NetworkStatus::ViaWiFi;
    }
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) &&
            flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack))
            return platform::NetworkStatus::ViaWiFi;
    }
    return platform::NetworkStatus::NotReachable;
}
