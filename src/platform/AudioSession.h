#pragma once

#include <QObject>

namespace platform {

/// The app's audio session. While it is active in the playback category, the app holds the
/// device's audio, which silences its pages in the background.
class AudioSession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isActive() const = 0;
    /// Activates the session in the playback category, or deactivates it.
    virtual void setPlaybackActive(bool active) = 0;

Q_SIGNALS:
    void activeChanged(bool active);
};

} // namespace platform
