/*
 * Checks the phone window and its status bar against a FakeDevice: sizes and bar height in each
 * orientation, which screen decides whether a turn is followed, what the bar paints and when its
 * timer runs. A turn is made either directly with setInterfaceOrientation() or by
 * device.screen.turn(), which the window follows only as far as the screen on top allows. Each
 * test makes the device before the window or bar, so it is also the last of them to go.
 */
#include "support/FakeDevice.h"
#include "ui/NavigationStack.h"
#include "ui/PhoneWindow.h"
#include "ui/StatusBar.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// With this screen on top, a device turned to landscape must leave the window in portrait.
class PortraitOnly : public ui::Screen {
public:
    int supportedOrientations() const override { return platform::MaskPortrait; }
};

// Dark pixels in a part of the window's picture.
int darkPixels(const QImage& image, QRect area) {
    int count = 0;
    // QRect's bottom() and right() are the last pixels inside, hence <=: a top of 10 and a height
    // of 26 cover rows 10 to 35. The area has to lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) ++count;
        }
    }
    return count;
}

} // namespace

TEST(PhoneWindow, NotchedScreenTurnsAndHidesTheBarInLandscape) {
    FakeDevice device;
    ui::PhoneWindow window;
    auto* root = new ui::NavigationStack;
    window.setRootScreen(root);
    window.show();
    EXPECT_EQ(ui::PhoneWindow::current(), &window);
    EXPECT_EQ(window.size(), QSize(375, 812));
    EXPECT_EQ(window.statusBar()->geometry(), QRect(0, 0, 375, 44));
    EXPECT_EQ(root->geometry(), QRect(0, 0, 375, 812)); // content starts under the bar

    window.setInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(window.size(), QSize(812, 375));
    // Equal limits mean that the window has a fixed size, which each turn has to move along with
    // it.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(root->geometry(), QRect(0, 0, 812, 375));
    EXPECT_EQ(window.statusBar()->barHeight(), 0);
    EXPECT_FALSE(window.statusBar()->isVisible());

    window.setInterfaceOrientation(ui::InterfaceOrientation::PortraitUpsideDown);
    EXPECT_EQ(window.size(), QSize(375, 812));
    EXPECT_EQ(window.statusBar()->barHeight(), 44);
    // The picture is in device pixels: at a ratio of 2 it is 750 by 1624.
    EXPECT_EQ(window.grabScreen().size(), QSize(375, 812) * window.devicePixelRatio());
}

TEST(PhoneWindow, ClassicScreenKeepsATwentyPointBar) {
    FakeDevice device;
    // Set before the window is made; mode is size doubled both ways, 375 to 750 and 667 to 1334.
    device.screen.size = {375, 667};
    device.screen.mode = {750, 1334};
    ui::PhoneWindow window;
    window.show();
    EXPECT_EQ(window.size(), QSize(375, 667));
    EXPECT_EQ(window.statusBar()->barHeight(), 20);
    window.setInterfaceOrientation(ui::InterfaceOrientation::LandscapeRight);
    // Unlike on the notched screen, the bar stays in landscape and only takes the new width.
    EXPECT_EQ(window.statusBar()->geometry(), QRect(0, 0, 667, 20));
    window.statusBar()->setBarHidden(true);
    EXPECT_EQ(window.statusBar()->barHeight(), 0);
    EXPECT_FALSE(window.statusBar()->isVisible());
}

TEST(PhoneWindow, FollowsTheDeviceWhereTheScreenAllows) {
    FakeDevice device;
    ui::PhoneWindow window;
    window.setRootScreen(new ui::Screen);
    window.show();
    device.screen.turn(platform::DeviceOrientation::LandscapeLeft);
    // Device and interface name landscape from opposite sides, so a device turned left gives an
    // interface turned right.
    EXPECT_EQ(window.interfaceOrientation(), ui::InterfaceOrientation::LandscapeRight);
    device.screen.turn(platform::DeviceOrientation::PortraitUpsideDown); // not by default
    // A refused turn keeps the orientation the window had; it does not fall back to portrait.
    EXPECT_EQ(window.interfaceOrientation(), ui::InterfaceOrientation::LandscapeRight);
    device.screen.turn(platform::DeviceOrientation::Portrait);
    EXPECT_EQ(window.interfaceOrientation(), ui::InterfaceOrientation::Portrait);

    window.setRootScreen(new PortraitOnly);
    device.screen.turn(platform::DeviceOrientation::LandscapeRight);
    EXPECT_EQ(window.interfaceOrientation(), ui::InterfaceOrientation::Portrait);
}

// A screen inside a container that is no screen (a tab's page) presents over the whole window:
// what that presentation allows decides the turns, as a presentation from the root does.
TEST(PhoneWindow, APresentationFromInsideAContainerDecidesTheTurns) {
    FakeDevice device;
    ui::PhoneWindow window;
    auto* root = new ui::Screen;
    auto* container = new QWidget(root);
    auto* page = new ui::Screen(container);
    window.setRootScreen(root);
    window.show();
    page->present(new PortraitOnly, false);
    ASSERT_TRUE(page->presentedScreen());
    // The root is a plain ui::Screen, which would follow this turn, so staying in portrait can
    // only come from the presented screen.
    device.screen.turn(platform::DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(window.interfaceOrientation(), ui::InterfaceOrientation::Portrait);
    EXPECT_EQ(window.visibleScreen(), page->presentedScreen());
}

TEST(StatusBar, DrawsItsStyleAndOnlyTheNetworkThereIs) {
    FakeDevice device;
    ui::PhoneWindow window;
    window.setRootScreen(new ui::Screen); // white
    window.show();
    const qreal ratio = window.devicePixelRatio();
    const QRect network = QRect(240, 10, 78, 26);
    const QRect time = QRect(16, 10, 90, 26);
    // The areas are in points and the picture in device pixels, so corner and size both grow: at a
    // ratio of 2, (16, 10, 90, 26) becomes (32, 20, 180, 52).
    auto scaled = [&](QRect r) { return QRect((r.topLeft() * ratio), r.size() * ratio); };

    QImage dark = window.grabScreen();
    EXPECT_GT(darkPixels(dark, scaled(time)), 20);
    EXPECT_GT(darkPixels(dark, scaled(network)), 20); // Wi-Fi

    // The value is changed before the signal, so whoever reads it in answer to the signal finds
    // the new state.
    device.reachability.current = platform::NetworkStatus::NotReachable;
    Q_EMIT device.reachability.changed();
    EXPECT_EQ(darkPixels(window.grabScreen(), scaled(network)), 0);

    window.statusBar()->setStyle(ui::StatusBar::Style::Light); // white on the white page
    EXPECT_EQ(darkPixels(window.grabScreen(), scaled(time)), 0);
}

TEST(StatusBar, WakesOncePerMinuteAtMost) {
    FakeDevice device;
    ui::StatusBar bar;
    bar.show();
    // Finds the timer as a child of the bar; the count is asserted before first() is used.
    const auto timers = bar.findChildren<QTimer*>();
    ASSERT_EQ(timers.size(), 1);
    EXPECT_TRUE(timers.first()->isSingleShot());
    EXPECT_TRUE(timers.first()->isActive());
    // A coarse timer may fire up to 5% late, so the interval asked for is what counts.
    EXPECT_LE(timers.first()->interval(), 60050);
    // A bar nobody sees must not go on waking the app.
    bar.hide();
    EXPECT_FALSE(timers.first()->isActive());
}
