/*
 * Runs delayed steps on single-shot Qt timers, kept by id in m_timers until they fire or are
 * cancelled. The timers are children of m_context, so steps still waiting when the clock is
 * destroyed never run.
 */
#include "shell/launch/LaunchClock.h"

#include <QDateTime>
#include <QTimer>

namespace launch {

TimerClock::TimerClock() : m_start(QDateTime::currentMSecsSinceEpoch()) {}

TimerClock::~TimerClock() = default;

Clock::Id TimerClock::after(int milliseconds, std::function<void()> step) {
    const Id id = m_next++;
    auto* timer = new QTimer(&m_context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    m_timers[id] = timer;
    QObject::connect(timer, &QTimer::timeout, &m_context, [this, id, timer, step] {
        // Forgotten before the step runs, so cancelling its own id from inside does nothing.
        m_timers.erase(id);
        timer->deleteLater();
        step();
    });
    timer->start(std::max(0, milliseconds));
    return id;
}

void TimerClock::cancel(Id id) {
    const auto found = m_timers.find(id);
    if (found == m_timers.end()) return;
    found->second->deleteLater();
    // Deletion is deferred, so the timer must be stopped now.
    static_cast<QTimer*>(found->second)->stop();
    m_timers.erase(found);
}

qint64 TimerClock::now() const {
    return QDateTime::currentMSecsSinceEpoch() - m_start;
}

} // namespace launch
