#pragma once

#include "ui/PhoneWindow.h"
#include "ui/Screen.h"

#include <QPointer>
#include <optional>

class VideoPlayerView;

/// The full-screen video player: one address, landscape only, playing at once. On a cellular
/// connection it pauses and asks before it spends mobile data, once per screen.
class PlayerVC : public ui::Screen {
    Q_OBJECT
public:
    explicit PlayerVC(QWidget* parent = nullptr);
    ~PlayerVC() override;

    void setVideoUrl(const QString& address) { m_videoUrl = address; }
    void setVideoTitle(const QString& title);
    QString videoUrl() const { return m_videoUrl; }
    QString videoTitle() const { return m_videoTitle; }

    /// The container of the picture: the whole height, and 44 points clear of either side on
    /// a notched screen. Made on first use, as are the two below.
    QWidget* playerFatherView();
    VideoPlayerView* playerView();

    /// Reads the network once and asks when it is cellular.
    void internetStatus();
    /// The network changed: asks when it has just become cellular.
    void reachabilityChanged();
    /// The answer to the mobile-data question: 0 leaves, anything else plays on.
    void alertViewClickedButtonAtIndex(int index);

    bool playInWWAN() const { return m_playInWWAN; }
    /// 0 not reachable, 1 Wi-Fi, 2 cellular.
    qint64 networkStatus() const { return m_networkStatus; }

    int supportedOrientations() const override;
    bool prefersHomeIndicatorAutoHidden() const { return true; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void askAboutMobileData();
    void layOutFatherView();

    QString m_videoUrl;
    QString m_videoTitle;
    QWidget* m_playerFatherView = nullptr;
    VideoPlayerView* m_playerView = nullptr;
    bool m_playInWWAN = false;
    qint64 m_networkStatus = 0;
    // The way the window was turned before this screen came, to turn it back on leaving.
    std::optional<ui::InterfaceOrientation> m_orientationBefore;
};
