#pragma once

#include "platform/AudioSession.h"

/// The device's audio session: its state, and a journal line when the app changes it.
class SimulatedAudioSession : public platform::AudioSession {
    Q_OBJECT
public:
    using platform::AudioSession::AudioSession;

    bool isActive() const override { return m_active; }
    void setPlaybackActive(bool active) override;

private:
    bool m_active = false;
};
