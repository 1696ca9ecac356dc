#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>

namespace launch {

/// The time the launch sequence runs on: delayed steps on the main thread. The app uses real
/// timers; tests advance a clock of their own.
class Clock {
public:
    using Id = int;
    virtual ~Clock() = default;

    /// Runs `step` once after `milliseconds`; the id cancels it.
    virtual Id after(int milliseconds, std::function<void()> step) = 0;
    /// Forgets a step that has not run yet; an unknown or spent id does nothing.
    virtual void cancel(Id id) = 0;
    /// Milliseconds since the clock began.
    virtual qint64 now() const = 0;
};

/// The main thread's timers.
class TimerClock : public Clock {
public:
    TimerClock();
    ~TimerClock() override;
    Id after(int milliseconds, std::function<void()> step) override;
    void cancel(Id id) override;
    qint64 now() const override;

private:
    QObject m_context;
    std::map<Id, QObject*> m_timers;
    Id m_next = 1;
    qint64 m_start;
};

} // namespace launch
