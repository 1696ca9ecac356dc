#pragma once

#include <QSize>

namespace platform {
class Screen;
}

/// The notch test and the insets that follow from it, as plain arithmetic. Every screen that
/// lays itself out around the notch or the home indicator asks here.
namespace ui {

/// Whether a screen whose current mode measures `modePixels` (upright) has a notch. An empty
/// mode, from a screen that does not report one, counts as not notched.
bool isNotched(QSize modePixels);
/// The same test for a screen object; a missing screen is not notched.
bool isNotched(const platform::Screen* screen);
/// The installed device screen's answer.
bool deviceIsNotched();

/// Points kept free at the bottom for the home indicator.
int bottomInset(bool notched, bool landscape);
/// Points kept free on the left and on the right: 44 on a notched screen in landscape, where
/// the sensor housing sits on one side or the other, else 0.
int sideInset(bool notched, bool landscape);
/// Height of the status bar in points; 0 when hidden, and in landscape on a notched screen,
/// where a phone shows none.
int statusBarHeight(bool notched, bool landscape, bool hidden);

} // namespace ui
