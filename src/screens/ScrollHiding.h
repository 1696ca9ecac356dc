#pragma once

#include <QRectF>
#include <optional>

/// The bars that give way while the page scrolls: the navigation bar shrinks as the page moves
/// up and grows back as it moves down, the tab bar slides out and back in step, and at the end
/// of a drag both snap to shown or hidden. Plain functions; the page screen applies the result.
namespace scroll_hiding {

/// The chrome as it stands when the page scrolls.
struct Chrome {
    bool navMenu = false; // there is a navigation bar at all
    bool hideNav = false; // the navigation bar hides while scrolling
    bool tabMode = false; // there is a tab bar
    bool hideTab = false; // the tab bar hides while scrolling
    double fullBar = 64;  // the bar's full height for this state
    double navHight = 64; // the bar's height now
    /// The tab bar's frame in the view; none without a tab bar.
    std::optional<QRectF> tabBar;
    double viewHeight = 0;
    double tabbarAlpha = 1;
    double webViewBottom = 0;
    int tabBarHiddenHeight = 0;
    int tabBarNotHiddenHeight = 0;
};

/// What one scroll step changes.
struct Step {
    /// The anchor for the next step.
    float startY = -10;
    /// The page bounced past an end: show every bar that hides while scrolling.
    bool showBars = false;
    std::optional<double> navHight;
    /// Hold the page at this offset while the bar grows.
    std::optional<double> holdOffsetY;
    std::optional<QRectF> tabBar;
    bool unhideTab = false;
    /// The tab bar moved: its strip follows.
    bool replaceStrip = false;
    std::optional<double> webViewBottom;
};

/// One scroll of the page during a drag: `startY` is the anchor, `offsetY` the page's
/// offset now, `scrollRange` its content height less its frame height. Nothing when the
/// anchor is negative or the page is hardly taller than its frame.
std::optional<Step> scrollStep(const Chrome& chrome, float startY, double offsetY,
                               double scrollRange);

enum class Snap { Keep, Show, Hide };

struct SnapResult {
    Snap nav = Snap::Keep;
    Snap tab = Snap::Keep;
};

/// Where the bars go when the page comes to rest.
SnapResult snap(const Chrome& chrome, float startY, double scrollRange);

} // namespace scroll_hiding
