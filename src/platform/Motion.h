#pragma once

#include <QObject>
#include <QString>

namespace platform {

/// One of the device's motion sensors.
enum class MotionSensor {
    /// The rotation rate, in radians per second about each axis.
    Gyroscope,
    /// The acceleration, in units of standard gravity; a phone lying face up reads z = -1.
    Accelerometer,
};

/// The device's gyroscope and accelerometer. The two run independently. Samples and errors may
/// be signalled on a worker thread: receivers connect with a context object of their own thread.
class MotionSensors : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isAvailable(MotionSensor sensor) const = 0;
    /// Starts the sensor, or gives a running one the new interval. Nothing happens for a sensor
    /// the device does not have.
    virtual void start(MotionSensor sensor, double intervalSeconds) = 0;
    /// Stops the sensor; a stopped sensor signals nothing more, but samples already signalled
    /// on another thread may still be on their way.
    virtual void stop(MotionSensor sensor) = 0;

Q_SIGNALS:
    void sampled(platform::MotionSensor sensor, double x, double y, double z);
    /// The sensor broke off; it is stopped already.
    void failed(platform::MotionSensor sensor, const QString& error);
};

} // namespace platform
