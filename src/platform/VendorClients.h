#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace platform {

/// The push-notification service's client.
class PushClient {
public:
    virtual ~PushClient() = default;
    /// Asks the user for the given alert types (bit set: 1 badge, 2 sound, 4 alert).
    virtual void registerForNotifications(int types, bool notificationCenter) = 0;
    virtual void setup(const QString& appKey, const QString& channel, bool production) = 0;
    virtual void registerDeviceToken(const QByteArray& token) = 0;
    /// Where the device hands the token it gives after registration; through the event loop.
    virtual void setDeviceTokenHandler(std::function<void(const QByteArray&)> handler) = 0;
    virtual void handleRemoteNotification(const QVariantMap& payload) = 0;
    virtual void resetBadge() = 0;
};

/// The crash-reporting service.
class CrashReporter {
public:
    virtual ~CrashReporter() = default;
    struct Config {
        QString channel;
        QString version;
        int reportLogLevel = 0;
    };
    virtual void start(const QString& appId, const Config& config) = 0;
    virtual void setUserIdentifier(const QString& identifier) = 0;
    virtual void setUserValue(const QString& key, const QString& value) = 0;
};

/// One of the analytics services, started once with its key.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void start(const QString& appKey) = 0;
};

/// What an advertisement tells its listener. Every kind reports loading and rendering; the
/// videos also report their playback, the rewarded one its reward.
enum class AdEvent {
    Loaded,
    LoadFailed,
    Rendered,
    RenderFailed,
    VideoDownloaded,
    WillShow,
    Shown,
    Clicked,
    SkipClicked,
    WillClose,
    Closed,
    PlaybackFinished,
    RewardVerified,
    RewardFailed,
};

/// Why an advertisement failed to load or render.
struct AdError {
    qint64 code = 0;
    QString description;
};

/// What a rewarded video gives the user, as the network hands it to its reward server.
struct AdReward {
    QString userId;
    QString name;
    int amount = 0;
    QString extra;
};

/// One advertisement of the network, for one slot: loaded once, then shown over the app.
class Ad {
public:
    using Listener = std::function<void(AdEvent event, const AdError* error)>;

    virtual ~Ad() = default;
    /// Hears the advertisement's events, which come through the event loop.
    virtual void setListener(Listener listener) = 0;
    virtual void load() = 0;
    /// Shows it over the app's window. An advertisement that did not load shows nothing.
    virtual void show() = 0;
};

/// The advertising network's client.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void setAppId(const QString& appId) = 0;

    /// An interstitial of the given size in points.
    virtual std::unique_ptr<Ad> createInterstitial(const QString& slotId, double width,
                                                   double height) = 0;
    virtual std::unique_ptr<Ad> createFullscreenVideo(const QString& slotId) = 0;
    virtual std::unique_ptr<Ad> createRewardedVideo(const QString& slotId,
                                                    const AdReward& reward) = 0;
};

/// A social platform's client: registration and the addresses it sends back to the app.
class SocialClient {
public:
    virtual ~SocialClient() = default;
    virtual void enableDebugMode() = 0;
    /// Registers the app; `universalLink` is empty where the platform has none.
    virtual void registerApp(const QString& appId, const QString& universalLink) = 0;
    /// Whether the address is one of this client's callbacks, which it then takes.
    virtual bool handleOpenUrl(const QString& address) = 0;
    /// Whether a universal link that opened the app is this client's, which it then takes.
    virtual bool handleUniversalLink(const QString& address) = 0;
};

} // namespace platform
