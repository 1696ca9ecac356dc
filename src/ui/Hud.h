#pragma once

#include <QString>

class QWidget;

namespace ui {

/// The progress indicator over a screen: a spinner in a dark rounded box that holds back taps
/// while work runs, or a short text that fades by itself. One per widget: a new one replaces
/// what is shown.
class Hud {
public:
    /// Shows the spinner, with `text` under it when given, until `hide`.
    static void showSpinner(QWidget* over, const QString& text = {});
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
