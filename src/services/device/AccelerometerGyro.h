#pragma once

#include "platform/Motion.h"

#include <QObject>
#include <QPointer>
#include <functional>

/// The device's rotation rate and acceleration for pages. Each sensor streams to the block of
/// its latest start until it is stopped, whoever asked; blocks are kept, replaced and called on
/// the main thread only, in sample order. A sensor the device lacks, or one that fails, only
/// writes to the log.
class AccelerometerGyro : public QObject {
    Q_OBJECT
public:
    /// x, y, z: radians per second for the rotation rate, units of gravity for acceleration.
    using Block = std::function<void(float x, float y, float z)>;

    /// The shared instance, made on first use.
    static AccelerometerGyro& sharedGravity();

    /// Seconds between samples, taken by the next start. 0 until set.
    void setTimeInterval(float seconds) { m_timeInterval = seconds; }
    float timeInterval() const { return m_timeInterval; }

    /// Starts the sensor, or gives a running one the interval and `block`; a sample still on
    /// its way goes to the new block.
    void startGyroUpdatesBlock(Block block);
    void startAccelerometerUpdatesBlock(Block block);
    /// Ends the stream; samples on their way are dropped.
    void stopGyro();
    void stopAccelerometer();

    /// {"x":"%f","y":"%f","z":"%f"} of a sample, whatever the locale, as pages read it.
    static QString sampleText(float x, float y, float z);

private:
    struct Stream {
        Block block;
        bool running = false;
    };

    AccelerometerGyro();
    /// The device's sensors, listened to from the first start on.
    platform::MotionSensors* sensors();
    void start(platform::MotionSensor sensor, Block block);
    void stop(platform::MotionSensor sensor);
    Stream& streamOf(platform::MotionSensor sensor);
    void sampled(platform::MotionSensor sensor, double x, double y, double z);
    void failed(platform::MotionSensor sensor, const QString& error);
    void gyroUpdate(float x, float y, float z);
    void accelerometerUpdate(float x, float y, float z);

    float m_timeInterval = 0;
    Stream m_gyro;
    Stream m_accelerometer;
    QPointer<platform::MotionSensors> m_attached;
    QList<QMetaObject::Connection> m_connections;
};
