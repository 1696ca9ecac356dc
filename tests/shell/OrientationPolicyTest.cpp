#include "shell/OrientationPolicy.h"

#include <gtest/gtest.h>

using DeviceOrientation = ui::InterfaceOrientation;
using namespace orientation_policy;

TEST(OrientationPolicy, CodesGiveTheirMasksAndPreferences) {
    struct Case {
        int code;
        int mask;
        std::optional<DeviceOrientation> preferred;
    };
    const Case cases[] = {
        {0, 30, DeviceOrientation::Portrait},
        {1, 2, DeviceOrientation::Portrait},
        {2, 8, DeviceOrientation::LandscapeRight},
        {3, 16, DeviceOrientation::LandscapeLeft},
        {7, 26, std::nullopt},
        {-1, 26, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(supportedMask(c.code), c.mask) << c.code;
        EXPECT_EQ(preferred(c.code), c.preferred) << c.code;
    }
}

TEST(OrientationPolicy, InterfaceTurnsOnlyToAllowedOrientations) {
    // Landscape right only: a portrait interface turns, and a device turned back to portrait
    // changes nothing.
    EXPECT_EQ(afterPolicyChange(8, DeviceOrientation::Portrait, DeviceOrientation::LandscapeRight),
              DeviceOrientation::LandscapeRight);
    EXPECT_EQ(afterDeviceTurn(8, DeviceOrientation::Portrait), std::nullopt);
    EXPECT_EQ(afterDeviceTurn(8, DeviceOrientation::LandscapeRight),
              DeviceOrientation::LandscapeRight);
    // All but upside down keeps a landscape interface and follows the device to portrait.
    EXPECT_EQ(afterPolicyChange(26, DeviceOrientation::LandscapeLeft, std::nullopt),
              DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(afterDeviceTurn(26, DeviceOrientation::Portrait), DeviceOrientation::Portrait);
    EXPECT_EQ(afterDeviceTurn(26, DeviceOrientation::PortraitUpsideDown), std::nullopt);
    // Without a preference the first allowed orientation serves.
    EXPECT_EQ(afterPolicyChange(16, DeviceOrientation::Portrait, std::nullopt),
              DeviceOrientation::LandscapeLeft);
}
