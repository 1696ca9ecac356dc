/*
 * Picks and shows the splash advertisement and prepares the next one. getAD requests the feed;
 * feedArrived either asks a server for an advertisement (type "2") or shows the one stored by an
 * earlier launch (type "1") and then fetches this feed's media. Display goes through the screen
 * for layers and then the sequence for timing. The user defaults tie launches together: "advdata"
 * is the last feed, "localImgStr" names the address whose picture is on disk, and "videoADVUrl"
 * with "AdvVideoDownloadFinish" tracks the video. Without an advertisement, control goes to a
 * closing or fading step of the sequence.
 */
#include "shell/launch/SplashAdvertisement.h"

#include "base/Bundle.h"
#include "base/DataRequest.h"
#include "base/Folders.h"
#include "base/Journal.h"
#include "base/Notifications.h"
#include "base/Services.h"
#include "base/Settings.h"
#include "base/UserDefaults.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "services/device/DeviceInfo.h"
#include "services/device/NetWorkState.h"
#include "services/media/ConfinedImageLoader.h"
#include "shell/launch/GetUserAgentObject.h"
#include "shell/launch/LCDownloadManager.h"
#include "shell/launch/LaunchLayers.h"
#include "shell/launch/LaunchScreen.h"
#include "shell/launch/LaunchSequence.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QThreadPool>
#include <cmath>

namespace launch {

namespace splash {

// Accepts a reply only when code reads 200 and datas is a map, and drops null values: datas of
// {"a": null, "b": 1} gives {"b": 1}. otherCode is set when a non-empty map carries a code other
// than 200, so the caller can tell that case from a reply without usable data.
std::optional<QVariantMap> feedDatas(const QVariant& reply, bool* otherCode) {
    const QVariantMap map = reply.toMap();
    const QString code = member(map, QStringLiteral("code"));
    if (otherCode) *otherCode = !map.isEmpty() && code != QLatin1String("200");
    const QVariant datas = map.value(QStringLiteral("datas"));
    if (code != QLatin1String("200") || datas.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    QVariantMap kept;
    const QVariantMap all = datas.toMap();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (!it->isNull()) kept.insert(it.key(), *it);
    return kept;
}

// Turns true into "1" and false, null or a missing key into an empty string, so callers can
// compare text and test isEmpty without looking at the stored type.
QString member(const QVariantMap& data, const QString& key) {
    const QVariant value = data.value(key);
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("1") : QString();
    return value.toString();
}

// The feed gives milliseconds. Type "1" takes them as they are, 3000 giving 3; other types use
// startPageTime as a floor, so 3000 with a setting of 5 gives 5 and 8000 gives 8. The result can
// be a fraction, and the callers cut it to whole seconds.
double displaySeconds(const QVariantMap& data, const QString& advType, int startPageTime) {
    const double f = setting::number(data.value(QStringLiteral("ad_delay_time"))) / 1000.0;
    if (advType == QLatin1String("1")) return f;
    return std::max(f, double(startPageTime));
}

// For the address already started, an unfinished download is resumed, and a finished one needs
// nothing unless its file has gone. A new address, or none stored, restarts.
VideoFetch videoFetch(const QString& address, const std::optional<QString>& startedAddress,
                      bool finished, bool fileExists) {
    if (startedAddress && *startedAddress == address) {
        if (!finished) return VideoFetch::Resume;
        return fileExists ? VideoFetch::Nothing : VideoFetch::Restart;
    }
    return VideoFetch::Restart;
}

QString dataTOjsonString(const QVariantMap& data) {
    QString text = QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(data)).toJson(QJsonDocument::Indented));
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return text;
}

} // namespace splash

