#pragma once

#include <QSet>
#include <QString>
#include <functional>

namespace platform {

/// The phone's small system controls: output volume, system sounds, the idle timer and the
/// user's notification permission.
class DeviceControls {
public:
    virtual ~DeviceControls() = default;

    /// The output volume, 0 to 1.
    virtual double outputVolume() const = 0;
    /// Moves the system volume; values outside 0 to 1 are clamped.
    virtual void setOutputVolume(double volume) = 0;
    /// Plays a system sound by its number (1007 the message ring, 4095 vibration).
    virtual void playSystemSound(int soundId) = 0;
    /// True keeps the screen awake while the app is in front.
    virtual void setIdleTimerDisabled(bool disabled) = 0;
    /// Whether the user allows the app any kind of notification.
    virtual bool notificationsAllowed() const = 0;
};

/// The tags the push service files this device under.
class PushTags {
public:
    virtual ~PushTags() = default;
    /// The service's result code: 0 for success, else its error code.
    using Done = std::function<void(qint64 code)>;

    /// Adds `tags` to the device's tags. `done` runs later, through the event loop.
    virtual void addTags(const QSet<QString>& tags, Done done) = 0;
    /// Makes `tags` the device's whole tag set. `done` runs later, through the event loop.
    virtual void setTags(const QSet<QString>& tags, Done done) = 0;
};

} // namespace platform
