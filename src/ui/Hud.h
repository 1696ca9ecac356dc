#pragma once

#include <QString>

class QWidget;

namespace ui {

/// The progress indicator over a screen: a spinner in a dark rounded box that holds back taps
/// while work runs, an animated picture over a label in a white box, or a short text that fades
/// by itself. One per widget: a new one replaces what is shown.
class Hud {
public:
    /// Shows the spinner, with `text` under it when given, until `hide`.
    static void showSpinner(QWidget* over, const QString& text = {});
    /// Shows the animated image in the file `animation`, 48 points square, over `text` in black,
    /// in a white box that holds back taps until `hide`. A file that does not decode leaves the
    /// picture's place empty.
    static void showAnimation(QWidget* over, const QString& animation, const QString& text);
    /// Changes the label of what is shown over `over`, keeping its picture.
    static void setText(QWidget* over, const QString& text);
    /// Shows `text` for `milliseconds`, then fades it out; taps pass through it.
    static void showText(QWidget* over, const QString& text, int milliseconds);
    /// Fades out whatever is shown over `over`.
    static void hide(QWidget* over);
    /// What is shown over `over` and not yet fading, or null.
    static QWidget* shown(QWidget* over);
    /// Whether the spinner over `over` is turning.
    static bool isSpinning(QWidget* over);
};

} // namespace ui
