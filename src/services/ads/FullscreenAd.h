#pragma once

#include "platform/VendorClients.h"

#include <QObject>
#include <memory>

/// The full-screen video advertisement: loaded for a slot, shown when a page asks later.
class FullscreenAd : public QObject {
    Q_OBJECT
public:
    static FullscreenAd& shareFullscreenAd();
    /// Without a network (a host that installs none) nothing is ever loaded.
    explicit FullscreenAd(platform::AdNetwork* network, QObject* parent = nullptr);

    /// Replaces the held advertisement with a new one for the slot.
    void FullscreenAdid(const QString& adId);
    /// Shows the held advertisement, loaded or not; nothing when none was made.
    void startFullscreenAd();

private:
    platform::AdNetwork* m_network;
    std::unique_ptr<platform::Ad> m_myfullscreenAd;
};
