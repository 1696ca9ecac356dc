/*
 * Sends the profile's fixed readings at a steady rate from a worker thread. The sensor object
 * checks and journals each call, then posts it to a ticker that lives on that thread and holds one
 * timer per sensor. The ticker emits the sensor object's signals from the worker thread, so
 * directly connected slots run there too. Thread and ticker are made together at the first
 * accepted start and end in the destructor.
 */
#include "backends/simulator/SimulatedMotion.h"

#include "base/Journal.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

using platform::MotionSensor;

/// The sensors' timers, on the worker thread. Only that thread touches its members.
class MotionTicker : public QObject {
public:
    MotionTicker(SimulatedMotion* sensors, std::optional<DeviceProfile::MotionSensor> gyro,
                 std::optional<DeviceProfile::MotionSensor> accelerometer)
        : m_sensors(sensors)
        , m_gyro{MotionSensor::Gyroscope, gyro, new QTimer(this)}
        , m_accelerometer{MotionSensor::Accelerometer, accelerometer, new QTimer(this)} {
        // The connections keep pointers to the two channels, which stay valid because the channels
        // are members of the ticker.
        for (Channel* channel : {&m_gyro, &m_accelerometer})
            connect(channel->timer, &QTimer::timeout, this, [this, channel] { tick(*channel); });
    }

    // Starting a sensor that already runs changes its interval but keeps its sample count, so it
    // does not put off a scripted failure. After a halt or a failure the count begins at zero.
    void run(MotionSensor sensor, int intervalMs) {
        Channel& channel = channelOf(sensor);
        if (!channel.timer->isActive()) channel.count = 0;
        channel.timer->start(intervalMs);
    }
    void halt(MotionSensor sensor) { channelOf(sensor).timer->stop(); }

private:
    struct Channel {
        MotionSensor sensor{};
        std::optional<DeviceProfile::MotionSensor> profile;
        QTimer* timer = nullptr;
        int count = 0;
    };

    Channel& channelOf(MotionSensor sensor) {
        return sensor == MotionSensor::Gyroscope ? m_gyro : m_accelerometer;
    }

    // With failsAfter at 3, three ticks send samples and the fourth stops the timer and reports
    // the failure; at 0 the first tick fails.
    void tick(Channel& channel) {
        // The profile is present here because SimulatedMotion::start() turns away a sensor without
        // one before its timer can run.
        const DeviceProfile::MotionSensor& reads = *channel.profile;
        if (reads.failsAfter && channel.count >= *reads.failsAfter) {
            channel.timer->stop();
            Q_EMIT m_sensors->failed(channel.sensor,
                                     channel.sensor == MotionSensor::Gyroscope
                                         ? QStringLiteral("the gyroscope failed")
                                         : QStringLiteral("the accelerometer failed"));
            return;
        }
        ++channel.count;
        Q_EMIT m_sensors->sampled(channel.sensor, reads.x, reads.y, reads.z);
    }

    SimulatedMotion* m_sensors;
    Channel m_gyro;
    Channel m_accelerometer;
};

namespace {
QString sensorName(MotionSensor sensor) {
    return sensor == MotionSensor::Gyroscope ? QStringLiteral("gyro")
                                             : QStringLiteral("accelerometer");
}
} // namespace

SimulatedMotion::SimulatedMotion(std::optional<DeviceProfile::MotionSensor> gyro,
                                 std::optional<DeviceProfile::MotionSensor> accelerometer,
                                 QObject* parent)
    : platform::MotionSensors(parent), m_gyro(gyro), m_accelerometer(accelerometer) {
    m_thread.setObjectName(QStringLiteral("motion"));
}

SimulatedMotion::~SimulatedMotion() {
    // The ticker is made just before the thread is started, so a thread that never ran leaves
    // nothing to delete.
    if (!m_thread.isRunning()) return;
    // The ticker signals through this object: it must be gone before this object is.
    QMetaObject::invokeMethod(m_ticker, [ticker = m_ticker] { delete ticker; });
    m_thread.quit();
    // The thread is a member, and a QThread must not be destroyed while it still runs.
    m_thread.wait();
}

const std::optional<DeviceProfile::MotionSensor>&
SimulatedMotion::profileOf(MotionSensor sensor) const {
    return sensor == MotionSensor::Gyroscope ? m_gyro : m_accelerometer;
}

bool SimulatedMotion::isAvailable(MotionSensor sensor) const {
    return profileOf(sensor).has_value();
}

void SimulatedMotion::start(MotionSensor sensor, double intervalSeconds) {
    if (!isAvailable(sensor)) return;
    // NaN and infinite intervals take the shortest one, as do those below it, so the conversion to
    // whole milliseconds gets a finite number.
    const double interval = std::isfinite(intervalSeconds)
                                ? std::max(intervalSeconds, kShortestInterval)
                                : kShortestInterval;
    journal::call(QStringLiteral("motion.start"), {{QStringLiteral("sensor"), sensorName(sensor)},
                                                   {QStringLiteral("interval"), interval}});
    // Nothing locks m_ticker, so start() and stop() have to be called from one thread.
    if (!m_ticker) {
        // The ticker has no parent, since an object with one cannot be moved to another thread.
        // Its timers are its children and move with it.
        m_ticker = new MotionTicker(this, m_gyro, m_accelerometer);
        m_ticker->moveToThread(&m_thread);
        m_thread.start();
    }
    // Rounded, not cut: an interval of 0.0166 becomes 17 ms.
    const int intervalMs = int(std::lround(interval * 1000));
    // Timers can be started and stopped only on their own thread, so the call is queued there;
    // calls from one thread keep their order.
    QMetaObject::invokeMethod(
        m_ticker, [ticker = m_ticker, sensor, intervalMs] { ticker->run(sensor, intervalMs); });
}

// Before the first accepted start this does nothing and writes no journal line. Afterwards it
// returns without waiting for the worker, so a sample may still arrive after it.
void SimulatedMotion::stop(MotionSensor sensor) {
    if (!m_ticker) return;
    journal::call(QStringLiteral("motion.stop"), {{QStringLiteral("sensor"), sensorName(sensor)}});
    QMetaObject::invokeMethod(m_ticker, [ticker = m_ticker, sensor] { ticker->halt(sensor); });
}
