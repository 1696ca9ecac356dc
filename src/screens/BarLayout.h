#pragma once

#include <QRect>
#include <QSize>
#include <optional>

namespace ui {
enum class InterfaceOrientation;
}

/// The arithmetic of a page screen's chrome: the navigation bar over the page, the distances
/// kept free under it, and the frames that follow. Plain functions of their inputs; the page
/// screen feeds them its state and applies what they answer.
namespace bar_layout {

/// The status-bar orientation as pages and the orientation preferences count it: 1 portrait,
/// 2 upside down, 3 landscape right, 4 landscape left.
int statusBarOrientationCode(ui::InterfaceOrientation orientation);

/// The numbers that place the chrome, in points. The bar's height and the page's top offset
/// are fractional while the bar follows a finger.
struct BarGeometry {
    double navHight = 0;
    /// Offset of the page's top from the bar's bottom; negative runs the page under the bar.
    double webViewTop = 0;
    /// Distance of the page's bottom from the screen's bottom.
    double webViewBottom = 0;
    /// Offset of the button row from the bar's top.
    double leftBtnTop = 0;
    double leftBtnL = 0;
    double rightBtnR = 0;
};

/// The settings behind the bottom distances.
struct BottomSettings {
    bool tabMode = false;
    bool copyrightBtn = false;
    double tabbarAlpha = 1;
    /// The setting; 0 stands for the default tab bar of 49.
    int bottomMenuHeight = 0;
    /// A notched screen whose home-indicator inset is kept free (always so in tab mode).
    bool reserveInset = false;
};

struct BottomDistances {
    /// The page's bottom distance while the tab bar shows (tab bar, strip and inset).
    int tabBarNotHiddenHeight = 0;
    /// The page's bottom distance while the tab bar is hidden (strip and inset).
    int tabBarHiddenHeight = 0;
};

BottomDistances bottomDistances(const BottomSettings& settings, bool portrait);
/// Where the page's bottom goes when the view loads.
int webViewBottomAtLoad(const BottomSettings& settings, const BottomDistances& distances);
/// Where the page's bottom goes after a rotation.
int webViewBottomAfterRotation(const BottomSettings& settings, const BottomDistances& distances,
                               bool tabBarHidden);

/// The bar as the view loads.
struct LoadBar {
    float navBarHeight = 0;
    double navHight = 0;
    double webViewTop = 0;
    double leftBtnTop = 0;
    bool navBarHideen = false;
};
/// `statusBarHeight` is the status bar's height at load, `navMenu` the setting that gives a
/// bar at all, `alpha` the bar's alpha.
LoadBar loadBar(int statusBarHeight, bool navMenu, double alpha);

struct RotationInputs {
    int orientation = 1; // statusBarOrientationCode
    bool changeOri = false;
    int statusBarHeight = 20; // the status bar's height now
    bool navBarHideen = false;
    bool notched = false;
    /// A page hid the status bar.
    bool currentSBarHidden = false;
    double navAlpha = 1;
};

struct RotationLayout {
    int statusBarHeight = 0;
    float navBarHeight = 0;
    /// False upside down: the bar and the page stay where they are.
    bool moveBar = false;
    double navHight = 0;
    double webViewTop = 0;
    std::optional<double> leftBtnTop;
    /// The buttons' inset from the screen's sides.
    std::optional<double> buttonInset;
    /// Recompute the bottom distances, with the portrait (true) or landscape additions.
    std::optional<bool> bottomPortrait;
};

RotationLayout rotationLayout(const RotationInputs& in);

/// The bar after a page showed or hid the status bar, while the view is upright; in landscape
/// the button row stays at the top and the bar keeps 44 (0 while hidden by a page).
struct StatusBarLayout {
    std::optional<double> leftBtnTop;
    double navHight = 0;
};
StatusBarLayout statusBarLayout(bool statusBarHidden, bool notched, bool navBarHideen,
                                bool landscape);

/// A page hiding or showing the bar.
struct NavBarMoveInputs {
    bool hide = false;
    bool landscape = false;
    bool notched = false;
    /// The page hid the status bar (the last signal).
    bool isStatusBarHidden = false;
    /// The status bar is hidden now, for whatever reason.
    bool statusBarHidden = false;
    float navBarHeight = 64;
    double navHight = 64;
    /// The bar's line carries an alpha below 1: the page runs under the bar.
    bool translucent = false;
};

struct NavBarMove {
    double navHight = 0;
    std::optional<double> webViewTop;
    std::optional<double> leftBtnTop;
    /// How long the move takes.
    double seconds = 0;
};
NavBarMove navBarMove(const NavBarMoveInputs& in);

/// The bar's full height for the scroll hiding: 44 in landscape, else the bar with its status
/// area, which shrinks to 44 without a status bar on a screen without a notch.
double fullBarHeight(bool landscape, bool notched, bool statusBarHidden, float navBarHeight);

/// The frames of a page screen's pieces for a view of `size`.
struct Frames {
    QRect navView;
    QRect container;
    QRect titleLabel;
    QRect line;
    /// The buttons' frames, and the part of each that the bar shows (empty: none of it).
    QRect leftButton, leftVisible;
    QRect rightButton, rightVisible;
    /// The strip behind the bottom distance.
    QRect bottomView;
};
Frames frames(QSize size, const BarGeometry& geometry);

/// Side of a bar button, and the row it sits on.
inline constexpr int kButtonSize = 44;

} // namespace bar_layout
