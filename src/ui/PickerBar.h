#pragma once

class QPushButton;
class QString;
class QVBoxLayout;
class QWidget;

namespace ui {

/// The look the device's own pickers (contacts, photos) share: a white page under a bar with
/// "取消" on the left and the title in the middle.
void paintPickerBackground(QWidget* picker);
/// Adds the bar to `layout` (the picker's own, top to bottom) with a hairline under it and
/// returns its cancel button, named "cancelButton". The layout's top margin follows the status
/// bar's height, which the notch and a turn change, so that the bar is never drawn under it.
QPushButton* addPickerBar(QWidget* picker, QVBoxLayout* layout, const QString& title);

} // namespace ui
