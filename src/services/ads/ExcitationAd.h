#pragma once

#include "platform/VendorClients.h"

#include <QObject>
#include <memory>

/// The rewarded video advertisement: loaded for a slot with the reward it promises, shown when
/// a page asks later. The reward is the network's business with its server; the app is not
/// told.
class ExcitationAd : public QObject {
    Q_OBJECT
public:
    static ExcitationAd& shareExcitationAd();
    /// Without a network (a host that installs none) nothing is ever loaded.
    explicit ExcitationAd(platform::AdNetwork* network, QObject* parent = nullptr);

    /// Replaces the held advertisement with a new one for the slot and the reward.
    void creatExcitationAdid(const QString& adId, const platform::AdReward& reward);
    /// Shows the held advertisement, loaded or not; nothing when none was made.
    void startExcitationAd();

private:
    platform::AdNetwork* m_network;
    std::unique_ptr<platform::Ad> m_rewardedVideoAd;
};
