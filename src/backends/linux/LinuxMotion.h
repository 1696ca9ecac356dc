#pragma once

#include "platform/Motion.h"

#include <QPointer>

class QSensor;

/// The machine's own motion sensors, through Qt's sensor plugins, in the phone's units and
/// directions. A sensor that no plugin serves is not there; Qt's dummy plugin, which invents
/// its readings, does not count. Samples come on the main thread.
class LinuxMotion : public platform::MotionSensors {
    Q_OBJECT
public:
    explicit LinuxMotion(QObject* parent = nullptr);
    ~LinuxMotion() override;

    bool isAvailable(platform::MotionSensor sensor) const override;
    void start(platform::MotionSensor sensor, double intervalSeconds) override;
    void stop(platform::MotionSensor sensor) override;

    /// Qt's readings in the phone's terms: degrees per second become radians per second; metres
    /// per second squared become units of gravity, and Qt's reaction to gravity (+9.8 up when
    /// lying face up) becomes the gravity a phone reports (z = -1).
    static double radiansPerSecond(double degreesPerSecond);
    static double gravities(double metresPerSecondSquared);

private:
    /// The sensor, made and connected to its plugin on first use; null when there is none.
    QSensor* sensor(platform::MotionSensor which);
    void reading(platform::MotionSensor which);

    QSensor* m_gyro = nullptr;
    QSensor* m_accelerometer = nullptr;
    bool m_gyroTried = false;
    bool m_accelerometerTried = false;
};
