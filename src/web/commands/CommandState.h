#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

namespace commands {

/// What commands leave on the container that received them, for answers that come later.
struct CommandState {
    /// How a scanned or decoded code is delivered ("0": to the page's callback).
    QString controlQRCodeResult;
    /// The page callback of the last payment command.
    std::optional<QString> apResultCallback;
    /// The body of the last network-monitor command; its callback hears every change.
    QVariantMap msgData;
    /// The page callback of the screenshot monitor.
    std::optional<QString> screenshotCB;
    /// The page callback of the last download command; every download answers it.
    std::optional<QString> saveCallback;
    /// Whether pages may open other apps, for a host that keeps no such switch of its own;
    /// none follows the setting `isOpenOtherApp`.
    std::optional<bool> isOpenOtherApp;

    // The container's chrome that pages change for one page or for good.
    /// The last navigation-bar colour a page set, as text.
    QString navbarColorString;
    /// The current bar alpha is for this page; the lasting one returns at the next start.
    bool changeNavBarColor = false;
    /// The lasting pull-to-refresh switch.
    bool refState = false;
    /// The current pull-to-refresh switch is for this page only.
    bool changeRefresh = false;
};

} // namespace commands
