#pragma once

namespace platform {

class Screen;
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
class Camera;
class Store;

/// The backends behind the interfaces, chosen once at start-up. Nothing here owns them.
struct Platform {
    Screen* screen = nullptr;
    Reachability* reachability = nullptr;
    Keychain* keychain = nullptr;
    Device* device = nullptr;
    PushClient* push = nullptr;
    CrashReporter* crash = nullptr;
    AnalyticsService* analytics = nullptr;  // the first analytics service
    AnalyticsService* statistics = nullptr; // the second one
    AdNetwork* ads = nullptr;
    SocialClient* wechat = nullptr;
    SocialClient* weibo = nullptr;
    SocialClient* qq = nullptr;
    LocationService* location = nullptr;
    UrlOpener* opener = nullptr;
    AudioSession* audio = nullptr;
    ContactStore* contacts = nullptr;
    MotionSensors* motion = nullptr;
    Album* album = nullptr;
    DeviceControls* controls = nullptr;
    PushTags* pushTags = nullptr;
    Camera* camera = nullptr; // set by the backends that have one; may stay null in tests
    Store* store = nullptr;

    /// The installed backends; every member is set before the app starts.
    static Platform& current();
};

} // namespace platform
