#pragma once

#include <QObject>
#include <QTimer>

/// Keeps the screen at the brightness a page chose while the app is active: on activation it
/// ramps from the device's brightness to the app's in 100 steps of 10 ms, and on resign it puts
/// the device's back.
class BrightnessKeeper : public QObject {
    Q_OBJECT
public:
    explicit BrightnessKeeper(QObject* parent = nullptr);

    /// The brightness the app keeps, and whether it keeps one at all.
    double appBrightness = 0;
    bool preserveAppB = false;

    /// The launch takes the screen's brightness as both the device's and the app's, so that a
    /// resign before any activation still gives the screen its own brightness back.
    void applicationDidFinishLaunching(double screenBrightness);
    void applicationDidBecomeActive();
    void applicationWillResignActive();

private:
    void timerFire();

    double m_deviceBrightness = 0;
    int m_times = 0;
    QTimer m_timer;
};
