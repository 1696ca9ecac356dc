/*
 * Reads the gyroscope and the accelerometer through Qt Sensors and emits their values in converted
 * units. start() gets its object from sensor(), which makes each one once and remembers when that
 * failed. From then on readingChanged leads to reading(), which converts the three axes and emits
 * them. A sensor error stops the sensor and is passed on as a failure.
 */
#include "backends/linux/LinuxMotion.h"

#include <QAccelerometer>
#include <QGyroscope>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

using platform::MotionSensor;

namespace {

constexpr double kStandardGravity = 9.80665;

QByteArray sensorType(MotionSensor which) {
    return which == MotionSensor::Gyroscope ? QByteArray(QGyroscope::sensorType)
                                            : QByteArray(QAccelerometer::sensorType);
}

// The first plugin that measures this sensor; none when only the dummy plugin offers it.
std::optional<QByteArray> measuringBackend(MotionSensor which) {
    for (const QByteArray& identifier : QSensor::sensorsForType(sensorType(which))) {
        if (!identifier.startsWith("dummy.")) return identifier;
    }
    return std::nullopt;
}

} // namespace

LinuxMotion::LinuxMotion(QObject* parent) : platform::MotionSensors(parent) {}

LinuxMotion::~LinuxMotion() = default;

double LinuxMotion::radiansPerSecond(double degreesPerSecond) {
    return degreesPerSecond * std::numbers::pi / 180.0;
}

double LinuxMotion::gravities(double metresPerSecondSquared) {
    // The sign turns on each axis: a reading of 4.903325 becomes -0.5.
    return -metresPerSecondSquared / kStandardGravity;
}

QSensor* LinuxMotion::sensor(MotionSensor which) {
    const bool gyro = which == MotionSensor::Gyroscope;
    bool& tried = gyro ? m_gyroTried : m_accelerometerTried;
    QSensor*& made = gyro ? m_gyro : m_accelerometer;
    if (tried) return made;
    // Set before anything can fail, so a failed attempt is final: later calls return null without
    // trying the plugins again.
    tried = true;
    const std::optional<QByteArray> backend = measuringBackend(which);
    if (!backend) return nullptr;
    auto* self = this;
    QSensor* candidate = gyro ? static_cast<QSensor*>(new QGyroscope(self))
                              : static_cast<QSensor*>(new QAccelerometer(self));
    // The identifier has to be set before connecting. Without it Qt would choose the backend for
    // this type itself, and that could be the dummy one.
    candidate->setIdentifier(*backend);
    if (!candidate->connectToBackend()) {
        delete candidate;
        return nullptr;
    }
    if (!gyro) {
        // The phone's accelerometer includes gravity.
        static_cast<QAccelerometer*>(candidate)->setAccelerationMode(QAccelerometer::Combined);
    }
    connect(candidate, &QSensor::readingChanged, self, [self, which] { self->reading(which); });
    connect(candidate, &QSensor::sensorError, self, [self, which, candidate](int code) {
        candidate->stop();
        Q_EMIT self->failed(which, QStringLiteral("sensor error %1").arg(code));
    });
    made = candidate;
    return made;
}

bool LinuxMotion::isAvailable(MotionSensor which) const {
    return measuringBackend(which).has_value();
}

void LinuxMotion::start(MotionSensor which, double intervalSeconds) {
    QSensor* s = sensor(which);
    if (!s) return;
    // The interval becomes a whole rate in hertz: 0.02 s gives 50, while 5 s gives 0.2, which
    // rounds to 0 and is raised to 1. A zero, negative or non-finite interval leaves the rate as
    // it was.
    if (intervalSeconds > 0 && std::isfinite(intervalSeconds))
        s->setDataRate(std::max(1, int(std::lround(1.0 / intervalSeconds))));
    if (!s->isActive()) s->start();
}

void LinuxMotion::stop(MotionSensor which) {
    if (QSensor* s = sensor(which)) s->stop();
}

void LinuxMotion::reading(MotionSensor which) {
    if (which == MotionSensor::Gyroscope) {
        // The cast holds because sensor() stores only a QGyroscope in m_gyro, and likewise only a
        // QAccelerometer in m_accelerometer.
        const QGyroscopeReading* r = static_cast<QGyroscope*>(m_gyro)->reading();
        Q_EMIT sampled(which, radiansPerSecond(r->x()), radiansPerSecond(r->y()),
                       radiansPerSecond(r->z()));
    } else {
        const QAccelerometerReading* r = static_cast<QAccelerometer*>(m_accelerometer)->reading();
        Q_EMIT sampled(which, gravities(r->x()), gravities(r->y()), gravities(r->z()));
    }
}
