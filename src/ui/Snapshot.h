#pragma once

#include <QPixmap>

class QWidget;

namespace ui {

/// A picture of `widget` and its children on a clear ground, at the screen's pixel ratio.
/// `QWidget::grab` fills it with the palette's window colour first, which covers whatever lies
/// behind the widget's own painting: rounded corners, a background picture.
QPixmap snapshot(QWidget* widget);

} // namespace ui
