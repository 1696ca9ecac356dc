#pragma once

#include <QString>
#include <optional>

namespace commands {

/// What commands change of the app as a whole: the brightness it keeps, background audio,
/// and the network type last told to a page. The app installs its own; until then a plain
/// one in memory serves.
class AppState {
public:
    virtual ~AppState() = default;

    /// The brightness the app restores on activation, and whether it restores one at all.
    virtual void setAppBrightness(double brightness, bool preserve) = 0;
    /// Pages may go on playing while the app is in the background.
    virtual void setAudioPlayBG(bool on) = 0;
    /// The network type last reported to a page; none before the first.
    virtual std::optional<QString> networkType() const = 0;
    virtual void setNetworkType(const QString& type) = 0;

    /// The installed state, or the in-memory one.
    static AppState& current();
    /// Installs `state` (not owned); null goes back to the in-memory one.
    static void install(AppState* state);
};

} // namespace commands
