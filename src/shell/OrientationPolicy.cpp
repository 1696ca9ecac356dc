/*
 * Decides by value alone, without touching a window: a code becomes a mask of allowed
 * orientations, and the mask is tested bit by bit to choose one. The caller applies the result.
 */
#include "shell/OrientationPolicy.h"

#include "platform/Screen.h"

namespace orientation_policy {

int supportedMask(int code) {
    switch (code) {
    case 0:
        return platform::MaskAll;
    case 1:
        return platform::MaskPortrait;
    case 2:
        return platform::MaskLandscapeRight;
    case 3:
        return platform::MaskLandscapeLeft;
    default:
        return platform::MaskAllButUpsideDown;
    }
}

std::optional<DeviceOrientation> preferred(int code) {
    switch (code) {
    // Code 0 allows everything, yet a forced turn still needs one target, so it shares portrait
    // with code 1.
    case 0:
    case 1:
        return DeviceOrientation::Portrait;
    case 2:
        return DeviceOrientation::LandscapeRight;
    case 3:
        return DeviceOrientation::LandscapeLeft;
    default:
        return std::nullopt;
    }
}

int maskBit(DeviceOrientation orientation) {
    return ui::orientationMaskBit(orientation);
}

DeviceOrientation afterPolicyChange(int mask, DeviceOrientation current,
                                    std::optional<DeviceOrientation> held,
                                    std::optional<DeviceOrientation> preferredOrientation) {
    // Code 2 allows only landscape right: with both device and interface in portrait, this test
    // and the next fail and the preferred landscape right wins.
    if (held && (mask & maskBit(*held))) return *held;
    if (mask & maskBit(current)) return current;
    if (preferredOrientation && (mask & maskBit(*preferredOrientation)))
        return *preferredOrientation;
    for (DeviceOrientation candidate :
         {DeviceOrientation::Portrait, DeviceOrientation::LandscapeRight,
          DeviceOrientation::LandscapeLeft, DeviceOrientation::PortraitUpsideDown})
        if (mask & maskBit(candidate)) return candidate;
    // Reached only when the mask holds none of the four orientations; the interface then stays
    // put.
    return current;
}

std::optional<DeviceOrientation> afterDeviceTurn(int mask, DeviceOrientation device) {
    if (mask & maskBit(device)) return device;
    return std::nullopt;
}

} // namespace orientation_policy
