/*
 * Brings the app up and carries it through its life: the constructor links the page commands and
 * vendor clients, didFinishLaunching() builds the window and starts the services, and takeEvents()
 * turns outside events into state changes and routed addresses. Settings decide which optional
 * services start. The window and the root controller exist only after setLeftView(), so steps that
 * need them come later or check first. The router's active flag and the application callbacks are
 * moved together, in a set order.
 */
#include "shell/AppDelegate.h"

#include "base/Bundle.h"
#include "base/DeviceIdentity.h"
#include "base/EventChannel.h"
#include "base/Folders.h"
#include "base/Http.h"
#include "base/Journal.h"
#include "base/Notifications.h"
#include "base/ReadUrlScheme.h"
#include "base/Services.h"
#include "base/Settings.h"
#include "base/UserDefaults.h"
#include "platform/AudioSession.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "platform/SocialClients.h"
#include "screens/GXViewController.h"
#include "screens/SliderViewController.h"
#include "screens/ViewController.h"
#include "services/face/NetAccessModel.h"
#include "services/social/WBLoginAndShare.h"
#include "services/social/WXLoginAndShare.h"
#include "shell/AdBlockList.h"
#include "shell/BrightnessKeeper.h"
#include "shell/OpenCounter.h"
#include "shell/RootNavigationContoller.h"
#include "shell/SlideSetup.h"
#include "shell/UrlRouter.h"
#include "ui/PhoneWindow.h"
#include "ui/StatusBar.h"
#include "ui/TouchInput.h"
#include "web/ResourceReplacement.h"
#include "web/commands/AppState.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkCacheMetaData>
#include <QNetworkDiskCache>
#include <QThreadPool>

namespace {

// Not owning: the constructor sets it and the destructor clears it, so callers have to expect
// null.
AppDelegate* currentDelegate = nullptr;

platform::Platform& device() {
    return platform::Platform::current();
}

// What page commands change of the app, kept where the app keeps it.
class DelegateAppState : public commands::AppState {
public:
    // Only stores the two values. BrightnessKeeper reads them at the next activation or resign,
    // and a ramp already running heads for the new brightness from its next tick.
    void setAppBrightness(double brightness, bool preserve) override {
        if (AppDelegate* app = AppDelegate::current()) {
            app->brightness().appBrightness = brightness;
            app->brightness().preserveAppB = preserve;
        }
    }
    void setAudioPlayBG(bool on) override {
        if (AppDelegate* app = AppDelegate::current()) app->AudioPlayBG = on;
    }
    // Reads from the same place setNetworkType() writes to: the root controller if there is one,
    // otherwise this object.
    std::optional<QString> networkType() const override {
        RootNavigationContoller* root = RootNavigationContoller::current();
        return root ? root->networkType : m_networkType;
    }
    void setNetworkType(const QString& type) override {
        if (RootNavigationContoller* root = RootNavigationContoller::current())
            root->networkType = type;
        else
            m_networkType = type;
    }

private:
    // Serves only while no root controller exists; empty until a type has been set.
    std::optional<QString> m_networkType;
};

// Has static storage because AppState is given its address; the delegate's destructor installs
// null in its place.
DelegateAppState delegateAppState;

} // namespace

// The router gets a function instead of a pointer because m_root is still null here and is filled
// in by setLeftView(). Each call reads the current value, so it can return null before launch and
// after the controller is destroyed.
AppDelegate::AppDelegate()
    : m_brightness(std::make_unique<BrightnessKeeper>())
    , m_adBlock(std::make_unique<AdBlockList>())
    , m_router(std::make_unique<UrlRouter>([this]() -> ui::NavigationStack* { return m_root; })) {
    currentDelegate = this;
    commands::AppState::install(&delegateAppState);
    // Puts the response handlers in place before the launch registers the clients, so no early
    // response is missed.
    takeVendorResponses();
}

AppDelegate::~AppDelegate() {
    // Clears the pointer only if it is still this delegate's, as one constructed later would have
    // replaced it.
    if (currentDelegate == this) currentDelegate = nullptr;
    commands::AppState::install(nullptr);
}

AppDelegate* AppDelegate::current() {
    return currentDelegate;
}

