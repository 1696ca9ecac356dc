#pragma once

#include "ui/PhoneWindow.h"

#include <optional>

/// Which interface orientations the app allows, and where the interface turns when that or
/// the device changes. Orientation codes are the pages' and settings': 0 all, 1 portrait,
/// 2 landscape right, 3 landscape left.
namespace orientation_policy {

using DeviceOrientation = ui::InterfaceOrientation;

/// The mask for a code: 0 → 30, 1 → 2, 2 → 8, 3 → 16, anything else 26.
int supportedMask(int code);
/// The orientation a code prefers when the interface must turn; none for unknown codes.
std::optional<DeviceOrientation> preferred(int code);
int maskBit(DeviceOrientation orientation);

/// After the allowed set changed, as a phone turns: to the orientation the device is `held` in
/// when that is allowed, else the current one when still allowed, else the preferred one when
/// allowed, else the first allowed of portrait, landscape right, landscape left, upside down.
/// `held` is the interface orientation that is upright for the device; none when unknown.
DeviceOrientation afterPolicyChange(int mask, DeviceOrientation current,
                                    std::optional<DeviceOrientation> held,
                                    std::optional<DeviceOrientation> preferred);
/// After the device turned: its orientation when allowed; otherwise the interface stays.
std::optional<DeviceOrientation> afterDeviceTurn(int mask, DeviceOrientation device);

} // namespace orientation_policy
