#pragma once

#include "backends/simulator/DeviceProfile.h"

#include <QObject>
#include <memory>
#include <optional>

class DeviceScreen;
class SimulatedReachability;
class SimulatedLocation;
class EventChannel;

namespace platform {
class Reachability;
class Keychain;
class Device;
class PushClient;
class CrashReporter;
class AnalyticsService;
class AdNetwork;
class SocialClient;
class LocationService;
class UrlOpener;
class AudioSession;
class ContactStore;
class MotionSensors;
class Album;
class DeviceControls;
class PushTags;
class Store;
} // namespace platform

/// Owns the backends behind the platform interfaces and installs them. With a device profile
/// everything the profile describes is simulated; without one the machine's own serves where
/// Linux has it.
class Backends : public QObject {
    Q_OBJECT
public:
    /// Chooses and installs the backends. Folders must be set.
    explicit Backends(std::optional<DeviceProfile> profile, QObject* parent = nullptr);
    ~Backends() override;

    /// Routes the device events (rotate, network) of the channel to the backends.
    void takeEvents(EventChannel* channel);

    const std::optional<DeviceProfile>& profile() const { return m_profile; }

private:
    std::optional<DeviceProfile> m_profile;
    std::unique_ptr<DeviceScreen> m_screen;
    std::unique_ptr<platform::Reachability> m_reachability;
    SimulatedReachability* m_simulatedReachability = nullptr;
    std::unique_ptr<platform::Keychain> m_keychain;
    std::unique_ptr<platform::Device> m_device;
    std::unique_ptr<platform::LocationService> m_location;
    SimulatedLocation* m_simulatedLocation = nullptr;
    std::unique_ptr<platform::UrlOpener> m_opener;
    std::unique_ptr<platform::AudioSession> m_audio;
    std::unique_ptr<platform::ContactStore> m_contacts;
    std::unique_ptr<platform::MotionSensors> m_motion;
    std::unique_ptr<platform::Album> m_album;
    std::unique_ptr<platform::DeviceControls> m_controls;
    std::unique_ptr<platform::PushTags> m_pushTags;
    std::unique_ptr<platform::PushClient> m_push;
    std::unique_ptr<platform::CrashReporter> m_crash;
    std::unique_ptr<platform::AnalyticsService> m_analytics;
    std::unique_ptr<platform::AnalyticsService> m_statistics;
    std::unique_ptr<platform::AdNetwork> m_ads;
    std::unique_ptr<platform::SocialClient> m_wechat;
    std::unique_ptr<platform::SocialClient> m_weibo;
    std::unique_ptr<platform::SocialClient> m_qq;
    std::unique_ptr<platform::Store> m_store;
};
