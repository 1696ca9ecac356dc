/*
 * Follows motion samples from a sensor source to the block that a page gives to AccelerometerGyro.
 * The source is a SimulatedMotion built from a JSON profile or a FakeMotion driven by hand, and
 * SensorPlatform puts it in place for the test. The shared AccelerometerGyro then starts a sensor
 * and passes its samples to the current block on the main thread. As that object is shared, the
 * streaming tests set the interval before they start a sensor. The last tests cover unit
 * conversion and the parsing of profiles.
 */
#include "SensorFakes.h"
#include "backends/linux/LinuxMotion.h"
#include "backends/simulator/DeviceProfile.h"
#include "backends/simulator/SimulatedMotion.h"
#include "services/device/AccelerometerGyro.h"
#include "support/Wait.h"

#include <QAccelerometer>
#include <QElapsedTimer>
#include <QLocale>
#include <QThread>
#include <clocale>
#include <gtest/gtest.h>
#include <numbers>

using platform::MotionSensor;
using testing_support::waitUntil;

namespace {

AccelerometerGyro& motion() {
    return AccelerometerGyro::sharedGravity();
}

/// What a page would be sent for each sample, and whether every one came on the main thread.
struct Page {
    QStringList answers;
    bool offMainThread = false;

    // The block keeps a pointer to this Page, so the Page must stay where it is for as long as a
    // sensor may still call the block.
    AccelerometerGyro::Block block() {
        return [this](float x, float y, float z) {
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                offMainThread = true;
            answers << AccelerometerGyro::sampleText(x, y, z);
        };
    }
};

/// Switches numbers to the decimal comma for the test's life, in Qt and, where the machine has
/// the locale, in the C library.
class CommaLocale {
public:
    // A null locale only asks for the current name. The answer is copied into a string because a
    // later setlocale call may overwrite the text it points to.
    CommaLocale() : m_saved(std::setlocale(LC_NUMERIC, nullptr)) {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, m_saved.c_str());
        QLocale::setDefault(QLocale::c());
    }

private:
    std::string m_saved;
};

std::optional<DeviceProfile> profile(const char* json) {
    QString error;
    auto parsed = DeviceProfile::parse(json, QString(), &error);
    // A parse error is recorded with the parser's message, but the test isn't ended here and the
    // empty result goes back to the caller.
    EXPECT_TRUE(parsed) << qPrintable(error);
    return parsed;
}

} // namespace

TEST(Motion, StreamsAboutTenSamplesASecondAndStopsOneSensorAlone) {
    // With the comma in force, text formatted by locale would read 0,100000, while the answers
    // expected below need a point.
    CommaLocale comma;
    const auto device = profile(R"({"motion": {"gyro": [0.1, -0.25, 1.5],
                                               "accelerometer": [0, 0, -1]}})");
    SimulatedMotion sensors(device->gyro, device->accelerometer);
    // The platform is given the address of the sensors, so they are declared first and outlive it.
    SensorPlatform platform(nullptr, &sensors);
    Page gyro, accelerometer;
    motion().setTimeInterval(0.1f);
    motion().startGyroUpdatesBlock(gyro.block());
    motion().startAccelerometerUpdatesBlock(accelerometer.block());

    ASSERT_TRUE(waitUntil([&] { return !gyro.answers.isEmpty(); }));
    // Counting starts after the first sample, so the time a sensor takes to start doesn't lower
    // the rate.
    const qsizetype before = gyro.answers.size();
    QElapsedTimer window;
    window.start();
    waitUntil([&] { return window.elapsed() >= 1000; });
    // An interval of 0.1 s should give about 10: ten samples in 1000 ms make exactly that. The
    // bounds of 5 and 15 leave room for a busy machine.
    const double perSecond = (gyro.answers.size() - before) * 1000.0 / window.elapsed();
    EXPECT_GE(perSecond, 5);
    EXPECT_LE(perSecond, 15);
    EXPECT_EQ(gyro.answers.first(), R"({"x":"0.100000","y":"-0.250000","z":"1.500000"})");
    // The count of answers equal to the first matches the number of answers, so no sample
    // differed.
    EXPECT_EQ(gyro.answers.count(gyro.answers.first()), gyro.answers.size());
    // value(0) gives an empty string when no sample has come, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(accelerometer.answers.value(0), R"({"x":"0.000000","y":"0.000000","z":"-1.000000"})");
    EXPECT_FALSE(gyro.offMainThread);
    EXPECT_FALSE(accelerometer.offMainThread);

    motion().stopGyro();
    const qsizetype stoppedAt = gyro.answers.size();
    const qsizetype accelerometerAt = accelerometer.answers.size();
    // Five more accelerometer samples take about half a second, in which a gyro that was still
    // running would have added answers of its own.
    ASSERT_TRUE(waitUntil([&] { return accelerometer.answers.size() >= accelerometerAt + 5; }));
    EXPECT_EQ(gyro.answers.size(), stoppedAt);
    motion().stopAccelerometer();
}

TEST(Motion, ASensorThatBreaksStopsAndTheOtherGoesOn) {
    const auto device = profile(R"({"motion": {"gyro": [1, 2, 3], "gyroFailsAfter": 3,
                                               "accelerometer": [0, 0, -1]}})");
    SimulatedMotion sensors(device->gyro, device->accelerometer);
    SensorPlatform platform(nullptr, &sensors);
    Page gyro, accelerometer;
    motion().setTimeInterval(0.02f);
    motion().startGyroUpdatesBlock(gyro.block());
    motion().startAccelerometerUpdatesBlock(accelerometer.block());
    // Both sensors share one interval, so by the fifteenth accelerometer sample the gyro would be
    // far beyond three had it not stopped.
    ASSERT_TRUE(waitUntil([&] { return accelerometer.answers.size() >= 15; }));
    EXPECT_EQ(gyro.answers.size(), 3);
    motion().stopAccelerometer();
}

