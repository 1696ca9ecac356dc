#pragma once

#include <QString>
#include <optional>

/// What the page screens need of the app-wide chrome state that the root controller keeps:
/// whether a page hid the status bar, the orientation a page chose for good, and turning the
/// interface. The root controller installs its implementation at start-up.
class ChromeFlags {
public:
    virtual ~ChromeFlags() = default;

    /// The status bar is hidden now, by a page's status-bar command.
    virtual bool currentSBarHidden() const = 0;
    /// The app-wide orientation a page chose ("0" all, "1" portrait, "2" and "3" landscape).
    virtual std::optional<QString> foreverOrientation() const = 0;
    /// Allows the orientations of `code` (0 all, 1 portrait, 2 landscape right, 3 landscape
    /// left) and turns the interface to one of them, later on the main thread.
    virtual void setScreenOrientation(int code) = 0;

    /// The installed flags; null before start-up installs them (screens then read "shown",
    /// "none" and do not turn).
    static ChromeFlags* current();
    static void setCurrent(ChromeFlags* flags);
};
