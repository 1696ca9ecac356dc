#pragma once

#include "platform/Screen.h"

/// A phone screen of a given size and scale. The window shows it one point to a pixel; its
/// brightness is the device's to keep, and the device turns when a rotate event says so.
class DeviceScreen : public platform::Screen {
    Q_OBJECT
public:
    DeviceScreen(QSize points, double scale, double brightness, QObject* parent = nullptr);

    QSize portraitSize() const override { return m_points; }
    double scale() const override { return m_scale; }
    QSize currentModePixels() const override;
    double brightness() const override { return m_brightness; }
    void setBrightness(double value) override;
    platform::DeviceOrientation deviceOrientation() const override { return m_orientation; }

    /// The user turned the device.
    void turn(platform::DeviceOrientation orientation);

private:
    QSize m_points;
    double m_scale;
    double m_brightness;
    platform::DeviceOrientation m_orientation = platform::DeviceOrientation::Portrait;
};
