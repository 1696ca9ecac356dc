#pragma once

#include <QLatin1String>
#include <QString>
#include <optional>

namespace platform {
class WebView;
}

/// The two native ends of the bridge: the scripts that give pages `ZVTJSBridge`, and the one
/// way an answer reaches a page function.
class JSSDKManager {
public:
    /// The message handlers every web view of the container has.
    static constexpr QLatin1String commandHandler{"local_tarvix_obj"};
    static constexpr QLatin1String videoHandler{"VideoIsPlaying"};
    static constexpr QLatin1String linkWindowHandler{"ATagNewWindows"};

    /// What a page shows for a result that does not exist.
    static constexpr QLatin1String missingResult{"(null)"};

    /// Installs the page side of the bridge for the web view's next pages: the helper script,
    /// `ZVTJSBridge`, the call of the page's `appFinishiLoad` when a page is shown, the video
    /// messenger while the setting `interceptVideo` is on, and `addNewStyle`; then the three
    /// message handlers. A support script that cannot be read is left out.
    static void loadJSSDK(platform::WebView* webView);

    /// Calls the page function `jsMathodName` with `param` as its one string argument, on the
    /// main thread, in the frame the top page recorded last (or the top page). Callable from
    /// any thread; the calls of one thread are delivered in order. Nothing is delivered when
    /// the name is not a function path (see script_text::isFunctionPath) or the web view is
    /// gone by then. A missing result arrives as the text "(null)".
    static void callBackWebView(platform::WebView* webView, const QString& jsMathodName,
                                const std::optional<QString>& param);

    /// The script callBackWebView runs; nothing when the name is not a function path.
    static std::optional<QString> callbackScript(const QString& jsMathodName, const QString& param);

    /// The support scripts, read once from the bundle or the shell's own resources.
    static std::optional<QString> getSDKStr();
    static std::optional<QString> getVStr();
    static std::optional<QString> getJCStr();
    static std::optional<QString> bridgeFunction();
    /// The image-click script of the photo browser.
    static std::optional<QString> getImgBrowseStr();
    /// The style of a page whose long presses are shielded: nothing selects or drags.
    static std::optional<QString> noSelectionStyle();
};
