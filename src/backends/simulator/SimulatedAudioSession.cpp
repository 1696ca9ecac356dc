/*
 * Journals every request to change playback, but signals only when the active state really
 * changes.
 */
#include "backends/simulator/SimulatedAudioSession.h"

#include "base/Journal.h"

void SimulatedAudioSession::setPlaybackActive(bool active) {
    journal::call(QStringLiteral("audioSession"), {{QStringLiteral("active"), active}});
    if (active == m_active) return;
    m_active = active;
    Q_EMIT activeChanged(active);
}