void AppDelegate::didFinishLaunching(const LaunchOptions& options) {
    // The first read decrypts the settings; everything after reads them from memory.
    GetPlist::getObjectFormKey(QStringLiteral("isReadResource"));
    resource_replacement::registerProtocol();

    KeyChainStore::saveFirstLoad();
    seedUrlCache();

    // Has to come before the first activation or resign, since it gives the keeper the brightness
    // it falls back on.
    m_brightness->applicationDidFinishLaunching(device().screen->brightness());
    // The setting gives only the starting value; page commands can change it through
    // setAudioPlayBG().
    AudioPlayBG = settings::isOn(QStringLiteral("isAudioSwitch"));

    const QStringList orientations = Bundle::main()
                                         .infoDictionary()
                                         .value(QStringLiteral("UISupportedInterfaceOrientations"))
                                         .toStringList();
    // Looks for the exact portrait entry. A bundle without the orientation key yields an empty
    // list and so counts as landscape only.
    const bool landscapeOnly =
        !orientations.contains(QStringLiteral("UIInterfaceOrientationPortrait"));

    resetBadges();
    UserDefaults::standard().setObject(QStringLiteral("checkVersion"), false);

    // Creates m_window, which the lines below use without a check.
    setLeftView();
    // Done before show(), so the window first appears already turned and without its bar.
    if (landscapeOnly) {
        m_window->statusBar()->setBarHidden(true);
        m_window->setInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft);
    }
    // Light text only when the settings ask for it; dark is the default on every system.
    m_window->statusBar()->setStyle(settings::text(QStringLiteral("controlStatusBarStyle")) ==
                                            QLatin1String("0")
                                        ? ui::StatusBar::Style::Light
                                        : ui::StatusBar::Style::Dark);
    m_window->show();

    if (settings::integer(QStringLiteral("is_push_message")) != 0) setPushRegistration();
    startBackgroundRegistrations();
    // Returns before the service has answered, so the launch does not wait for the list.
    m_adBlock->getADHost();
    device().analytics->start(settings::text(QStringLiteral("MTA_APPKEY_ios")));
    device().statistics->start(settings::text(QStringLiteral("BAIDU_STAT_KEY_ios")));
    if (settings::isOn(QStringLiteral("isTodayOpenNumber"))) getAppOpenNum();
    if (settings::isOn(QStringLiteral("isOpenCsjAd")))
        device().ads->setAppId(settings::text(QStringLiteral("csjad_app_id")));
    // The face cloud's token is fetched once, at launch.
    if (settings::isOn(QStringLiteral("isFaceLiveness")))
        NetAccessModel::sharedInstance().getAccessTokenWithAK(
            settings::text(QStringLiteral("baidu_face_api_key")),
            settings::text(QStringLiteral("baidu_face_secret_key")));
    // Comes last because the router reaches its pages through the root controller that
    // setLeftView() made.
    openLaunchOptions(options);
}

// What started the app is opened like what reaches it later. A tapped notification started
// it from the background, so its page opens at once, without asking.
void AppDelegate::openLaunchOptions(const LaunchOptions& options) {
    if (!options.url.isEmpty()) m_router->handleOpenURL(options.url);
    if (!options.universalLink.isEmpty()) m_router->continueUserActivity(options.universalLink);
    if (options.remoteNotification) {
        // Saved and put back instead of simply set to true, because the flag need not be true at
        // launch and the lowered value is meant for this one payload.
        const bool active = m_router->active;
        m_router->active = false;
        m_router->didReceiveRemoteNotification(*options.remoteNotification);
        m_router->active = active;
    }
}

// The number is cleared in two places, on the device through the journal and at the push client.
// It runs at launch and on each of the four state changes.
void AppDelegate::resetBadges() {
    journal::call(QStringLiteral("setBadge"), {{QStringLiteral("value"), 0}});
    device().push->resetBadge();
}

void AppDelegate::applicationDidBecomeActive() {
    // Gives back the playback session that applicationWillResignActive() may have taken.
    device().audio->setPlaybackActive(false);
    m_brightness->applicationDidBecomeActive();
    resetBadges();
    // Sent last, so listeners find the audio session, brightness and badge already settled.
    Q_EMIT NotificationCenter::instance().applicationDidBecomeActive();
}

void AppDelegate::applicationWillResignActive() {
    // A finger on the screen when the app is interrupted is cancelled, not lifted.
    if (m_window) m_window->cancelFinger();
    // Puts the device's brightness back if a page had asked for its own.
    m_brightness->applicationWillResignActive();
    // Without background audio the app takes the playback session, which silences its pages.
    if (!AudioPlayBG) device().audio->setPlaybackActive(true);
    resetBadges();
    Q_EMIT NotificationCenter::instance().applicationWillResignActive();
}

void AppDelegate::applicationDidEnterBackground() {
    resetBadges();
}

void AppDelegate::applicationWillEnterForeground() {
    resetBadges();
}

