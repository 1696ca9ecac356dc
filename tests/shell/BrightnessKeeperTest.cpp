#include "shell/BrightnessKeeper.h"
#include "support/FakeDevice.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

namespace {
// A screen that remembers every brightness it was given.
class RecordingScreen : public FakeScreen {
public:
    double current = 0.2;
    QList<double> set;
    double brightness() const override { return current; }
    void setBrightness(double value) override {
        current = value;
        set << value;
    }
};
} // namespace

TEST(BrightnessKeeper, RampsToTheAppsBrightnessAndGivesTheDevicesBack) {
    RecordingScreen screen;
    platform::Platform::current().screen = &screen;
    BrightnessKeeper keeper;

    // Nothing chosen by a page: the screen is left alone.
    keeper.applicationDidBecomeActive();
    keeper.applicationWillResignActive();
    EXPECT_TRUE(screen.set.isEmpty());

    keeper.appBrightness = 0.8;
    keeper.preserveAppB = true;
    keeper.applicationDidBecomeActive();
    ASSERT_TRUE(testing_support::waitUntil([&] { return screen.set.size() >= 101; }, 5000));
    EXPECT_NEAR(screen.set.first(), 0.206, 1e-9);
    EXPECT_DOUBLE_EQ(screen.set.last(), 0.8);
    EXPECT_EQ(screen.set.size(), 101);

    keeper.applicationWillResignActive();
    EXPECT_DOUBLE_EQ(screen.set.last(), 0.2);

    // A resign in the middle of a ramp stops it and restores what the activation found.
    screen.current = 0.4;
    screen.set.clear();
    keeper.applicationDidBecomeActive();
    keeper.applicationWillResignActive();
    EXPECT_DOUBLE_EQ(screen.set.last(), 0.4);
    platform::Platform::current().screen = nullptr;
}
