#pragma once

#include "platform/VendorClients.h"

#include <QObject>
#include <memory>

/// The interstitial advertisement pages open: loaded for a slot and a size, and shown over the
/// app as soon as it has rendered.
class ChapinInterstitial : public QObject {
    Q_OBJECT
public:
    static ChapinInterstitial& shareChapinInterstitial();
    /// Without a network (a host that installs none) nothing is ever loaded.
    explicit ChapinInterstitial(platform::AdNetwork* network, QObject* parent = nullptr);

    /// Replaces the held advertisement with a new one for the slot, `width` by `height` points.
    void ChapinInterstitialAdid(const QString& adId, double width, double height);

private:
    platform::AdNetwork* m_network;
    std::unique_ptr<platform::Ad> m_interstitialAd;
};
