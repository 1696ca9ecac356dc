/*
 * Works out where a page screen's bar, buttons, page and bottom strip go. The functions keep no
 * state: each answers from its arguments, and an optional left empty in a result means that the
 * case sets no new value. The load, rotation, status-bar and hide/show functions produce the
 * numbers of a BarGeometry, and frames() turns such a geometry into whole-point rectangles.
 * Throughout, a page top equal to minus the bar's height puts the page at the very top of the
 * view, under the bar.
 */
#include "screens/BarLayout.h"

#include "ui/PhoneWindow.h"

#include <algorithm>
#include <cmath>

namespace bar_layout {

namespace {
// The buttons keep this far from the screen's sides, the title this far from both sides.
constexpr int kButtonMargin = 8;
constexpr int kTitleMargin = 60;

int points(double value) {
    return int(std::lround(value));
}
} // namespace

int statusBarOrientationCode(ui::InterfaceOrientation orientation) {
    switch (orientation) {
    case ui::InterfaceOrientation::Portrait:
        return 1;
    case ui::InterfaceOrientation::PortraitUpsideDown:
        return 2;
    case ui::InterfaceOrientation::LandscapeRight:
        return 3;
    case ui::InterfaceOrientation::LandscapeLeft:
        return 4;
    }
    // Any value outside the four cases ends here.
    return 0;
}

BottomDistances bottomDistances(const BottomSettings& settings, bool portrait) {
    const int inset = settings.reserveInset ? (portrait ? 34 : 20) : 0;
    BottomDistances out;
    if (settings.tabMode) {
        // A translucent tab bar lets the page run under it, strip included.
        const bool strip = settings.copyrightBtn && settings.tabbarAlpha >= 1;
        const int tabBar = settings.bottomMenuHeight == 0 ? 49 : settings.bottomMenuHeight;
        // With the default bar of 49, an opaque tab bar, the strip and a portrait inset, this is
        // 49 + 20 + 34 = 103, and 54 once the tab bar is hidden.
        out.tabBarNotHiddenHeight = tabBar + (strip ? 20 : 0) + inset;
        out.tabBarHiddenHeight = (strip ? 20 : 0) + inset;
    } else {
        // Outside tab mode only this field is filled; the other stays 0, so the two functions
        // below must not pick it.
        out.tabBarHiddenHeight = (settings.copyrightBtn ? 20 : 0) + inset;
    }
    return out;
}

int webViewBottomAtLoad(const BottomSettings& settings, const BottomDistances& distances) {
    return settings.tabMode ? distances.tabBarNotHiddenHeight : distances.tabBarHiddenHeight;
}

int webViewBottomAfterRotation(const BottomSettings& settings, const BottomDistances& distances,
                               bool tabBarHidden) {
    if (!settings.tabMode) return distances.tabBarHiddenHeight;
    // A translucent tab bar counts like a hidden one here, since the page continues beneath it.
    return settings.tabbarAlpha < 1 || tabBarHidden ? distances.tabBarHiddenHeight
                                                    : distances.tabBarNotHiddenHeight;
}

LoadBar loadBar(int statusBarHeight, bool navMenu, double alpha) {
    LoadBar out;
    // With a status bar of 20 the full height is 64. A translucent bar then gives a page top of
    // -64, an opaque one 0.
    out.navBarHeight = float(statusBarHeight + 44);
    out.leftBtnTop = statusBarHeight;
    if (navMenu) {
        out.navHight = out.navBarHeight;
        out.webViewTop = alpha < 1 ? -out.navBarHeight : 0;
    } else {
        // Without a bar an opaque strip keeps the status area coloured.
        out.navHight = alpha >= 1 ? out.navBarHeight - 44 : 0;
        out.webViewTop = 0;
        out.navBarHideen = true;
    }
    return out;
}

// Only the heights are filled for every orientation. The optionals depend on the branch taken, so
// a caller has to test each one before using it.
RotationLayout rotationLayout(const RotationInputs& in) {
    RotationLayout out;
    const bool portrait = in.orientation == 1 || in.orientation == 2;
    if (in.changeOri) {
        // The fixed heights of a phone's status bar, which is taller on a notched screen.
        out.statusBarHeight = in.notched && portrait ? 44 : 20;
    } else {
        out.statusBarHeight = in.statusBarHeight;
    }
    out.navBarHeight = float(out.statusBarHeight + 44);
    // Upside down the new heights are reported, but moveBar stays false and no position is given.
    if (in.orientation == 2) return out;

    double bar = 0;
    if (in.orientation == 3 || in.orientation == 4) {
        // The subtraction leaves the 44-point button row, as landscape reserves no status area in
        // the bar.
        bar = in.navBarHideen ? 0 : out.navBarHeight - out.statusBarHeight;
        out.leftBtnTop = 0;
        if (in.notched) out.buttonInset = 25;
        out.bottomPortrait = false;
    } else if (in.orientation == 1 && in.notched) {
        out.leftBtnTop = 44;
        if (in.navBarHideen) {
            bar = in.currentSBarHidden ? 0 : 44;
        } else {
            // Takes back the 25-point inset that landscape sets on a notched screen.
            out.buttonInset = 0;
            bar = 88;
        }
        out.bottomPortrait = true;
    } else if (in.orientation == 1) {
        if (in.navBarHideen) {
            out.leftBtnTop = 20;
            // What remains is the status bar's height, so the strip still covers the status area
            // when the bar itself is hidden.
            bar = in.currentSBarHidden ? 0 : out.navBarHeight - 44;
        } else if (in.currentSBarHidden) {
            // No status area: the button row alone, at the top.
            out.leftBtnTop = 0;
            bar = 44;
        } else {
            out.leftBtnTop = 20;
            bar = out.navBarHeight;
        }
        out.bottomPortrait = true;
    }
    out.moveBar = true;
    out.navHight = bar;
    out.webViewTop = in.navAlpha < 1 ? -bar : 0;
    return out;
}

StatusBarLayout statusBarLayout(bool statusBarHidden, bool notched, bool navBarHideen,
                                bool landscape) {
    StatusBarLayout out;
    if (landscape) {
        out.leftBtnTop = 0;
        out.navHight = navBarHideen ? 0 : 44;
        return out;
    }
    if (statusBarHidden) {
        if (navBarHideen) {
            out.navHight = 0;
        } else {
            // On a notched screen the row keeps 24 points above it, for a bar of 68; elsewhere the
            // bar is just the 44-point row.
            out.leftBtnTop = notched ? 24 : 0;
            out.navHight = *out.leftBtnTop + 44;
        }
    } else if (notched) {
        out.leftBtnTop = 44;
        out.navHight = navBarHideen ? 44 : 88;
    } else {
        if (!navBarHideen) out.leftBtnTop = 20;
        out.navHight = navBarHideen ? 20 : 64;
    }
    return out;
}

NavBarMove navBarMove(const NavBarMoveInputs& in) {
    const double full = in.navBarHeight;
    double target = full;
    NavBarMove out;
    if (in.landscape) {
        target = 44;
        out.leftBtnTop = 0;
    } else if (in.notched) {
        target = in.isStatusBarHidden ? full - 20 : full;
        out.leftBtnTop = in.isStatusBarHidden ? 24 : 44;
        // Replaces the target set above, because a further 44 comes off below: a full height of 88
        // gives 44 here and a final bar of 0.
        if (in.hide) target = full - 44;
    } else if (in.statusBarHidden) {
        // A bar measured without a status bar is 44 already; it never gets shorter.
        target = std::max(44.0, full - 20);
        out.leftBtnTop = in.isStatusBarHidden ? 0 : 20;
    }
    if (in.hide) {
        out.navHight = std::max(0.0, target - 44);
        // Bar and page top add up to 0, so the page keeps its place while the bar shrinks. An
        // opaque bar leaves the page top unset.
        if (in.translucent) out.webViewTop = 44 - target;
        // The time follows the distance left, half a second for 44 points. With a full height of
        // 64, hiding from 64 takes 0.5 and from 42 takes 0.25; a bar already past the end gives 0
        // instead of a negative time.
        out.seconds = std::max(0.0, (in.navHight - full + 44) / 44 * 0.5);
    } else {
        out.navHight = target;
        out.webViewTop = in.translucent ? -target : 0;
        out.seconds = std::max(0.0, (full - in.navHight) / 44 * 0.5);
    }
    return out;
}

double fullBarHeight(bool landscape, bool notched, bool statusBarHidden, float navBarHeight) {
    if (landscape) return 44;
    // The notch is tested first because a notched screen keeps its full height even without a
    // status bar. A height of 64 shrinks to 44, and one of 44 stays.
    if (!notched && statusBarHidden) return std::max(44.0, double(navBarHeight) - 20);
    return navBarHeight;
}

Frames frames(QSize size, const BarGeometry& geometry) {
    Frames out;
    const int width = size.width();
    const int height = size.height();
    const int bar = std::max(0, points(geometry.navHight));
    out.navView = QRect(0, 0, width, bar);

    // Bar 64 with page top -64 starts the page at 0; with page top 0 it starts at 64.
    const int top = std::max(0, bar + points(geometry.webViewTop));
    // Never above the top edge, so a small view gives an empty page rather than a negative height.
    const int bottom = std::max(top, height - points(geometry.webViewBottom));
    out.container = QRect(0, top, width, bottom - top);

    const int row = points(geometry.leftBtnTop);
    out.leftButton =
        QRect(kButtonMargin + points(geometry.leftBtnL), row, kButtonSize, kButtonSize);
    out.rightButton = QRect(width - kButtonMargin - points(geometry.rightBtnR) - kButtonSize, row,
                            kButtonSize, kButtonSize);
    // Clips the button to the bar. With the row at 20, a bar of 64 shows the whole button, a bar
    // of 44 its upper 24 points, and a bar of 20 none.
    out.leftVisible = out.leftButton & out.navView;
    out.rightVisible = out.rightButton & out.navView;
    // The title keeps as clear of the buttons when they move in from the sides, and centred.
    const int titleMargin =
        kTitleMargin + std::max(0, std::max(points(geometry.leftBtnL), points(geometry.rightBtnR)));
    // The larger inset widens both margins: an inset of 25 on either side gives 85 left and right.
    out.titleLabel = QRect(titleMargin, row, std::max(0, width - 2 * titleMargin), kButtonSize);
    // The line is the bar's last point row; with a bar of 0 it falls at -1, outside the view.
    out.line = QRect(0, bar - 1, width, 1);

    const int strip = std::max(0, points(geometry.webViewBottom));
    out.bottomView = QRect(0, height - strip, width, strip);
    return out;
}

} // namespace bar_layout