namespace {

UserDefaults& defaults() {
    return UserDefaults::standard();
}

QVariantMap cachedFeed() {
    return defaults().object(QStringLiteral("advdata")).toMap();
}

bool isVideo(const QVariantMap& data) {
    return setting::isOn(data.value(QStringLiteral("is_video")));
}

// The setting as written: 0 stays 0 here, without the five seconds that addStartView puts in its
// place.
int settingStartPageTime() {
    return int(settings::integer(QStringLiteral("startPageTime")));
}

void note(const QString& what, const QJsonValue& value, QJsonObject more = {}) {
    more.insert(what, value);
    journal::call(QStringLiteral("launchScreen"), more);
}

// The identifier for advertising; none when the device gives none or gives the blank one.
std::optional<QString> getIDFA() {
    platform::Device* device = platform::Platform::current().device;
    if (!device) return std::nullopt;
    std::optional<QString> id = device->advertisingIdentifier();
    if (!id || id->isEmpty() || *id == QLatin1String("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}

QString getNetWorkNum() {
    const QString state = NetWorkState::getNetWorkState();
    if (state == QLatin1String("Wifi")) return QStringLiteral("1");
    if (state == QLatin1String("2G")) return QStringLiteral("2");
    if (state == QLatin1String("3G")) return QStringLiteral("3");
    if (state == QLatin1String("4G")) return QStringLiteral("4");
    return QStringLiteral("0");
}

} // namespace

SplashAdvertisement::SplashAdvertisement(LaunchScreen& screen, LaunchSequence& sequence)
    : m_screen(screen), m_sequence(sequence) {}

SplashAdvertisement::~SplashAdvertisement() = default;

// One place for one picture: a new download replaces the old file, so "localImgStr" must be
// compared before the file is used for an address.
QString SplashAdvertisement::pictureFile() {
    return Folders::current().caches() + QStringLiteral("/advimage/adv.png");
}

QString SplashAdvertisement::videoFile() {
    return LCDownloadManager::targetPath(QString::fromLatin1(kVideoName));
}

void SplashAdvertisement::getAD() {
    DataRequest().PostForUrl(
        settings::text(QStringLiteral("api_adve")), {}, this,
        [this](const QVariant& reply) { feedArrived(reply); },
        [this](const RequestError&) { feedFailed(); });
}

void SplashAdvertisement::feedArrived(const QVariant& reply) {
    bool otherCode = false;
    const std::optional<QVariantMap> data = splash::feedDatas(reply, &otherCode);
    if (!data) {
        // A "200" without its description counts as a failed request.
        if (!otherCode) return feedFailed();
        if (settings::isOn(QStringLiteral("isGifADV"))) return showLocalAdvGif();
        defaults().remove(QStringLiteral("advdata"));
        return m_sequence.endWithoutAdvertisement();
    }
    const QString type = splash::member(*data, QStringLiteral("ad_type"));
    note(QStringLiteral("feed"), type);
    if (type == QLatin1String("2")) {
        if (!showIntroductionView) postADAPI();
    } else if (type == QLatin1String("1")) {
        // The previous launch's advertisement shows; this one's media is fetched for the next.
        if (!showIntroductionView) showADView();
        // Must come after showADView: a new video address resets "videoADVUrl" and the finished
        // flag, which showVideoAdv has just read for the stored video.
        fetchForNextLaunch(*data);
    } else {
        m_sequence.endWithoutAdvertisement();
    }
    // Stored last, since showADView reads the earlier feed from the same key. Any usable reply is
    // kept, whatever its type.
    defaults().setObject(QStringLiteral("advdata"), *data);
}

// The bundled animation stands in only when no feed is stored; otherwise the launch closes without
// an advertisement.
void SplashAdvertisement::feedFailed() {
    if (settings::isOn(QStringLiteral("isGifADV")) && cachedFeed().isEmpty())
        return showLocalAdvGif();
    m_sequence.endWithoutAdvertisement();
}

void SplashAdvertisement::fetchForNextLaunch(const QVariantMap& data) {
    const QString address = splash::member(data, QStringLiteral("ad_pic"));
    if (address.isEmpty()) return;
    if (!isVideo(data)) {
        if (!QFileInfo::exists(pictureFile()) ||
            address != defaults().string(QStringLiteral("localImgStr")).value_or(QString()))
            loadAdvImage(address);
        return;
    }
    switch (splash::videoFetch(address, defaults().string(QStringLiteral("videoADVUrl")),
                               defaults().boolean(QStringLiteral("AdvVideoDownloadFinish")),
                               QFileInfo::exists(videoFile()))) {
    case splash::VideoFetch::Nothing:
        return;
    case splash::VideoFetch::Restart:
        // Only the bytes still gathering go: the finished file may be playing right now, and
        // the new one replaces it in one step when it is whole.
        QFile::remove(LCDownloadManager::partialPath(QString::fromLatin1(kVideoName)));
        [[fallthrough]];
    case splash::VideoFetch::Resume:
        loadVideoADV(address);
    }
}

// Works from the stored feed, not the one that has just arrived. A stored feed of a type other
// than "1" is passed over, and the bundled animation or the plain minimum time follows.
void SplashAdvertisement::showADView() {
    const QVariantMap cached = cachedFeed();
    if (!cached.isEmpty() &&
        splash::member(cached, QStringLiteral("ad_type")) == QLatin1String("1")) {
        // Set before anything is shown, because a tap reads it and does nothing while it is empty.
        m_advUrl = splash::member(cached, QStringLiteral("ad_url"));
        if (isVideo(cached)) return showVideoAdv(cached);
        return showAdvImage(cached);
    }
    if (settings::isOn(QStringLiteral("isGifADV"))) return showLocalAdvGif();
    m_sequence.closeAfterMinimumTime();
}

void SplashAdvertisement::showAdvImage(const QVariantMap& data) {
    const QString address = splash::member(data, QStringLiteral("ad_pic"));
    const bool same =
        address == defaults().string(QStringLiteral("localImgStr")).value_or(QString());
    // Decoded only when the file belongs to this address; a null image then means that it is
    // missing or unreadable.
    const QImage picture = same ? QImage(pictureFile()) : QImage();
    if (same && !picture.isNull()) {
        const QString advType = settings::text(QStringLiteral("adveType"));
        if (advType == QLatin1String("1")) m_sequence.removeLaunchImage();
        const double f = splash::displaySeconds(data, advType, settingStartPageTime());
        if (f == 0) return m_sequence.fadeLaunchImage();
        // The layer comes before showAdvertisement, whose skip button needs a layer to sit on.
        m_screen.showAdvertisementLayer([this] { goToAdv(); })->setImage(picture);
        note(QStringLiteral("show"), QStringLiteral("picture"),
             {{QStringLiteral("seconds"), int(f)}});
        return m_sequence.showAdvertisement(Advertisement::Picture, int(f));
    }
    if (same) {
        loadAdvImage(address);
        return m_sequence.fadeLaunchImage();
    }
    if (settings::isOn(QStringLiteral("isGifADV")))
        showLocalAdvGif();
    else
        m_sequence.fadeLaunchImage();
    loadAdvImage(address);
}

void SplashAdvertisement::showLocalAdvGif() {
    QFile file(Bundle::main().resourcePath(settings::text(QStringLiteral("LauchStartGif"))));
    const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const int c = settingStartPageTime();
    if (settings::text(QStringLiteral("adveType")) == QLatin1String("1"))
        m_sequence.removeLaunchImage();
    if (c == 0) return m_sequence.fadeLaunchImage();
    m_screen.showAdvertisementLayer([this] { goToAdv(); })->setMovie(data);
    note(QStringLiteral("show"), QStringLiteral("animatedImage"), {{QStringLiteral("seconds"), c}});
    m_sequence.showAdvertisement(Advertisement::AnimatedImage, c);
}

void SplashAdvertisement::showVideoAdv(const QVariantMap& data) {
    const QString address = splash::member(data, QStringLiteral("ad_pic"));
    // All three must hold: the address is the one last started, its download is finished, and the
    // file is still there. Any gap leads to the animation or a fade.
    const bool ready = defaults().string(QStringLiteral("videoADVUrl")) == address &&
                       defaults().boolean(QStringLiteral("AdvVideoDownloadFinish")) &&
                       QFileInfo::exists(videoFile());
    if (!ready) {
        if (settings::isOn(QStringLiteral("isGifADV"))) return showLocalAdvGif();
        return m_sequence.fadeLaunchImage();
    }
    const QString advType = settings::text(QStringLiteral("adveType"));
    VideoLayer* video = m_screen.videoLayer();
    video->onTap = [this] { goToVideoAD(); };
    video->onSkip = [this] { stopAdvVideoPlay(); };
    // The video layer belongs to the screen, which destroys this object before its child widgets,
    // so the callbacks must check that it is still there.
    QPointer<SplashAdvertisement> self(this);
    video->play(
        videoFile(),
        [self, advType] {
            if (!self) return;
            // Revealed before the launch image goes; in the other order hideLaunchImage could find
            // the screen empty and hide it.
            self->m_screen.revealVideo();
            if (advType == QLatin1String("1")) self->m_screen.hideLaunchImage();
        },
        [self] {
            if (!self) return;
            self->m_screen.hideLaunchImage();
            self->stopAdvVideoPlay();
        });
    const int seconds = int(splash::displaySeconds(data, advType, settingStartPageTime()));
    note(QStringLiteral("show"), QStringLiteral("video"), {{QStringLiteral("seconds"), seconds}});
    // The countdown starts now, not when the first callback reveals the video.
    m_sequence.showVideoAdvertisement(seconds);
}

// A repeated call does no harm: the screen ignores a stop without a video, and videoStopped
// changes only a recorded video. The sequence's countdown runs on and brings the close step at its
// end.
void SplashAdvertisement::stopAdvVideoPlay() {
    m_screen.stopVideo();
    m_sequence.videoStopped();
}

// The picture is written whole under its address; the address is kept only once it is there.
void SplashAdvertisement::loadAdvImage(const QString& address) {
    // showAdvImage and fetchForNextLaunch can ask for the same address in one pass; the set lets
    // only the first start a load. An entry goes when its load fails or its file has been dealt
    // with, so a later call may try again.
    if (m_picturesLoading.contains(address)) return;
    m_picturesLoading.insert(address);
    QPointer<SplashAdvertisement> self(this);
    media::loadConfinedImage(address, this, [self, address](std::optional<QByteArray> bytes) {
        if (!self) return;
        if (!bytes) {
            self->m_picturesLoading.remove(address);
            return;
        }
        const QString path = pictureFile();
        // Decoding and encoding run on a pool thread, with everything needed carried by value;
        // members and defaults are touched only back on the application's thread.
        QThreadPool::globalInstance()->start([self, address, path, bytes = std::move(*bytes)] {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QSaveFile file(path);
            // Whatever format arrived is encoded anew as PNG. Each step runs only if the one
            // before succeeded, and QSaveFile replaces the old file only at commit, so a failure
            // leaves the earlier picture in place.
            const bool saved = QImage::fromData(bytes).save(&buffer, "PNG") &&
                               file.open(QIODevice::WriteOnly) && file.write(png) == png.size() &&
                               file.commit();
            // Queued to qApp instead of this object, so the address of a saved picture is recorded
            // even when this object has gone. After a failure the stored address stays as it was.
            QMetaObject::invokeMethod(
                qApp,
                [self, address, saved] {
                    if (saved) defaults().setObject(QStringLiteral("localImgStr"), address);
                    if (self) self->m_picturesLoading.remove(address);
                },
                Qt::QueuedConnection);
        });
    });
}

void SplashAdvertisement::loadVideoADV(const QString& address) {
    // Cleared before the address changes, so the new address is never paired with the finished
    // flag of the old video. If the download breaks off, the flag stays false and videoFetch
    // answers Resume for the same address.
    defaults().setObject(QStringLiteral("AdvVideoDownloadFinish"), false);
    defaults().setObject(QStringLiteral("videoADVUrl"), address);
    LCDownloadManager::downloadFileWithURLString(
        address, QString::fromLatin1(kVideoName), this, {},
        [address] {
            // A later feed may have named another video meanwhile.
            if (defaults().string(QStringLiteral("videoADVUrl")) == address)
                defaults().setObject(QStringLiteral("AdvVideoDownloadFinish"), true);
        },
        [](const QString&) {});
}

void SplashAdvertisement::postLanding() {
    Q_EMIT NotificationCenter::instance().qrCodeResult12({{QStringLiteral("urlString"), m_advUrl}});
    note(QStringLiteral("opened"), m_advUrl);
}

// Without a landing address a tap is ignored and the advertisement stays. Otherwise the addresses
// in m_cliCallArray, which only a server advertisement fills, are called, the landing address is
// posted and tapAction1 ends the display.
void SplashAdvertisement::goToAdv() {
    if (m_advUrl.isEmpty()) return;
    if (!m_cliCallArray.isEmpty()) apiADViewCallbackWithArray(m_cliCallArray);
    postLanding();
    m_sequence.tapAction1();
}

void SplashAdvertisement::goToVideoAD() {
    if (m_advUrl.isEmpty()) return;
    stopAdvVideoPlay();
    postLanding();
}

void SplashAdvertisement::postADAPI() {
    const std::optional<QString> idfa = getIDFA();
    if (!idfa) return m_sequence.endWithoutAdvertisement();
    auto* probe = new GetUserAgentObject(this);
    // The lambda's capture copies the string, because idfa itself ends with this method.
    const QString& id = *idfa;
    probe->getUserAgentString(this, [this, probe, id](const QString& agent) {
        probe->deleteLater();
        postServerRequest(id, agent);
    });
}

// Packs the device facts as a JSON string into the data field of the request. A missing address, a
// failed request and a reply without usable data all go to endWithoutAdvertisement, so each of
// them still leads to a close step.
void SplashAdvertisement::postServerRequest(const QString& idfa, const QString& userAgent) {
    const auto address =
        services::address(QStringLiteral("counting"), QStringLiteral("/public/adv/index/appcount"));
    if (!address) return m_sequence.endWithoutAdvertisement();
    const QVariantMap fields{
        {QStringLiteral("inid"), settings::text(QStringLiteral("inid"))},
        {QStringLiteral("mark"), settings::text(QStringLiteral("hb_mark"))},
        {QStringLiteral("type"), QStringLiteral("3")},
        {QStringLiteral("advtype"), QStringLiteral("1")},
        {QStringLiteral("data"), splash::dataTOjsonString(getADData(idfa, userAgent))}};
    DataRequest().PostForUrl(
        address->toString(), fields, this,
        [this](const QVariant& reply) {
            const std::optional<QVariantMap> data = splash::feedDatas(reply);
            if (!data) return m_sequence.endWithoutAdvertisement();
            showThirdADViewWithDic(*data);
        },
        [this](const RequestError&) { m_sequence.endWithoutAdvertisement(); });
}

// Screen sizes are sent as text with six decimals, 375 becoming "375.000000".
QVariantMap SplashAdvertisement::getADData(const QString& idfa, const QString& userAgent) const {
    const QVariantMap info = Bundle::main().infoDictionary();
    const DeviceInfo& facts = DeviceInfo::shareManager();
    const QSizeF screen = platform::Platform::current().screen
                              ? QSizeF(platform::Platform::current().screen->portraitSize())
                              : QSizeF();
    auto text = [&info](const char* key) { return info.value(QLatin1String(key)).toString(); };
    return {{QStringLiteral("appname"), text("CFBundleDisplayName")},
            {QStringLiteral("pkgname"), text("CFBundleIdentifier")},
            {QStringLiteral("appversion"), text("CFBundleShortVersionString")},
            {QStringLiteral("os"), QStringLiteral("2")},
            {QStringLiteral("osv"), facts.getCurrentSystem()},
            {QStringLiteral("carrier"), facts.getOperatorNum()},
            {QStringLiteral("conn"), getNetWorkNum()},
            {QStringLiteral("ip"), facts.getDeviceIPAddresses()},
            {QStringLiteral("make"), QStringLiteral("apple")},
            {QStringLiteral("model"), facts.getDeviceName().value_or(QString())},
            {QStringLiteral("idfa"), idfa},
            // Always with a point, whatever the locale says.
            {QStringLiteral("sw"), QString::number(screen.width(), 'f', 6)},
            {QStringLiteral("sh"), QString::number(screen.height(), 'f', 6)},
            {QStringLiteral("adt"), QStringLiteral("2")},
            {QStringLiteral("ua"), userAgent}};
}

void SplashAdvertisement::showThirdADViewWithDic(const QVariantMap& data) {
    const QString advType = settings::text(QStringLiteral("adveType"));
    // The raw delay is tested first, because displaySeconds would lift 0 to startPageTime for
    // types other than "1" and hide that the server gave no time.
    const double raw = setting::number(data.value(QStringLiteral("ad_delay_time"))) / 1000.0;
    if (raw == 0) return m_sequence.fadeLaunchImage();
    const double f = splash::displaySeconds(data, advType, settingStartPageTime());
    m_advUrl = splash::member(data, QStringLiteral("ad_url"));
    m_redpacketId = splash::member(data, QStringLiteral("redpacket_id"));
    m_cliCallArray = data.value(QStringLiteral("cli_call")).toStringList();
    m_lookCallArray = data.value(QStringLiteral("look_call")).toStringList();
    // The layer goes up empty, and the count starts below without waiting for the picture. A skip
    // or the end of the count may delete the layer before the bytes arrive, hence the guarded
    // pointer.
    PictureLayer* layer = m_screen.showAdvertisementLayer([this] { goToAdv(); });
    QPointer<PictureLayer> guard(layer);
    QPointer<SplashAdvertisement> self(this);
    media::loadConfinedImage(splash::member(data, QStringLiteral("ad_pic")), this,
                             [self, guard, advType](std::optional<QByteArray> bytes) {
                                 if (!self) return;
                                 if (bytes && guard) guard->setImage(QImage::fromData(*bytes));
                                 self->apiADViewCallbackWithArray(self->m_lookCallArray);
                                 self->apiZvtCallback();
                                 // For type "1" the launch image stays until the load has
                                 // answered. Hiding it on the screen leaves the sequence's
                                 // m_imageView as it was, so the close step still runs the image's
                                 // exit.
                                 if (advType == QLatin1String("1"))
                                     self->m_screen.hideLaunchImage();
                             });
    note(QStringLiteral("show"), QStringLiteral("serverPicture"),
         {{QStringLiteral("seconds"), int(f)}});
    m_sequence.showAdvertisement(Advertisement::ServerPicture, int(f));
}

// One probe serves the whole list: the agent is asked for once, then each address gets its own
// request under it. Replies and failures are dropped, so the display does not depend on them.
void SplashAdvertisement::apiADViewCallbackWithArray(const QStringList& addresses) {
    if (addresses.isEmpty()) return;
    auto* probe = new GetUserAgentObject(this);
    probe->getUserAgentString(this, [this, probe, addresses](const QString& agent) {
        probe->deleteLater();
        for (const QString& address : addresses) {
            DataRequest request;
            request.userAgent = agent;
            request.PostForUrl(
                address, {}, this, [](const QVariant&) {}, [](const RequestError&) {});
        }
    });
}

// Sends the redpacket_id of the current server advertisement. Nothing waits for the answer, and
// without an address nothing is sent.
void SplashAdvertisement::apiZvtCallback() {
    const auto address =
        services::address(QStringLiteral("counting"), QStringLiteral("/public/adv/index/appcount"));
    if (!address) return;
    DataRequest().PostForUrl(
        address->toString(),
        {{QStringLiteral("inid"), settings::text(QStringLiteral("inid"))},
         {QStringLiteral("mark"), settings::text(QStringLiteral("hb_mark"))},
         {QStringLiteral("type"), QStringLiteral("1")},
         {QStringLiteral("redpacket_id"), m_redpacketId}},
        this, [](const QVariant&) {}, [](const RequestError&) {});
}

} // namespace launch
