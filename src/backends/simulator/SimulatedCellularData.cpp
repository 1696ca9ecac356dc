#include "backends/simulator/SimulatedCellularData.h"

#include <QCoreApplication>
#include <QTimer>

SimulatedCellularData::SimulatedCellularData(platform::CellularRestriction restriction,
                                             std::optional<QString> wifiName)
    : m_restriction(restriction), m_wifiName(std::move(wifiName)) {}

void SimulatedCellularData::startRestrictionUpdates(
    std::function<void(platform::CellularRestriction)> update) {
    if (!update) return;
    // The state never changes while the app runs; it is told once, as the phone does at start.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [update, state = m_restriction] { update(state); });
}

std::optional<QVariantMap> SimulatedCellularData::currentWifiInfo() const {
    if (!m_wifiName || m_wifiName->isEmpty()) return std::nullopt;
    return QVariantMap{{QStringLiteral("SSID"), *m_wifiName}};
}
