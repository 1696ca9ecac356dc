#include "base/Bundle.h"
#include "base/Journal.h"
#include "base/Plist.h"
#include "base/Settings.h"
#include "base/SettingsCipher.h"
#include "shell/RootNavigationContoller.h"
#include "support/FakeDevice.h"
#include "support/Wait.h"
#include "ui/PhoneWindow.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::waitUntil;
using ui::InterfaceOrientation;

namespace {

// A window with the root controller on a bundle holding these settings.
class RootControllerTest : public ::testing::Test {
protected:
    void start(const QVariantMap& settings) {
        QFile file(bundle.filePath(QStringLiteral("Setting.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(settings_cipher::encrypt(plist::toXml(settings)));
        file.close();
        Bundle::setMain(bundle.path());
        GetPlist::resetForTesting();
        window = std::make_unique<ui::PhoneWindow>();
        root = new RootNavigationContoller();
        root->setRoot(new ui::Screen());
        window->setRootScreen(root);
        window->show();
        ASSERT_TRUE(waitUntil([this] { return root->isViewLoaded(); }));
    }
    void TearDown() override {
        window.reset();
        GetPlist::resetForTesting();
    }

    FakeDevice device;
    QTemporaryDir bundle;
    std::unique_ptr<ui::PhoneWindow> window;
    RootNavigationContoller* root = nullptr;
};

} // namespace

TEST_F(RootControllerTest, ChromeFlagsStartFromTheSettings) {
    start({{QStringLiteral("controlHidenNavBar"), QStringLiteral("1")},
           {QStringLiteral("controlHidenTabBar"), QStringLiteral("0")},
           {QStringLiteral("is_swipe"), QStringLiteral("2")},
           {QStringLiteral("splashWaitTime"), QStringLiteral("4")}});
    EXPECT_TRUE(root->showNavBar);
    EXPECT_FALSE(root->showTabBar);
    EXPECT_EQ(root->swipeFun, 2);
    EXPECT_EQ(root->splashWaitTime, 4);
    EXPECT_FALSE(root->networkType);
    EXPECT_FALSE(root->preloadArray);
    EXPECT_EQ(root->supportedOrientations(), 30);
}

TEST_F(RootControllerTest, OrientationCodesTurnTheInterface) {
    start({});
    // Landscape right only: the interface turns, and turning the device back changes nothing.
    root->setScreenOrientation(2);
    ASSERT_TRUE(waitUntil([this] { return root->orientation() == 2; }));
    EXPECT_EQ(root->supportedOrientations(), 8);
    EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::LandscapeRight);
    EXPECT_EQ(window->size(), QSize(812, 375));
    device.screen.turn(platform::DeviceOrientation::Portrait);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::LandscapeRight);

    // An unknown code allows all but upside down and prefers nothing.
    root->setScreenOrientation(7);
    ASSERT_TRUE(waitUntil([this] { return root->orientation() == 7; }));
    EXPECT_EQ(root->supportedOrientations(), 26);
    EXPECT_FALSE(root->preferredInterfaceOrientationForPresentation());
    device.screen.turn(platform::DeviceOrientation::Portrait);
    EXPECT_TRUE(waitUntil(
        [this] { return window->interfaceOrientation() == InterfaceOrientation::Portrait; }));
}

TEST_F(RootControllerTest, SetScreenOrientationFromAnotherThreadTakesEffectOnTheMainThread) {
    start({});
    std::thread([this] { root->setScreenOrientation(1); }).join();
    ASSERT_TRUE(waitUntil([this] { return root->orientation() == 1; }));
    EXPECT_EQ(root->supportedOrientations(), 2);
}