TEST(Motion, AMissingSensorGivesNothing) {
    const auto device = profile(R"({"motion": {"accelerometer": [0, 0, -1]}})");
    SimulatedMotion sensors(device->gyro, device->accelerometer);
    FakeMotion fake;
    fake.gyroscope = false;
    // The sensor is missing in two ways: the profile names no gyro, and the fake says it has none.
    for (platform::MotionSensors* s :
         std::initializer_list<platform::MotionSensors*>{&sensors, &fake}) {
        SensorPlatform platform(nullptr, s);
        Page gyro;
        motion().setTimeInterval(0.01f);
        motion().startGyroUpdatesBlock(gyro.block());
        // In the second pass the fake signals a sample all the same, and it must not reach a page
        // whose sensor could not start.
        fake.sampleFromWorker(MotionSensor::Gyroscope, 1, 2, 3);
        QElapsedTimer window;
        window.start();
        waitUntil([&] { return window.elapsed() >= 200; });
        EXPECT_TRUE(gyro.answers.isEmpty());
    }
    // Shows that the missing sensor was never asked to start, not merely that its samples were
    // dropped.
    EXPECT_TRUE(fake.startIntervals.isEmpty());
}

// The blocks live on the main thread: a sample signalled on the sensors' thread reaches the
// block that is current when it arrives there, and none after a stop or a failure.
TEST(Motion, SamplesFromTheWorkerFindTheCurrentBlock) {
    FakeMotion sensors;
    SensorPlatform platform(nullptr, &sensors);
    Page first, second;
    motion().setTimeInterval(0.1f);
    motion().startGyroUpdatesBlock(first.block());
    // The interval is widened from float to double, so the expected value is double(0.1f), which
    // is not equal to 0.1.
    EXPECT_EQ(sensors.startIntervals, QList<double>({double(0.1f)}));

    sensors.sampleFromWorker(MotionSensor::Gyroscope, 1, 2, 3);
    // The sample is still waiting for the event loop when the block is swapped, so the second page
    // gets it although the first was current when it was sent.
    motion().startGyroUpdatesBlock(second.block());
    ASSERT_TRUE(waitUntil([&] { return !second.answers.isEmpty(); }));
    EXPECT_TRUE(first.answers.isEmpty());
    EXPECT_FALSE(second.offMainThread);

    sensors.sampleFromWorker(MotionSensor::Gyroscope, 4, 5, 6);
    motion().stopGyro();
    sensors.sampleFromWorker(MotionSensor::Accelerometer, 7, 8, 9); // not started: dropped
    // Delivers what is still queued. The gyro sample was sent before the stop but arrives after
    // it, so the count stays at 1.
    QCoreApplication::processEvents();
    EXPECT_EQ(second.answers.size(), 1);

    motion().startGyroUpdatesBlock(second.block());
    sensors.failFromWorker(MotionSensor::Gyroscope);
    // No stop is called this time: the failure alone must keep this later sample from the block.
    sensors.sampleFromWorker(MotionSensor::Gyroscope, 4, 5, 6);
    QCoreApplication::processEvents();
    EXPECT_EQ(second.answers.size(), 1);
}

TEST(Motion, MachineSensorsInThePhonesUnits) {
    EXPECT_DOUBLE_EQ(LinuxMotion::radiansPerSecond(180), std::numbers::pi);
    // The conversion divides by standard gravity and turns the sign round: 9.80665 becomes -1, and
    // -4.903325, half as much the other way, becomes 0.5.
    EXPECT_DOUBLE_EQ(LinuxMotion::gravities(9.80665), -1); // flat on the table, face up
    EXPECT_DOUBLE_EQ(LinuxMotion::gravities(-4.903325), 0.5);

    // Qt's dummy plugin invents an accelerometer; it is no sensor of this machine.
    bool measured = false;
    // The expected answer is worked out from the plugins found, so the test holds on machines with
    // and without a real accelerometer.
    for (const QByteArray& id : QSensor::sensorsForType(QAccelerometer::sensorType))
        measured = measured || !id.startsWith("dummy.");
    EXPECT_EQ(LinuxMotion().isAvailable(MotionSensor::Accelerometer), measured);
}

TEST(MotionProfile, Sensors) {
    const auto device = profile(R"({"motion": {"gyro": [0.5, 0, -2], "accelerometerFailsAfter": 4,
                                               "accelerometer": [0, 1, 0]}})");
    // Ends the test if a sensor is missing, before the lines below reach into it.
    ASSERT_TRUE(device && device->gyro && device->accelerometer);
    EXPECT_EQ(device->gyro->z, -2);
    // The failure count is optional: left out for the gyro it stays empty, while the accelerometer
    // keeps its 4.
    EXPECT_FALSE(device->gyro->failsAfter);
    EXPECT_EQ(device->accelerometer->failsAfter, 4);
    EXPECT_FALSE(profile("{}")->gyro);

    // An array that is too short, a text in place of numbers and a fractional count each have to
    // be rejected.
    for (const char* bad : {R"({"motion": {"gyro": [1, 2]}})", R"({"motion": {"gyro": "fast"}})",
                            R"({"motion": {"gyro": [1, 2, 3], "gyroFailsAfter": 1.5}})"}) {
        QString error;
        EXPECT_FALSE(DeviceProfile::parse(bad, QString(), &error)) << bad;
        // The prefix has no closing quote, so it fits both "motion.gyro" and
        // "motion.gyroFailsAfter".
        EXPECT_TRUE(error.startsWith("\"motion.gyro")) << qPrintable(error);
    }
}
