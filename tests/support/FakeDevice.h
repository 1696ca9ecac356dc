#pragma once

#include "platform/Platform.h"
#include "platform/Reachability.h"
#include "platform/Screen.h"

/// A device screen whose size and mode the test chooses.
class FakeScreen : public platform::Screen {
public:
    QSize size{375, 812};
    QSize mode{1125, 2436};
    platform::DeviceOrientation orientation = platform::DeviceOrientation::Portrait;

    QSize portraitSize() const override { return size; }
    double scale() const override { return 3; }
    QSize currentModePixels() const override { return mode; }
    double brightness() const override { return 0.5; }
    void setBrightness(double) override {}
    platform::DeviceOrientation deviceOrientation() const override { return orientation; }

    void turn(platform::DeviceOrientation to) {
        orientation = to;
        Q_EMIT deviceOrientationChanged(to);
    }
};

/// A network whose state the test sets.
class FakeReachability : public platform::Reachability {
public:
    platform::NetworkStatus current = platform::NetworkStatus::ViaWiFi;
    QString radio;

    platform::NetworkStatus status() const override { return current; }
    QString radioAccessTechnology() const override { return radio; }
};

/// Installs the fakes for the test's life and takes them out again.
struct FakeDevice {
    FakeScreen screen;
    FakeReachability reachability;

    FakeDevice() {
        platform::Platform::current().screen = &screen;
        platform::Platform::current().reachability = &reachability;
    }
    ~FakeDevice() {
        platform::Platform::current().screen = nullptr;
        platform::Platform::current().reachability = nullptr;
    }
};
