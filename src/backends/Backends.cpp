/*
 * Builds the objects behind the app's platform interfaces and publishes them through the shared
 * platform::Platform::current(). The constructor settles on the given profile or a default one,
 * creates simulated or Linux objects into the unique_ptr members, then copies their plain pointers
 * into the shared struct, which owns nothing. takeEvents() is called afterwards to let device
 * events reach the screen and, with a profile, the simulated network and location. The destructor
 * empties the shared struct before the objects go, so what it points to is valid only while this
 * object lives.
 */
#include "backends/Backends.h"

#include "backends/linux/FileContactStore.h"
#include "backends/linux/FileKeychain.h"
#include "backends/linux/FolderAlbum.h"
#include "backends/linux/LinuxCamera.h"
#include "backends/linux/LinuxLocation.h"
#include "backends/linux/LinuxMotion.h"
#include "backends/linux/LinuxReachability.h"
#include "backends/linux/LinuxUrlOpener.h"
#include "backends/linux/SecretServiceKeychain.h"
#include "backends/simulator/DeviceScreen.h"
#include "backends/simulator/SimulatedAds.h"
#include "backends/simulator/SimulatedAudioSession.h"
#include "backends/simulator/SimulatedBiometrics.h"
#include "backends/simulator/SimulatedCamera.h"
#include "backends/simulator/SimulatedCellularData.h"
#include "backends/simulator/SimulatedClients.h"
#include "backends/simulator/SimulatedControls.h"
#include "backends/simulator/SimulatedDevice.h"
#include "backends/simulator/SimulatedFaceKit.h"
#include "backends/simulator/SimulatedLocation.h"
#include "backends/simulator/SimulatedMotion.h"
#include "backends/simulator/SimulatedReachability.h"
#include "backends/simulator/SimulatedSocial.h"
#include "backends/simulator/SimulatedStore.h"
#include "backends/simulator/SimulatedTextRecognition.h"
#include "backends/simulator/SimulatedUrlOpener.h"
#include "base/Bundle.h"
#include "base/EventChannel.h"
#include "base/Folders.h"
#include "platform/AudioSession.h"
#include "platform/Camera.h"
#include "platform/Contacts.h"
#include "platform/Location.h"
#include "platform/Motion.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSysInfo>

namespace {

/// Roots the user installed on a simulated device join the system's for every request the
/// app makes itself; certificates are still checked as always.
void trustInstalledCertificates(const QStringList& files) {
    // With no files the default configuration is left untouched.
    if (files.isEmpty()) return;
    // Starting from a copy of the current default keeps the system's roots, since the installed
    // ones are added to it rather than put in its place.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    for (const QString& file : files)
        configuration.addCaCertificates(QSslCertificate::fromPath(file));
    // The new default applies to connections set up from here on, so this must run before the app
    // makes its first request.
    QSslConfiguration::setDefaultConfiguration(configuration);
}

} // namespace

