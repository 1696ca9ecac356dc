#pragma once

#include "backends/simulator/DeviceProfile.h"
#include "platform/Motion.h"

#include <QThread>
#include <optional>

class MotionTicker;

/// The motion sensors the profile gives the device. Each reads its one sample at every
/// interval, on a worker thread, as a phone's sensors do, and breaks off after the number of
/// samples the profile says, if any. A sensor the profile leaves out is not there.
class SimulatedMotion : public platform::MotionSensors {
    Q_OBJECT
public:
    SimulatedMotion(std::optional<DeviceProfile::MotionSensor> gyro,
                    std::optional<DeviceProfile::MotionSensor> accelerometer,
                    QObject* parent = nullptr);
    ~SimulatedMotion() override;

    bool isAvailable(platform::MotionSensor sensor) const override;
    void start(platform::MotionSensor sensor, double intervalSeconds) override;
    void stop(platform::MotionSensor sensor) override;

    /// Phones deliver at most a hundred samples a second.
    static constexpr double kShortestInterval = 0.01;

private:
    const std::optional<DeviceProfile::MotionSensor>& profileOf(platform::MotionSensor s) const;

    std::optional<DeviceProfile::MotionSensor> m_gyro;
    std::optional<DeviceProfile::MotionSensor> m_accelerometer;
    /// Started with the first sensor; the ticker lives in it.
    QThread m_thread;
    MotionTicker* m_ticker = nullptr;
};