void AppDelegate::getAppOpenNum() {
    UserDefaults& defaults = UserDefaults::standard();
    // Takes the configured number, the stored count and day, and today's stamp, and gives back the
    // count and day to store. The time is UTC: a launch at 07:00 in UTC+8 hands dayStamp() 23:00
    // of the day before.
    const auto update =
        open_counter::afterLaunch(settings::integer(QStringLiteral("todayOpenNumber")),
                                  defaults.integer(QStringLiteral("appOpenNumber")),
                                  defaults.string(QStringLiteral("dateRecord")),
                                  open_counter::dayStamp(QDateTime::currentDateTimeUtc()));
    // No result leaves the stored count and day as they are.
    if (!update) return;
    defaults.setObject(QStringLiteral("appOpenNumber"), update->count);
    defaults.setObject(QStringLiteral("dateRecord"), update->day);
    // A count that starts again must reach the pages again.
    if (update->restarted) defaults.remove(QStringLiteral("dateNum"));
}

// The provider's logo is known before any page asks for it: the HTTP cache holds the
// bundle's "home" image under its address.
void AppDelegate::seedUrlCache() {
    const auto address = services::address(QStringLiteral("provider"),
                                           QStringLiteral("/static/index/plus/plus_logo.png"));
    const QString imagePath = Bundle::main().resourcePath(QStringLiteral("home.png"));
    // The cast gives null both when the manager has no cache and when it has one of another kind;
    // either way the seeding is skipped.
    auto* cache = qobject_cast<QNetworkDiskCache*>(http::manager().cache());
    if (!address || imagePath.isEmpty() || !cache) return;
    QFile file(imagePath);
    if (!file.open(QIODevice::ReadOnly)) return;
    QByteArray png = file.readAll();
    // A PNG file is its own PNG form; only another kind of picture is decoded and written anew.
    if (!png.startsWith("\x89PNG\r\n\x1a\n")) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Data that does not decode gives a null image, whose save fails, so nothing unreadable
        // enters the cache.
        if (!QImage::fromData(png).save(&buffer, "PNG")) return;
        png = buffer.data();
    }
    // The metadata has to be complete before prepare(), which hands out no device for an entry
    // that may not be saved to disk. The length is taken after any re-encoding, so it matches the
    // bytes written.
    QNetworkCacheMetaData meta;
    meta.setUrl(*address);
    meta.setSaveToDisk(true);
    meta.setRawHeaders(
        {{"Content-Type", "image/png"}, {"Content-Length", QByteArray::number(png.size())}});
    meta.setAttributes({{QNetworkRequest::HttpStatusCodeAttribute, 200}});
    // Counted from now, so each launch that seeds the entry moves its expiry on and the logo stays
    // fresh.
    meta.setExpirationDate(QDateTime::currentDateTimeUtc().addYears(1));
    // The device belongs to the cache, and the entry counts only once insert() is called. Inside
    // this block the name hides the device() function.
    if (QIODevice* device = cache->prepare(meta)) {
        device->write(png);
        cache->insert(device);
    }
}

// Builds from the inside out: the main pane goes into the slider, the slider into the root
// controller, and that into the window, so the window receives a finished tree.
void AppDelegate::setLeftView() {
    m_window = std::make_unique<ui::PhoneWindow>();
    auto* root = new RootNavigationContoller();
    // Held by a QPointer, which reads null once the controller is destroyed.
    m_root = root;
    SliderViewController* slider = SliderViewController::sharedSliderController();
    slider->setCanShowLeft(settings::integer(QStringLiteral("is_left_menu")) != 0);
    // The main pane: the tab bar controller in tab mode, else one page screen on the main
    // address.
    if (settings::isOn(QStringLiteral("is_bottom_menu"))) {
        slider->setMainVC(new GXViewController());
    } else {
        auto* main = new ViewController();
        main->setTitleColor(
            setting::directColour(settings::value(QStringLiteral("NavBarTitleColor"))));
        // The bar's colour and alpha are applied only for the type "0"; with another value the
        // screen keeps the background it has.
        if (settings::text(QStringLiteral("navBackgroundType")) == QLatin1String("0"))
            main->setNavBgColor(
                setting::directColour(settings::value(QStringLiteral("NavBarBgColor")),
                                      settings::number(QStringLiteral("NavBarAlpha"))));
        main->setBeginUrl(settings::text(QStringLiteral("MainUrl")));
        slider->setMainVC(main);
    }
    // Needs the window's size, which is why the window is created first.
    setUpSlideContainer(slider, m_window->size());
    root->setRoot(slider);
    m_window->setRootScreen(root);
}

