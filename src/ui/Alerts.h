#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace ui {

/// One button of an alert or an action sheet; `action` runs after the alert has gone.
struct AlertButton {
    enum class Style { Default, Cancel, Destructive };
    QString title;
    Style style = Style::Default;
    std::function<void()> action;

    /// The app's usual buttons: "确定", and "取消" in the cancel style.
    static AlertButton ok(std::function<void()> action = {});
    static AlertButton cancel(std::function<void()> action = {});
};

/// What an alert or an action sheet says. An empty title or message is left out. All texts
/// are shown as plain text, whatever they contain.
struct Alert {
    using Button = AlertButton;
    QString title;
    QString message;
    QList<Button> buttons;
};

/// Shows an alert in the app's window: a centred panel over a dimmed screen. It is written to
/// the journal at once; when another alert is on screen it waits its turn. An alert without
/// buttons gets a "确定" so that it can be answered.
void showAlert(Alert alert);
/// The app's plain notice: "提示", the message and "确定".
void showNotice(const QString& message);
/// The one-line text field of a prompt: `placeholder` shows while it is empty, and `entered`
/// gets its text just before a button's action runs.
struct AlertField {
    QString placeholder;
    std::function<void(const QString& text)> entered;
};
/// An alert with a text field under its texts.
void showPrompt(Alert alert, AlertField field);
/// Shows the buttons as a sheet rising from the bottom, the cancel button apart below the
/// others; a tap beside the sheet is its cancel button. Sheets wait in the alerts' queue.
/// `pictures` stand under the texts, as a share sheet previews what it shares.
void showActionSheet(Alert sheet, QList<QImage> pictures = {});

/// Alerts and sheets asked for and not yet answered, the one on screen included.
int alertsWaiting();
/// The alert or sheet on screen, or null.
QWidget* shownAlert();

namespace detail {
/// The window calls this once it can show alerts.
void showWaitingAlerts();
} // namespace detail

} // namespace ui
