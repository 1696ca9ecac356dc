/*
 * Stands in for a phone's contact store and motion sensors, so tests can set what they answer and
 * count what is asked of them. Tests write the public fields, hand both fakes to SensorPlatform,
 * which puts them into the current platform, and read the counters afterwards. The pointers are
 * passed in raw, so the test keeps the fakes alive while they are in use.
 */
#pragma once

#include "FakePlatform.h"
#include "platform/Contacts.h"
#include "platform/Motion.h"

#include <QCoreApplication>
#include <QTimer>
#include <thread>

/// A contact store whose permission and answers the test sets.
class FakeContactStore : public platform::ContactStore {
public:
    platform::ContactsAuthorization status = platform::ContactsAuthorization::Authorized;
    AccessAnswer reply{true, std::nullopt};
    QList<platform::Contact> contacts;
    int requestsAnswered = 0;
    int saves = 0;

    platform::ContactsAuthorization authorizationStatus() const override { return status; }
    // Answers from the event loop, never inside the call. `reply` is read when the timer fires, so
    // a test may still change it after the request. The store must live until then. `status` is
    // left as it is, whatever the answer.
    void requestAccess(std::function<void(AccessAnswer)> done) override {
        QTimer::singleShot(0, QCoreApplication::instance(), [this, done] {
            ++requestsAnswered;
            done(reply);
        });
    }
    platform::ContactFetch fetchAll() const override { return {contacts, std::nullopt}; }
    bool save(const platform::Contact& contact) override {
        ++saves;
        contacts.append(contact);
        return true;
    }
};

/// Motion sensors that signal what the test sends, from a thread of their own as a phone's do.
class FakeMotion : public platform::MotionSensors {
public:
    bool gyroscope = true;
    bool accelerometer = true;
    // One entry for each start, whichever sensor it was for.
    QList<double> startIntervals;
    int stops = 0;

    bool isAvailable(platform::MotionSensor sensor) const override {
        return sensor == platform::MotionSensor::Gyroscope ? gyroscope : accelerometer;
    }
    void start(platform::MotionSensor, double intervalSeconds) override {
        startIntervals.append(intervalSeconds);
    }
    void stop(platform::MotionSensor) override { ++stops; }

    // join() returns only once the emission is over. A receiver with a queued connection still
    // needs the event loop to run before it sees the sample.
    void sampleFromWorker(platform::MotionSensor sensor, double x, double y, double z) {
        std::thread([=, this] { Q_EMIT sampled(sensor, x, y, z); }).join();
    }
    void failFromWorker(platform::MotionSensor sensor) {
        std::thread([=, this] { Q_EMIT failed(sensor, QStringLiteral("stalled")); }).join();
    }
};

/// The fake device and screen, with the given contact store and motion sensors.
class SensorPlatform : public FakePlatform {
public:
    SensorPlatform(platform::ContactStore* contacts, platform::MotionSensors* motion) {
        platform::Platform::current().contacts = contacts;
        platform::Platform::current().motion = motion;
    }
};