void AppDelegate::setPushRegistration() {
    // The device's token goes to the push client, as the phone hands it to the app.
    device().push->setDeviceTokenHandler([](const QByteArray& token) {
        platform::Platform::current().push->registerDeviceToken(token);
    });
    // Tells the push client which way to register: version 9.3 passes false, 10.0 and later pass
    // true.
    const bool notificationCenter = device().device->systemVersionNumber() >= 10.0;
    device().push->registerForNotifications(7, notificationCenter);
    device().push->setup(settings::text(QStringLiteral("JpushAppkey")), QStringLiteral("channel"),
                         settings::integer(QStringLiteral("isProduction")) != 0);
}

// Crash reporting and the social registrations run off the main thread, in this order.
void AppDelegate::startBackgroundRegistrations() {
    // The values are read here, on the calling thread, and the task works on copies. A missing
    // identifier becomes an empty string, and the registration still runs with it.
    const QString version = settings::text(QStringLiteral("buildVersion"));
    const QString crashId = services::value(QStringLiteral("crash")).value_or(QString());
    const QString weiboKey = ReadUrlScheme::getWBID().value_or(QString());
    const QString wechatId = ReadUrlScheme::getWXID().value_or(QString());
    const QString universalLink = settings::text(QStringLiteral("isuniversalLink"));
    const QString host = QHostInfo::localHostName();
    const QString process = QCoreApplication::applicationName();
    // One task for all the steps is what keeps their order; split into several, they could overlap
    // on the pool's threads. It uses no member, so it does not depend on the delegate's lifetime.
    QThreadPool::globalInstance()->start([=] {
        platform::CrashReporter* crash = device().crash;
        crash->start(crashId, {QStringLiteral("appshell"), version, 2});
        crash->setUserIdentifier(QStringLiteral("User: %1").arg(host));
        crash->setUserValue(QStringLiteral("App"), process);
        device().weibo->enableDebugMode();
        device().weibo->registerApp(weiboKey, QString());
        device().wechat->registerApp(wechatId, universalLink);
    });
}

void AppDelegate::takeVendorResponses() {
    // A platform without this client simply gets no handler. The handler captures nothing and
    // looks up the sign-in service when a response arrives.
    if (platform::WeChatClient* wechat = device().wechat)
        wechat->setResponseHandler([](const platform::WeChatResponse& response) {
            WXLoginAndShare::loginAndShare().wxLoginWithResp(response);
        });
    if (platform::WeiboClient* weibo = device().weibo)
        weibo->setResponseHandler([](const platform::WeiboResponse& response) {
            WBLoginAndShare::loginAndShare().wbResponse(response);
        });
}

// Each connection has the delegate as its receiver or context, so it ends with the delegate. The
// channel stays the caller's.
void AppDelegate::takeEvents(EventChannel* channel) {
    connect(channel, &EventChannel::screenshot, this, &AppDelegate::saveScreenshot);
    connect(channel, &EventChannel::touch, this, [this](const QList<QPoint>& path) {
        // A touch that comes before the window exists is dropped.
        if (m_window) ui::TouchInput::slideFinger(m_window->windowHandle(), path);
    });
    connect(channel, &EventChannel::openUrl, this,
            [this](const QString& address) { m_router->handleOpenURL(address); });
    connect(channel, &EventChannel::universalLink, this,
            [this](const QString& address) { m_router->continueUserActivity(address); });
    connect(channel, &EventChannel::push, this, [this](const QVariantMap& payload) {
        m_router->didReceiveRemoteNotification(payload);
    });
    connect(channel, &EventChannel::resign, this, [this] {
        // Lowered before the resign steps, so whatever listens to them already finds the router
        // inactive. One resign event covers both resigning and entering the background.
        m_router->active = false;
        applicationWillResignActive();
        applicationDidEnterBackground();
    });
    connect(channel, &EventChannel::activate, this, [this] {
        applicationWillEnterForeground();
        // Raised between the two callbacks: after the return to the foreground, but before
        // listeners hear that the app is active.
        m_router->active = true;
        applicationDidBecomeActive();
    });
}

// A screenshot goes to the album, as the phone keeps it, and the app hears of it.
void AppDelegate::saveScreenshot() {
    if (!m_window) return;
    const QString album = Folders::current().device() + QStringLiteral("/album");
    // Creates missing parent folders too, and does nothing if the album is already there.
    QDir().mkpath(album);
    const QString name =
        QStringLiteral("Screenshot %1.png")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss.zzz")));
    // Saved before the journal entry and the notification, so whoever reacts to them can look for
    // the file.
    m_window->grabScreen().save(album + QLatin1Char('/') + name, "PNG");
    journal::call(QStringLiteral("screenshot"), {{QStringLiteral("file"), name}});
    Q_EMIT NotificationCenter::instance().userDidTakeScreenshot();
}
