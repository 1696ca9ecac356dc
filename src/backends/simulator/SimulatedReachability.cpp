/*
 * Turns a network word into a status and a radio name, and emits changed() only when that pair
 * differs from the one before.
 */
#include "backends/simulator/SimulatedReachability.h"

SimulatedReachability::SimulatedReachability(const QString& network, QObject* parent)
    : platform::Reachability(parent) {
    setNetwork(network);
}

void SimulatedReachability::setNetwork(const QString& network) {
    const auto before = std::make_pair(m_status, m_radio);
    if (network.compare(QLatin1String("wifi"), Qt::CaseInsensitive) == 0) {
        m_status = platform::NetworkStatus::ViaWiFi;
        m_radio.clear();
    } else if (network.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
        m_status = platform::NetworkStatus::NotReachable;
        m_radio.clear();
    } else {
        // Any other word, the empty one included, counts as cellular: "LTE" gives ViaWWAN with
        // radio "LTE".
        m_status = platform::NetworkStatus::ViaWWAN;
        m_radio = network;
    }
    if (before != std::make_pair(m_status, m_radio)) Q_EMIT changed();
}
