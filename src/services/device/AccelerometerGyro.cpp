/*
 * Streams gyroscope and accelerometer samples from the platform's sensors to one block per sensor.
 * A start or stop first looks up the current sensors and connects to their signals, then updates
 * that sensor's stream and drives the device. Samples and failures come back through the
 * connections, and the stream's running flag decides whether they still count. The streams are
 * touched on the main thread, so they need no lock.
 */
#include "services/device/AccelerometerGyro.h"

#include "base/Strings.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QLoggingCategory>

using platform::MotionSensor;

namespace {
Q_LOGGING_CATEGORY(motionLog, "appshell.services.motion")
} // namespace

AccelerometerGyro::AccelerometerGyro() {
    // Samples come to this object's thread, which must be the main one.
    if (QCoreApplication* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

AccelerometerGyro& AccelerometerGyro::sharedGravity() {
    static auto* shared = new AccelerometerGyro;
    return *shared;
}

// The three-argument arg fills the placeholders in one pass, and the values end up as JSON
// strings, not numbers.
QString AccelerometerGyro::sampleText(float x, float y, float z) {
    return QStringLiteral("{\"x\":\"%1\",\"y\":\"%2\",\"z\":\"%3\"}")
        .arg(strings::formatFixed(x), strings::formatFixed(y), strings::formatFixed(z));
}

platform::MotionSensors* AccelerometerGyro::sensors() {
    platform::MotionSensors* current = platform::Platform::current().motion;
    // The platform's sensors can be exchanged while the app runs. The old connections are dropped
    // before the new ones are made; otherwise samples of both devices would reach the same stream.
    // m_attached turns null by itself when the sensors are destroyed.
    if (current != m_attached) {
        for (const QMetaObject::Connection& c : std::as_const(m_connections))
            disconnect(c);
        m_connections.clear();
        m_attached = current;
        if (current) {
            // The sensors may signal on a worker thread: these connections queue to this one.
            m_connections << connect(current, &platform::MotionSensors::sampled, this,
                                     &AccelerometerGyro::sampled)
                          << connect(current, &platform::MotionSensors::failed, this,
                                     &AccelerometerGyro::failed);
        }
    }
    return current;
}

// Anything other than the gyroscope maps to the accelerometer's stream.
AccelerometerGyro::Stream& AccelerometerGyro::streamOf(MotionSensor sensor) {
    return sensor == MotionSensor::Gyroscope ? m_gyro : m_accelerometer;
}

void AccelerometerGyro::start(MotionSensor sensor, Block block) {
    platform::MotionSensors* device = sensors();
    // Returning here leaves the stream untouched: an earlier block stays in place and the new one
    // is discarded.
    if (!device || !device->isAvailable(sensor)) {
        qCWarning(motionLog, "%s",
                  sensor == MotionSensor::Gyroscope ? "设备没有陀螺仪" : "设备没有加速器");
        return;
    }
    Stream& stream = streamOf(sensor);
    stream.block = std::move(block);
    // Set before the device starts, because a sample signalled from within start would otherwise
    // fail the running check in sampled.
    stream.running = true;
    device->start(sensor, m_timeInterval);
}

void AccelerometerGyro::stop(MotionSensor sensor) {
    Stream& stream = streamOf(sensor);
    // Cleared even when there are no sensors, and before the device is told, so samples already
    // queued are dropped when they arrive. The block itself stays stored until the next start.
    stream.running = false;
    if (platform::MotionSensors* device = sensors()) device->stop(sensor);
}

void AccelerometerGyro::startGyroUpdatesBlock(Block block) {
    start(MotionSensor::Gyroscope, std::move(block));
}

void AccelerometerGyro::startAccelerometerUpdatesBlock(Block block) {
    start(MotionSensor::Accelerometer, std::move(block));
}

void AccelerometerGyro::stopGyro() {
    stop(MotionSensor::Gyroscope);
}

void AccelerometerGyro::stopAccelerometer() {
    stop(MotionSensor::Accelerometer);
}

void AccelerometerGyro::sampled(MotionSensor sensor, double x, double y, double z) {
    if (!streamOf(sensor).running) return;
    if (sensor == MotionSensor::Gyroscope)
        gyroUpdate(float(x), float(y), float(z));
    else
        accelerometerUpdate(float(x), float(y), float(z));
}

void AccelerometerGyro::failed(MotionSensor sensor, const QString& error) {
    Stream& stream = streamOf(sensor);
    // A failure that arrives after a stop is neither logged nor acted on.
    if (!stream.running) return;
    // Samples still queued behind the failure are dropped too; a new start is needed to stream
    // again.
    stream.running = false;
    if (sensor == MotionSensor::Gyroscope)
        qCWarning(motionLog, "gryerror:%s", qPrintable(error));
    else
        qCWarning(motionLog, "%s", qPrintable(error));
}

void AccelerometerGyro::gyroUpdate(float x, float y, float z) {
    // A copy: the block may restart the stream, which replaces it.
    const Block block = m_gyro.block;
    if (block) block(x, y, z);
}

void AccelerometerGyro::accelerometerUpdate(float x, float y, float z) {
    // Copied for the same reason as in gyroUpdate: a start from inside the block would destroy the
    // function being run.
    const Block block = m_accelerometer.block;
    if (block) block(x, y, z);
}
