#pragma once

class QPushButton;
class QString;
class QVBoxLayout;
class QWidget;

namespace ui {

/// The look the device's own pickers (contacts, photos) share: a white page under a bar with
/// "取消" on the left and the title in the middle.
void paintPickerBackground(QWidget* picker);
/// Adds the bar to `layout` (the picker's own, top to bottom), below the status bar that the
/// window draws over the picker, and returns its cancel button, named "cancelButton".
QPushButton* addPickerBar(QWidget* picker, QVBoxLayout* layout, const QString& title);

} // namespace ui
