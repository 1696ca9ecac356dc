#pragma once

#include <QPixmap>

namespace ui {

class PhoneWindow;

/// The side a push comes from.
enum class PushFrom { Right, Left };

/// One screen's worth of the window pushing another out: `before` (the window's picture from
/// before a change) slides out towards the far side while what the window shows now comes in
/// from `from`, over `milliseconds`. The new content keeps moving and changing while it comes
/// in, and takes the touches: the moving layer takes none.
void pushTransition(PhoneWindow* window, const QPixmap& before, PushFrom from, int milliseconds);

} // namespace ui
