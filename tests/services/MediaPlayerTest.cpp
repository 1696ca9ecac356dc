/*
 * Plays a local clip in a PlayerVC on a fake device, to see what the player does when the network
 * is cellular. PlayerHost presents the player in a phone window; the tests then change the
 * network, read the alert that comes up and press its buttons by name. One test starts on cellular
 * and agrees to go on, the other switches to it during playback and leaves. The screen size, and
 * the network a test starts on, have to be set before present().
 */
#include "FakePlatform.h"
#include "MediaFixture.h"
#include "services/media/PlayerVC.h"
#include "services/media/VideoPlayerView.h"
#include "support/Wait.h"
#include "ui/Alerts.h"
#include "ui/PhoneWindow.h"

#include <QAbstractButton>
#include <QLabel>
#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

/// A phone window with an empty page, on a device whose network the test sets.
class PlayerHost : public testing::Test {
protected:
    // Members are built from top to bottom and destroyed in reverse. The device is therefore there
    // before MediaFixture saves the current platform, and the window goes before the album and the
    // device.
    FakePlatform device;
    MediaFixture media;
    std::unique_ptr<ui::PhoneWindow> window;
    // Turns null when the player is deleted, which is how a test sees that leaving has really
    // removed it.
    QPointer<PlayerVC> player;

    void SetUp() override { device.screen.points = {375, 812}; } // 1125 × 2436: notched

    void setNetwork(platform::NetworkStatus status) {
        // The signal carries no value, so the new status has to be in place before listeners are
        // told to look.
        device.reachability.networkStatus = status;
        Q_EMIT device.reachability.changed();
    }

    void present() {
        window = std::make_unique<ui::PhoneWindow>();
        window->setRootScreen(new ui::Screen);
        window->show();
        player = new PlayerVC;
        player->setVideoUrl(
            QUrl::fromLocalFile(QStringLiteral(APPSHELL_SOURCE_DIR "/tests/services/data/clip.mp4"))
                .toString());
        player->setVideoTitle(QStringLiteral("演示视频"));
        window->rootScreen()->present(player, false);
    }

    // No alert and an alert without a label named "message" both give an empty string.
    QString alertMessage() {
        QWidget* alert = ui::shownAlert();
        auto* label = alert ? alert->findChild<QLabel*>(QStringLiteral("message")) : nullptr;
        return label ? label->text() : QString();
    }

    bool press(const QString& title) {
        QWidget* alert = ui::shownAlert();
        if (!alert) return false;
        for (auto* button : alert->findChildren<QAbstractButton*>()) {
            if (button->accessibleName() == title) {
                // Returns right after the click, since the click may take down the alert whose
                // buttons this loop is walking through.
                button->click();
                return true;
            }
        }
        return false;
    }
};

} // namespace

TEST_F(PlayerHost, OnCellularItWaitsAtTheStartUntilTheUserAgrees) {
    device.reachability.networkStatus = platform::NetworkStatus::ViaWWAN;
    present();
    EXPECT_TRUE(ui::isLandscape(window->interfaceOrientation()));
    EXPECT_EQ(window->size(), QSize(812, 375));
    ASSERT_TRUE(waitUntil([&] { return ui::shownAlert() != nullptr; }));
    EXPECT_EQ(alertMessage(), QStringLiteral("您正在移动流量观看视频，是否继续？"));

    // The pause holds through loading: the video stays at its start.
    VideoPlayerView* view = player->playerView();
    ASSERT_NE(view->player(), nullptr);
    // Position 0 would prove nothing while the clip is still loading. Once it is loaded, the
    // further 400 ms give a playback that ignored the pause time to betray itself.
    ASSERT_TRUE(waitUntil([&] {
        return view->player()->status() == platform::MediaStatus::Loaded ||
               view->player()->status() == platform::MediaStatus::Buffered;
    }));
    waitUntil([] { return false; }, 400);
    EXPECT_NE(view->player()->playbackState(), platform::PlaybackState::Playing);
    EXPECT_EQ(view->player()->position(), 0);
    // Frames may arrive even while paused, so playing is proved by five more than this count and
    // not by the first frame.
    const int framesWhilePaused = view->framesReceived();

    ASSERT_TRUE(press(QStringLiteral("继续观看")));
    ASSERT_TRUE(waitUntil([&] { return view->framesReceived() >= framesWhilePaused + 5; }));
    EXPECT_GT(view->player()->position(), 0);
    EXPECT_FALSE(view->currentFrame().isNull());
    EXPECT_TRUE(player->playInWWAN());

    // Agreed once: back to Wi-Fi and onto cellular again asks nothing.
    setNetwork(platform::NetworkStatus::ViaWiFi);
    setNetwork(platform::NetworkStatus::ViaWWAN);
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(ui::alertsWaiting(), 0);
    EXPECT_TRUE(view->isPlaying());

    // On a notched screen the picture keeps 44 points clear on either side.
    EXPECT_EQ(player->playerFatherView()->geometry(), QRect(44, 0, 812 - 88, 375));
}

TEST_F(PlayerHost, SwitchingToCellularAsksOnceAndLeavingStopsTheSound) {
    device.screen.points = {375, 667}; // 750 × 1334 at scale 2: no notch
    device.screen.pointScale = 2;
    present();
    VideoPlayerView* view = player->playerView();
    // Three frames show that the video is running before the network changes; otherwise the check
    // that it has stopped would pass without meaning.
    ASSERT_TRUE(waitUntil([&] { return view->framesReceived() >= 3; }));
    EXPECT_EQ(ui::alertsWaiting(), 0);
    EXPECT_EQ(player->playerFatherView()->geometry(), QRect(0, 0, 667, 375));

    setNetwork(platform::NetworkStatus::ViaWWAN);
    setNetwork(platform::NetworkStatus::ViaWWAN); // no change: no second question
    ASSERT_TRUE(waitUntil([&] { return ui::shownAlert() != nullptr; }));
    EXPECT_EQ(ui::alertsWaiting(), 1);
    EXPECT_FALSE(view->isPlaying());

    ASSERT_TRUE(press(QStringLiteral("退出观看")));
    // The view was obtained from the player, so it is not used after this wait.
    ASSERT_TRUE(waitUntil([&] { return player.isNull(); }));
    EXPECT_EQ(window->rootScreen()->presentedScreen(), nullptr);
    EXPECT_EQ(window->interfaceOrientation(), ui::InterfaceOrientation::Portrait);
}
