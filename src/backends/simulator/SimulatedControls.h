#pragma once

#include "platform/DeviceControls.h"

/// The phone's system controls as a simulated device has them: the volume is kept here, and
/// every sound, vibration and idle-timer change is a journal line.
class SimulatedControls : public platform::DeviceControls {
public:
    double outputVolume() const override { return m_volume; }
    void setOutputVolume(double volume) override;
    void playSystemSound(int soundId) override;
    void setIdleTimerDisabled(bool disabled) override;
    bool notificationsAllowed() const override { return true; }

private:
    double m_volume = 0.5;
};

/// The push service's tag store of a simulated device: it keeps the tags, writes a journal
/// line for each change and answers success through the event loop.
class SimulatedPushTags : public platform::PushTags {
public:
    void addTags(const QSet<QString>& tags, Done done) override;
    void setTags(const QSet<QString>& tags, Done done) override;
    const QSet<QString>& tags() const { return m_tags; }

private:
    void report(const QString& operation, const QSet<QString>& tags, Done done);

    QSet<QString> m_tags;
};
