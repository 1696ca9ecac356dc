#pragma once

#include <QElapsedTimer>
#include <QPointF>
#include <deque>

namespace ui {

/// The finger's speed as it lifts, over its last moves only.
class FingerSpeed {
public:
    /// Only moves this recent (ms) count.
    static constexpr qint64 kWindowMs = 100;

    void start(QPointF position);
    void add(QPointF position);
    /// Points a second; zero for a finger that rested before it lifted.
    QPointF velocity() const;

private:
    struct Sample {
        QPointF position;
        qint64 ms = 0;
    };
    QElapsedTimer m_clock;
    std::deque<Sample> m_samples;
};

/// How a row of pages under a finger decides where to come to rest.
namespace paging {

/// A lift faster than this (points a second) in the way of the drag turns the page, as it
/// flings a scrolled content on.
inline constexpr double kFlingSpeed = 300;
/// A drag shorter than this (points) never turns the page, however quick.
inline constexpr double kMinimumFlick = 8;

/// Which page a row comes to rest on when the finger lifts, relative to the current one: 1
/// the next, −1 the previous, 0 it springs back. `dragged` is the finger's way along the row
/// and `velocity` its speed at the lift (points a second, positive to the right); past half
/// a page the page turns, and a quick flick turns it sooner.
int turn(double dragged, double velocity, double pageWidth);

} // namespace paging
} // namespace ui
