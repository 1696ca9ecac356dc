/*
 * Measures a finger's speed from timed positions and decides from a drag's distance and speed
 * whether a row of pages turns.
 */
#include "ui/Paging.h"

#include <cmath>

namespace ui {
namespace paging {

int turn(double dragged, double velocity, double pageWidth) {
    const int way = dragged < 0 ? 1 : -1; // a finger to the left brings the next page
    if (pageWidth > 0 && std::abs(dragged) > pageWidth / 2) return way;
    // Speed and drag must point the same way: dragged -20 at velocity -400 gives 1, but at +400
    // gives 0.
    const bool flick = std::abs(dragged) >= kMinimumFlick && std::abs(velocity) > kFlingSpeed &&
                       (velocity < 0) == (dragged < 0);
    return flick ? way : 0;
}

} // namespace paging

void FingerSpeed::start(QPointF position) {
    m_clock.start();
    m_samples.clear();
    m_samples.push_back({position, 0});
}

void FingerSpeed::add(QPointF position) {
    if (!m_clock.isValid()) return start(position);
    const qint64 now = m_clock.elapsed();
    m_samples.push_back({position, now});
    // Two samples always stay, so old ones can remain here; velocity checks the ages again.
    while (m_samples.size() > 2 && now - m_samples.front().ms > kWindowMs)
        m_samples.pop_front();
}

QPointF FingerSpeed::velocity() const {
    if (m_samples.size() < 2 || !m_clock.isValid()) return {};
    const qint64 now = m_clock.elapsed();
    const Sample& last = m_samples.back();
    // A finger that has rested since its last move leaves no speed.
    if (now - last.ms > kWindowMs) return {};
    // Finds the oldest sample within the window before the last one. If only the last qualifies,
    // the result is zero.
    const Sample* first = &m_samples.front();
    for (const Sample& sample : m_samples) {
        if (last.ms - sample.ms <= kWindowMs) {
            first = &sample;
            break;
        }
    }
    const qint64 span = last.ms - first->ms;
    // 30 points in 50 ms give 600 points a second; a span of 0 counts as 1 ms to avoid dividing by
    // zero.
    return (last.position - first->position) * 1000.0 / double(span > 0 ? span : 1);
}

} // namespace ui
