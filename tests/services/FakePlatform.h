#pragma once

#include "platform/Device.h"
#include "platform/Platform.h"
#include "platform/Reachability.h"
#include "platform/Screen.h"

class FakeDevice : public platform::Device {
public:
    QString machineId = QStringLiteral("iPhone11,6");
    QString version = QStringLiteral("13.3");
    QString userName = QStringLiteral("Lin's iPhone");
    std::optional<QString> carrier;

    QString machine() const override { return machineId; }
    QString systemVersion() const override { return version; }
    QString name() const override { return userName; }
    QString identifierForVendor() const override {
        return QStringLiteral("0A1B2C3D-0000-4000-8000-000000000001");
    }
    std::optional<QString> carrierName() const override { return carrier; }
};

class FakeScreen : public platform::Screen {
public:
    QSize points{414, 896};
    double pointScale = 3.0;
    double light = 0.5;

    QSize portraitSize() const override { return points; }
    double scale() const override { return pointScale; }
    QSize currentModePixels() const override { return points * pointScale; }
    double brightness() const override { return light; }
    void setBrightness(double value) override { light = value; }
    platform::DeviceOrientation deviceOrientation() const override {
        return platform::DeviceOrientation::Portrait;
    }
};

class FakeReachability : public platform::Reachability {
public:
    platform::NetworkStatus networkStatus = platform::NetworkStatus::ViaWiFi;
    QString radio;

    platform::NetworkStatus status() const override { return networkStatus; }
    QString radioAccessTechnology() const override { return radio; }
};

/// Installs the fakes in platform::Platform::current() for its lifetime.
class FakePlatform {
public:
    FakeDevice device;
    FakeScreen screen;
    FakeReachability reachability;

    FakePlatform() : m_saved(platform::Platform::current()) {
        platform::Platform& current = platform::Platform::current();
        current.device = &device;
        current.screen = &screen;
        current.reachability = &reachability;
    }
    ~FakePlatform() { platform::Platform::current() = m_saved; }
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

private:
    platform::Platform m_saved;
};
