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
class WeChatClient;
class QQClient;
class WeiboClient;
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
class CellularData;
class FaceKit;
class TextRecognitionKit;
class Store;
class Biometrics;
class Pedometer;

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
    WeChatClient* wechat = nullptr;
    WeiboClient* weibo = nullptr;
    QQClient* qq = nullptr;
    AppleSignIn* apple = nullptr;
    OneKeyLogin* oneKey = nullptr;
    LocationService* location = nullptr;
    UrlOpener* opener = nullptr;
    AudioSession* audio = nullptr;
    ContactStore* contacts = nullptr;
    MotionSensors* motion = nullptr;
    Album* album = nullptr;
    DeviceControls* controls = nullptr;
    PushTags* pushTags = nullptr;
    Camera* camera = nullptr;         // set by the backends that have one; may stay null in tests
    CellularData* cellular = nullptr; // may stay null in tests
    FaceKit* faceKit = nullptr;       // may stay null in tests
    TextRecognitionKit* textRecognition = nullptr; // may stay null in tests
    Store* store = nullptr;
    Biometrics* biometrics = nullptr; // may stay null in tests: no biometrics
    Pedometer* pedometer = nullptr;   // may stay null in tests: no step counter

    /// The installed backends; every member is set before the app starts.
    static Platform& current();
};

} // namespace platform
