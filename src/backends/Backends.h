/*
 * Declares the one QObject that holds the app's platform backends for as long as they are in use.
 * The constructor takes an optional profile and does the creating and installing, takeEvents()
 * connects a channel afterwards, and the destructor withdraws what was installed. The backends are
 * held as unique_ptr, and two plain pointers beside them give typed access to simulated objects
 * that can change while the app runs.
 */
#pragma once

#include "backends/simulator/DeviceProfile.h"

#include <QObject>
#include <memory>
#include <optional>

// Forward declarations keep the backend headers out of the files that include this one;
// Backends.cpp includes the full types.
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
class WeChatClient;
class WeiboClient;
class QQClient;
class AppleSignIn;
class OneKeyLogin;
class LocationService;
class UrlOpener;
class AudioSession;
class ContactStore;
class MotionSensors;
class Album;
class DeviceControls;
class PushTags;
class Camera;
class FaceKit;
class TextRecognitionKit;
class Store;
class Biometrics;
class Pedometer;
} // namespace platform

/// Owns the backends behind the platform interfaces and installs them. With a device profile
/// everything the profile describes is simulated; without one the machine's own serves where
/// Linux has it.
class Backends : public QObject {
    Q_OBJECT
public:
    /// Chooses and installs the backends. Folders must be set.
    explicit Backends(std::optional<DeviceProfile> profile, QObject* parent = nullptr);
    // Defined in Backends.cpp, because destroying a unique_ptr needs the complete type and the
    // types above are only declared.
    ~Backends() override;

    /// Routes the device events (rotate, network) of the channel to the backends.
    void takeEvents(EventChannel* channel);

    // Empty when no device is simulated. The reference is valid as long as this object is.
    const std::optional<DeviceProfile>& profile() const { return m_profile; }

private:
    void installCamera();

    std::optional<DeviceProfile> m_profile;
    std::unique_ptr<DeviceScreen> m_screen;
    std::unique_ptr<platform::Reachability> m_reachability;
    // Not owned: it points at the object in m_reachability when there is a profile and stays null
    // otherwise.
    SimulatedReachability* m_simulatedReachability = nullptr;
    std::unique_ptr<platform::Keychain> m_keychain;
    std::unique_ptr<platform::Device> m_device;
    std::unique_ptr<platform::LocationService> m_location;
    // Not owned: the object in m_location, or null without a profile.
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
    std::unique_ptr<platform::WeChatClient> m_wechat;
    std::unique_ptr<platform::WeiboClient> m_weibo;
    std::unique_ptr<platform::QQClient> m_qq;
    std::unique_ptr<platform::AppleSignIn> m_apple;
    std::unique_ptr<platform::OneKeyLogin> m_oneKey;
    std::unique_ptr<platform::CellularData> m_cellular;
    std::unique_ptr<platform::Camera> m_camera;
    std::unique_ptr<platform::FaceKit> m_faceKit;
    std::unique_ptr<platform::TextRecognitionKit> m_textRecognition;

    // Takes the profile as an argument because, when m_profile is empty, the constructor passes
    // its own defaults.
    void installRecognitionKits(const DeviceProfile& device);
    std::unique_ptr<platform::Store> m_store;
    std::unique_ptr<platform::Biometrics> m_biometrics;
    std::unique_ptr<platform::Pedometer> m_pedometer;
};
