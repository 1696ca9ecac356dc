/*
 * Moves the screen between the device's brightness and the app's on activation and resign, doing
 * nothing while preserveAppB is off. A timer drives the ramp, and resigning stops it first so that
 * no later tick undoes the restored value.
 */
#include "shell/BrightnessKeeper.h"

#include "platform/Platform.h"
#include "platform/Screen.h"

namespace {
platform::Screen* screen() {
    return platform::Platform::current().screen;
}
} // namespace

BrightnessKeeper::BrightnessKeeper(QObject* parent) : QObject(parent) {
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &BrightnessKeeper::timerFire);
}

void BrightnessKeeper::applicationDidFinishLaunching(double screenBrightness) {
    m_deviceBrightness = screenBrightness;
    appBrightness = screenBrightness;
    preserveAppB = false;
}

void BrightnessKeeper::applicationDidBecomeActive() {
    if (!preserveAppB) return;
    // Read before the first tick changes the screen, as resigning restores this value.
    m_deviceBrightness = screen()->brightness();
    m_times = 0;
    m_timer.start();
    timerFire();
}

void BrightnessKeeper::timerFire() {
    ++m_times;
    if (m_times > 100) {
        m_timer.stop();
        screen()->setBrightness(appBrightness);
        return;
    }
    // From 0.2 to 0.8, tick 50 sets 0.2 + 0.6 × 50 / 100 = 0.5.
    screen()->setBrightness(m_deviceBrightness +
                            (appBrightness - m_deviceBrightness) * m_times / 100.0);
}

void BrightnessKeeper::applicationWillResignActive() {
    if (!preserveAppB) return;
    m_timer.stop();
    screen()->setBrightness(m_deviceBrightness);
}
