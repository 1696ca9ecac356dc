/*
 * Keeps the simulated screen's brightness and orientation; brightness is clamped and journaled,
 * and a turn is signalled only when the orientation changes.
 */
#include "backends/simulator/DeviceScreen.h"

#include "base/Journal.h"

#include <cmath>

DeviceScreen::DeviceScreen(QSize points, double scale, double brightness, QObject* parent)
    : platform::Screen(parent), m_points(points), m_scale(scale), m_brightness(brightness) {}

// Rounds rather than truncates: 375 by 812 points at scale 3 give 1125 by 2436.
QSize DeviceScreen::currentModePixels() const {
    return QSize(int(std::lround(m_points.width() * m_scale)),
                 int(std::lround(m_points.height() * m_scale)));
}

void DeviceScreen::setBrightness(double value) {
    m_brightness = qBound(0.0, value, 1.0);
    journal::call(QStringLiteral("setBrightness"), {{QStringLiteral("value"), m_brightness}});
}

void DeviceScreen::turn(platform::DeviceOrientation orientation) {
    if (orientation == m_orientation) return;
    m_orientation = orientation;
    Q_EMIT deviceOrientationChanged(orientation);
}
