#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace launch {

class LaunchScreen;
class LaunchSequence;

/// Plain decisions of the splash advertisement.
namespace splash {

/// The `datas` of a feed reply with code "200", nulls dropped; nothing for any other reply,
/// a "200" without a dictionary included. `otherCode` tells a reply with another code from
/// a malformed one.
std::optional<QVariantMap> feedDatas(const QVariant& reply, bool* otherCode = nullptr);
/// A member as text; "" when missing or null.
QString member(const QVariantMap& data, const QString& key);
/// Display seconds from `ad_delay_time` (milliseconds): at least the launch image's
/// `startPageTime` unless the advertisement replaces the launch image ("1").
double displaySeconds(const QVariantMap& data, const QString& advType, int startPageTime);

/// What to do about the video of the feed for the next launch.
enum class VideoFetch { Nothing, Resume, Restart };
/// Resumes only a download of the very same address; a finished one needs nothing.
VideoFetch videoFetch(const QString& address, const std::optional<QString>& startedAddress,
                      bool finished, bool fileExists);

/// The device description of the server-chosen request, as one line of JSON text with
/// single quotes escaped.
QString dataTOjsonString(const QVariantMap& data);

} // namespace splash

/// The splash advertisement: the feed of each launch, the advertisement the previous feed
/// described (own picture, own video, the bundle's animated image, or a server-chosen one),
/// and the downloads for the next launch.
class SplashAdvertisement : public QObject {
    Q_OBJECT
public:
    SplashAdvertisement(LaunchScreen& screen, LaunchSequence& sequence);
    ~SplashAdvertisement() override;

    /// Guide pages are up: the feed only prepares the next launch.
    bool showIntroductionView = false;

    /// Requests the feed and handles the reply.
    void getAD();
    /// Shows what the previous launch's feed described.
    void showADView();
    void showAdvImage(const QVariantMap& data);
    void showLocalAdvGif();
    void showVideoAdv(const QVariantMap& data);
    void loadAdvImage(const QString& address);
    void loadVideoADV(const QString& address);
    void goToAdv();
    void goToVideoAD();
    void stopAdvVideoPlay();
    void postADAPI();
    void showThirdADViewWithDic(const QVariantMap& data);
    void apiADViewCallbackWithArray(const QStringList& addresses);
    void apiZvtCallback();

    /// Caches/advimage/adv.png, and the video file.
    static QString pictureFile();
    static QString videoFile();
    static constexpr const char* kVideoName = "tnwkwebappVideo.mp4";

private:
    void feedArrived(const QVariant& reply);
    void feedFailed();
    void fetchForNextLaunch(const QVariantMap& data);
    void postServerRequest(const QString& idfa, const QString& userAgent);
    QVariantMap getADData(const QString& idfa, const QString& userAgent) const;
    void postLanding();

    LaunchScreen& m_screen;
    LaunchSequence& m_sequence;
    QString m_advUrl;
    QString m_redpacketId;
    QStringList m_cliCallArray;
    QStringList m_lookCallArray;
    QSet<QString> m_picturesLoading;
};

} // namespace launch
