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
    using O = DeviceOrientation;
    struct Case {
        int mask;
        O current;
        std::optional<O> held;
        std::optional<O> preferred;
        O after;
    };
    const Case cases[] = {
        // Landscape right only: a portrait interface turns although the device is upright.
        {8, O::Portrait, O::Portrait, O::LandscapeRight, O::LandscapeRight},
        // Widened again, the interface follows the device back upright...
        {30, O::LandscapeRight, O::Portrait, O::Portrait, O::Portrait},
        {26, O::LandscapeRight, O::Portrait, std::nullopt, O::Portrait},
        // ...or stays where it is while the device is held that way, or unknown.
        {30, O::LandscapeRight, O::LandscapeRight, O::Portrait, O::LandscapeRight},
        {26, O::LandscapeLeft, std::nullopt, std::nullopt, O::LandscapeLeft},
        // A device upside down where that is not allowed leaves the interface alone.
        {26, O::LandscapeLeft, O::PortraitUpsideDown, std::nullopt, O::LandscapeLeft},
        // Without a preference the first allowed orientation serves.
        {16, O::Portrait, O::Portrait, std::nullopt, O::LandscapeLeft},
    };
    for (const Case& c : cases)
        EXPECT_EQ(afterPolicyChange(c.mask, c.current, c.held, c.preferred), c.after)
            << c.mask << " " << int(c.current);
    // A device turn goes only where allowed.
    EXPECT_EQ(afterDeviceTurn(8, O::Portrait), std::nullopt);
    EXPECT_EQ(afterDeviceTurn(8, O::LandscapeRight), O::LandscapeRight);
    EXPECT_EQ(afterDeviceTurn(26, O::Portrait), O::Portrait);
    EXPECT_EQ(afterDeviceTurn(26, O::PortraitUpsideDown), std::nullopt);
}
