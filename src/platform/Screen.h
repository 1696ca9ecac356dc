#pragma once

#include <QObject>
#include <QSize>

namespace platform {

/// The way the device is held, as its motion sensor reports it.
enum class DeviceOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

/// Bits of an allowed-orientation mask, as the root controller answers them.
enum OrientationMask : int {
    MaskPortrait = 1 << 1,
    MaskPortraitUpsideDown = 1 << 2,
    MaskLandscapeRight = 1 << 3,
    MaskLandscapeLeft = 1 << 4,
    MaskAll = MaskPortrait | MaskPortraitUpsideDown | MaskLandscapeRight | MaskLandscapeLeft,
    MaskAllButUpsideDown = MaskPortrait | MaskLandscapeRight | MaskLandscapeLeft,
};

/// The device's screen: its size in points held upright, its scale and brightness, and the
/// way the device is turned.
class Screen : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Width and height in points with the device held upright.
    virtual QSize portraitSize() const = 0;
    virtual double scale() const = 0;
    /// Pixel size of the current mode, upright; empty when the screen does not report one.
    virtual QSize currentModePixels() const = 0;

    virtual double brightness() const = 0;
    virtual void setBrightness(double value) = 0;

    virtual DeviceOrientation deviceOrientation() const = 0;

Q_SIGNALS:
    void deviceOrientationChanged(platform::DeviceOrientation orientation);
};

} // namespace platform
