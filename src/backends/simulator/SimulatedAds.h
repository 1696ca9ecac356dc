#pragma once

#include "backends/simulator/DeviceProfile.h"
#include "platform/VendorClients.h"

#include <QObject>

/// The advertising network's client, simulated: every load ends as the profile says, and a
/// show only goes to the journal. Nobody watches, clicks or earns a reward.
class SimulatedAdNetwork : public platform::AdNetwork {
public:
    explicit SimulatedAdNetwork(DeviceProfile::AdFill fill = DeviceProfile::AdFill::Fails)
        : m_fill(fill) {}

    void setAppId(const QString& appId) override;
    std::unique_ptr<platform::Ad> createInterstitial(const QString& slotId, double width,
                                                     double height) override;
    std::unique_ptr<platform::Ad> createFullscreenVideo(const QString& slotId) override;
    std::unique_ptr<platform::Ad> createRewardedVideo(const QString& slotId,
                                                      const platform::AdReward& reward) override;

private:
    DeviceProfile::AdFill m_fill;
};
