/*
 * Decides whether a display is notched by matching its mode's pixels exactly against a short
 * table, and turns that answer plus the orientation into insets in points. It keeps no state
 * between calls.
 */
#include "ui/Notch.h"

#include "platform/Platform.h"
#include "platform/Screen.h"

#include <array>

namespace ui {

// The table is upright only: 1125 × 2436 matches, 2436 × 1125 does not.
bool isNotched(QSize modePixels) {
    static constexpr std::array<QSize, 3> notchedModes{QSize(1242, 2688), QSize(1125, 2436),
                                                       QSize(828, 1792)};
    if (modePixels.isEmpty()) return false;
    for (const QSize& mode : notchedModes) {
        if (modePixels == mode) return true;
    }
    return false;
}

bool isNotched(const platform::Screen* screen) {
    return screen != nullptr && isNotched(screen->currentModePixels());
}

bool deviceIsNotched() {
    return isNotched(platform::Platform::current().screen);
}

int bottomInset(bool notched, bool landscape) {
    if (!notched) return 0;
    return landscape ? 20 : 34;
}

int sideInset(bool notched, bool landscape) {
    return notched && landscape ? 44 : 0;
}

int statusBarHeight(bool notched, bool landscape, bool hidden) {
    // Notched landscape gives 0 even when the bar is not hidden.
    if (hidden || (notched && landscape)) return 0;
    return notched ? 44 : 20;
}

} // namespace ui