// The parameter has been moved from by the time the body runs, so everything below reads m_profile
// instead.
Backends::Backends(std::optional<DeviceProfile> profile, QObject* parent)
    : QObject(parent), m_profile(std::move(profile)) {
    // A default profile fills in for a missing one, so settings read through `device` need no
    // test. The reference points either into m_profile or at this local, so it must not be kept
    // beyond the constructor.
    const DeviceProfile defaults;
    const DeviceProfile& device = m_profile ? *m_profile : defaults;

    // Linux has no phone screen: without a profile the window is the default phone.
    m_screen = std::make_unique<DeviceScreen>(device.screen, device.scale, device.brightness);

    const QString vendorFile = Folders::current().device() + QStringLiteral("/vendor-identifier");
    if (m_profile) {
        // The plain pointer is taken before the move because m_reachability knows only the
        // interface, while takeEvents() needs setNetwork() of the simulated class.
        auto reachability = std::make_unique<SimulatedReachability>(m_profile->network);
        m_simulatedReachability = reachability.get();
        m_reachability = std::move(reachability);
        // This local hides the outer `device`, so within the branch the profile is read through
        // m_profile.
        auto device =
            std::make_unique<SimulatedDevice>(m_profile->machine, m_profile->systemVersion,
                                              m_profile->name, m_profile->carrier, vendorFile);
        device->setAdvertisingIdentifier(m_profile->advertisingIdentifier);
        m_device = std::move(device);
        trustInstalledCertificates(m_profile->certificates);
    } else {
        m_reachability = std::make_unique<LinuxReachability>();
        // A Linux machine still gets a SimulatedDevice, filled with its real processor
        // architecture and host name, the default system version and no carrier.
        m_device = std::make_unique<SimulatedDevice>(
            QSysInfo::currentCpuArchitecture(), defaults.systemVersion, QHostInfo::localHostName(),
            std::nullopt, vendorFile);
    }

    if (m_profile) {
        // As with reachability, the typed pointer is kept so that location events can move the
        // simulated position later.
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
    // Without a profile the defaults of Options stand: the status is not determined, a request is
    // granted and saves are not refused.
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

    // This only creates m_camera; its pointer is published with the others below.
    installCamera();

    const QString keychainFile = Folders::current().device() + QStringLiteral("/keychain.json");
    // With a profile the test stops at its first half, so a simulated device does not use the
    // user's own secret service and keeps its keychain in the device folder. The same file serves
    // on Linux when no secret service is available.
    if (!m_profile && SecretServiceKeychain::isAvailable())
        m_keychain = std::make_unique<SecretServiceKeychain>(Bundle::main().bundleIdentifier());
    else
        m_keychain = std::make_unique<FileKeychain>(keychainFile);

    m_audio = std::make_unique<SimulatedAudioSession>();
    m_push = std::make_unique<SimulatedPushClient>();
    m_controls = std::make_unique<SimulatedControls>();
    m_pushTags = std::make_unique<SimulatedPushTags>();
    m_crash = std::make_unique<SimulatedCrashReporter>();
    // These are two separate objects of one class, told apart by the name they are given.
    m_analytics = std::make_unique<SimulatedAnalytics>(QStringLiteral("analytics"));
    m_statistics = std::make_unique<SimulatedAnalytics>(QStringLiteral("statistics"));
    m_ads = std::make_unique<SimulatedAdNetwork>(device.adFill);
    // Linux has no store of its own: without a profile it is one that allows no payments.
    m_store = std::make_unique<SimulatedStore>(device.store, Folders::current().device() +
                                                                 QStringLiteral("/store"));
    // The vendors' apps send the user back by opening an address in this app, as the phone
    // would: through the app's own event socket.
    const simulated_social::ReturnPath back = [](const QString& address) {
        // Nothing is captured, so the clients can keep this callback without holding a reference
        // to a local. The socket and the application object are looked up when it runs, and the
        // result of the send is ignored.
        EventChannel::send(Folders::current().eventSocket(), QStringLiteral("open-url"), address,
                           QCoreApplication::instance(), [](bool, const QString&) {});
    };
    const QJsonObject& vendors = device.vendors;
    // This lambda and the next capture locals by reference, so they are for use inside the
    // constructor only; the clients are given their results, not the lambdas.
    const auto installed = [&device](const char* scheme) {
        return device.apps.contains(QLatin1String(scheme), Qt::CaseInsensitive);
    };
    // A vendor the profile does not mention yields an empty object, because toObject() gives one
    // for an undefined value.
    const auto outcomes = [&vendors](const char* vendor) {
        return vendors.value(QLatin1String(vendor)).toObject();
    };
    m_wechat = std::make_unique<SimulatedWeChat>(installed("weixin"), outcomes("wechat"), back);
    m_weibo = std::make_unique<SimulatedWeibo>(installed("sinaweibo"), outcomes("weibo"), back);
    m_qq = std::make_unique<SimulatedQQ>(installed("mqq"), outcomes("qq"), back);
    m_apple = std::make_unique<SimulatedAppleSignIn>(outcomes("apple"));
    m_oneKey = std::make_unique<SimulatedOneKeyLogin>(outcomes("oneKey"));
    m_cellular = std::make_unique<SimulatedCellularData>(device.cellularData, device.wifiName);
    // Linux has neither: without a profile, and with a profile that names none, there are no
    // biometrics and no step counter.
    m_biometrics = std::make_unique<SimulatedBiometrics>(device.biometrics);
    m_pedometer = std::make_unique<SimulatedPedometer>(device.steps);

    // The members keep ownership and the shared struct gets plain pointers. They are copied once,
    // so code that replaces a member later must set its pointer here again.
    platform::Platform& p = platform::Platform::current();
    p.screen = m_screen.get();
    p.reachability = m_reachability.get();
    p.cellular = m_cellular.get();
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
    p.apple = m_apple.get();
    p.oneKey = m_oneKey.get();
    p.store = m_store.get();
    p.biometrics = m_biometrics.get();
    p.pedometer = m_pedometer.get();
    p.camera = m_camera.get();
    // This publishes its two pointers itself. It is given `device` because the default profile
    // exists only as a local of the constructor.
    installRecognitionKits(device);
}

// A profile's camera sees the profile's pictures; without a camera in the profile (or
// without a profile) the machine's own serves, when it has one.
void Backends::installCamera() {
    // The pictures decide: a profile with an empty picture list takes the machine's camera, and
    // its cameraGranted is then not looked at.
    if (m_profile && !m_profile->cameraPictures.isEmpty())
        m_camera =
            std::make_unique<SimulatedCamera>(m_profile->cameraPictures, m_profile->cameraGranted);
    else
        m_camera = std::make_unique<LinuxCamera>();
}

// Face and text recognition are closed kits on a phone: simulated on either kind of device,
// and without a script they pass nothing.
void Backends::installRecognitionKits(const DeviceProfile& device) {
    m_faceKit =
        std::make_unique<SimulatedFaceKit>(device.face.detection, device.face.liveness,
                                           device.face.framesPerStatus, device.face.landmarks);
    // The picture falls back to the profile's general camera entry: with recognition.picture empty
    // the kit gets device.camera, otherwise the recognition picture wins.
    m_textRecognition = std::make_unique<SimulatedTextRecognition>(
        device.recognition.picture.isEmpty() ? device.camera : device.recognition.picture,
        device.recognition.answers);
    platform::Platform::current().faceKit = m_faceKit.get();
    platform::Platform::current().textRecognition = m_textRecognition.get();
}

// The body runs before the members are destroyed, so the shared struct is already empty while they
// are torn down. Pointers copied out of it earlier must not be used after this.
Backends::~Backends() {
    platform::Platform::current() = platform::Platform();
}

// Call this once for a channel: a second call would connect the slots again and handle each event
// twice.
void Backends::takeEvents(EventChannel* channel) {
    connect(channel, &EventChannel::rotate, this, [this](const QString& orientation) {
        using platform::DeviceOrientation;
        // Whatever is neither of the two landscape names counts as portrait, including an unknown
        // or misspelt one.
        m_screen->turn(
            orientation == QLatin1String("landscape-left")    ? DeviceOrientation::LandscapeLeft
            : orientation == QLatin1String("landscape-right") ? DeviceOrientation::LandscapeRight
                                                              : DeviceOrientation::Portrait);
    });
    // The pointer is null without a profile, and network events of the channel are then not
    // connected to anything here.
    if (m_simulatedReachability)
        connect(channel, &EventChannel::network, m_simulatedReachability,
                &SimulatedReachability::setNetwork);
    // The same rule holds for the position. Qt drops these connections by itself when either end
    // is destroyed.
    if (m_simulatedLocation)
        connect(channel, &EventChannel::location, m_simulatedLocation, &SimulatedLocation::moveTo);
}
