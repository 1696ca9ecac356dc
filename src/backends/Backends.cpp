#include "backends/Backends.h"

#include "backends/linux/FileContactStore.h"
#include "backends/linux/FileKeychain.h"
#include "backends/linux/FolderAlbum.h"
#include "backends/linux/LinuxLocation.h"
#include "backends/linux/LinuxMotion.h"
#include "backends/linux/LinuxReachability.h"
#include "backends/linux/LinuxUrlOpener.h"
#include "backends/linux/SecretServiceKeychain.h"
#include "backends/simulator/DeviceScreen.h"
#include "backends/simulator/SimulatedAds.h"
#include "backends/simulator/SimulatedAudioSession.h"
#include "backends/simulator/SimulatedClients.h"
#include "backends/simulator/SimulatedControls.h"
#include "backends/simulator/SimulatedDevice.h"
#include "backends/simulator/SimulatedLocation.h"
#include "backends/simulator/SimulatedMotion.h"
#include "backends/simulator/SimulatedReachability.h"
#include "backends/simulator/SimulatedStore.h"
#include "backends/simulator/SimulatedUrlOpener.h"
#include "base/Bundle.h"
#include "base/EventChannel.h"
#include "base/Folders.h"
#include "platform/AudioSession.h"
#include "platform/Contacts.h"
#include "platform/Location.h"
#include "platform/Motion.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"

#include <QHostInfo>
#include <QSysInfo>

Backends::Backends(std::optional<DeviceProfile> profile, QObject* parent)
    : QObject(parent), m_profile(std::move(profile)) {
    const DeviceProfile defaults;
    const DeviceProfile& device = m_profile ? *m_profile : defaults;

    // Linux has no phone screen: without a profile the window is the default phone.
    m_screen = std::make_unique<DeviceScreen>(device.screen, device.scale, device.brightness);

    const QString vendorFile = Folders::current().device() + QStringLiteral("/vendor-identifier");
    if (m_profile) {
        auto reachability = std::make_unique<SimulatedReachability>(m_profile->network);
        m_simulatedReachability = reachability.get();
        m_reachability = std::move(reachability);
        m_device =
            std::make_unique<SimulatedDevice>(m_profile->machine, m_profile->systemVersion,
                                              m_profile->name, m_profile->carrier, vendorFile);
    } else {
        m_reachability = std::make_unique<LinuxReachability>();
        m_device = std::make_unique<SimulatedDevice>(
            QSysInfo::currentCpuArchitecture(), defaults.systemVersion, QHostInfo::localHostName(),
            std::nullopt, vendorFile);
    }

    if (m_profile) {
        auto location = std::make_unique<SimulatedLocation>(*m_profile);
        m_simulatedLocation = location.get();
        m_location = std::move(location);
        m_opener = std::make_unique<SimulatedUrlOpener>(m_profile->apps);
    } else {
        m_location = std::make_unique<LinuxLocation>();
        m_opener = std::make_unique<LinuxUrlOpener>();
    }

    // Linux keeps no contacts: the store is the same file, and access is granted when asked.
    FileContactStore::Options contacts;
    if (m_profile) {
        contacts.status = m_profile->contacts.permission;
        contacts.grantOnRequest = m_profile->contacts.grantOnRequest;
        contacts.saveFails = m_profile->contacts.saveFails;
        m_motion = std::make_unique<SimulatedMotion>(m_profile->gyro, m_profile->accelerometer);
    } else {
        m_motion = std::make_unique<LinuxMotion>();
    }
    m_contacts = std::make_unique<FileContactStore>(
        Folders::current().device() + QStringLiteral("/contacts.json"), contacts);
    // The album is a folder on either kind of device; a profile may refuse it to the app.
    m_album =
        std::make_unique<FolderAlbum>(Folders::current().device() + QStringLiteral("/album"),
                                      device.albumGranted ? platform::AlbumAuthorization::Authorized
                                                          : platform::AlbumAuthorization::Denied);

    const QString keychainFile = Folders::current().device() + QStringLiteral("/keychain.json");
    if (!m_profile && SecretServiceKeychain::isAvailable())
        m_keychain = std::make_unique<SecretServiceKeychain>(Bundle::main().bundleIdentifier());
    else
        m_keychain = std::make_unique<FileKeychain>(keychainFile);

    m_audio = std::make_unique<SimulatedAudioSession>();
    m_push = std::make_unique<SimulatedPushClient>();
    m_controls = std::make_unique<SimulatedControls>();
    m_pushTags = std::make_unique<SimulatedPushTags>();
    m_crash = std::make_unique<SimulatedCrashReporter>();
    m_analytics = std::make_unique<SimulatedAnalytics>(QStringLiteral("analytics"));
    m_statistics = std::make_unique<SimulatedAnalytics>(QStringLiteral("statistics"));
    m_ads = std::make_unique<SimulatedAdNetwork>(device.adFill);
    // Linux has no store of its own: without a profile it is one that allows no payments.
    m_store = std::make_unique<SimulatedStore>(device.store, Folders::current().device() +
                                                                 QStringLiteral("/store"));
    m_wechat = std::make_unique<SimulatedSocialClient>(QStringLiteral("wechat"));
    m_weibo = std::make_unique<SimulatedSocialClient>(QStringLiteral("weibo"));
    m_qq = std::make_unique<SimulatedSocialClient>(QStringLiteral("qq"));

    platform::Platform& p = platform::Platform::current();
    p.screen = m_screen.get();
    p.reachability = m_reachability.get();
    p.keychain = m_keychain.get();
    p.device = m_device.get();
    p.location = m_location.get();
    p.opener = m_opener.get();
    p.audio = m_audio.get();
    p.contacts = m_contacts.get();
    p.motion = m_motion.get();
    p.album = m_album.get();
    p.push = m_push.get();
    p.controls = m_controls.get();
    p.pushTags = m_pushTags.get();
    p.crash = m_crash.get();
    p.analytics = m_analytics.get();
    p.statistics = m_statistics.get();
    p.ads = m_ads.get();
    p.wechat = m_wechat.get();
    p.weibo = m_weibo.get();
    p.qq = m_qq.get();
    p.store = m_store.get();
}

Backends::~Backends() {
    platform::Platform::current() = platform::Platform();
}

void Backends::takeEvents(EventChannel* channel) {
    connect(channel, &EventChannel::rotate, this, [this](const QString& orientation) {
        using platform::DeviceOrientation;
        m_screen->turn(
            orientation == QLatin1String("landscape-left")    ? DeviceOrientation::LandscapeLeft
            : orientation == QLatin1String("landscape-right") ? DeviceOrientation::LandscapeRight
                                                              : DeviceOrientation::Portrait);
    });
    if (m_simulatedReachability)
        connect(channel, &EventChannel::network, m_simulatedReachability,
                &SimulatedReachability::setNetwork);
    if (m_simulatedLocation)
        connect(channel, &EventChannel::location, m_simulatedLocation, &SimulatedLocation::moveTo);
}
