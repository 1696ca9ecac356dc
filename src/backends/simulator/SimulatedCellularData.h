#pragma once

#include "platform/CellularData.h"

/// The cellular-data permission and the joined Wi-Fi network as the device profile states
/// them; a machine without a profile has neither permission state nor Wi-Fi name to tell.
class SimulatedCellularData : public platform::CellularData {
public:
    SimulatedCellularData(platform::CellularRestriction restriction,
                          std::optional<QString> wifiName);

    void
    startRestrictionUpdates(std::function<void(platform::CellularRestriction)> update) override;
    std::optional<QVariantMap> currentWifiInfo() const override;

private:
    platform::CellularRestriction m_restriction;
    std::optional<QString> m_wifiName;
};
