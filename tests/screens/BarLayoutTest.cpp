/*
 * Checks the bar arithmetic as plain functions, without a window: tables of inputs go in, and
 * heights, offsets and durations come out. The first tests cover the state at load, the next ones
 * what a rotation, a status bar change or a page's own request does to it. The last test feeds
 * such numbers to frames(), which turns them into the rectangles of the page, the bar, its buttons
 * and the bottom view. Optional results matter throughout, since an empty one is not the same as
 * zero.
 */
#include "screens/BarLayout.h"

#include <gtest/gtest.h>

using namespace bar_layout;

TEST(BarLayout, BottomDistancesByModeStripAndNotch) {
    struct Case {
        const char* name;
        // In the rows the values are tab mode, strip, bar alpha, own bar height (0 for the
        // default) and whether the bottom inset counts. The default bar adds 49, the inset 34
        // upright or 20 in landscape, and the strip 20, so the first row is 49 + 34 + 20 = 103, or
        // 54 with the bar hidden.
        BottomSettings settings;
        bool portrait;
        int notHidden, hidden, atLoad;
    };
    const Case cases[] = {
        {"tab, notched, strip, default bar", {true, true, 1, 0, true}, true, 103, 54, 103},
        {"tab, notched, landscape", {true, true, 1, 0, true}, false, 89, 40, 89},
        {"tab, translucent bar drops the strip", {true, true, 0.5, 0, true}, true, 83, 34, 83},
        {"tab, own bar height, no notch", {true, false, 1, 60, false}, true, 60, 0, 60},
        {"single, strip, notched", {false, true, 1, 0, true}, true, 0, 54, 54},
        {"single, strip, notched landscape", {false, true, 1, 0, true}, false, 0, 40, 40},
        {"single, notched, inset not reserved", {false, false, 1, 0, false}, true, 0, 0, 0},
        {"single, no strip, notched", {false, false, 1, 0, true}, false, 0, 20, 20},
    };
    for (const Case& c : cases) {
        const BottomDistances d = bottomDistances(c.settings, c.portrait);
        EXPECT_EQ(d.tabBarNotHiddenHeight, c.notHidden) << c.name;
        EXPECT_EQ(d.tabBarHiddenHeight, c.hidden) << c.name;
        // At load a tab screen uses the distance with the bar showing, even when the bar is
        // translucent; a single page uses the hidden one.
        EXPECT_EQ(webViewBottomAtLoad(c.settings, d), c.atLoad) << c.name;
    }
    // After a rotation a translucent or hidden tab bar leaves only the hidden distance.
    const BottomSettings translucent{true, false, 0.5, 0, true};
    const BottomDistances d = bottomDistances(translucent, true);
    // The last argument tells whether the tab bar is hidden. It is false here, yet the translucent
    // bar still gives 34 and not 83.
    EXPECT_EQ(webViewBottomAfterRotation(translucent, d, false), d.tabBarHiddenHeight);
    const BottomSettings opaque{true, false, 1, 0, true};
    EXPECT_EQ(webViewBottomAfterRotation(opaque, bottomDistances(opaque, true), true), 34);
    EXPECT_EQ(webViewBottomAfterRotation(opaque, bottomDistances(opaque, true), false), 83);
}

TEST(BarLayout, BarAtLoad) {
    struct Case {
        int statusBar;
        bool navMenu;
        // Without the menu bar only the status bar's height remains, and only at full alpha: 20
        // stays 20 at alpha 1, but 44 becomes 0 at 0.9. With the menu bar, an alpha below 1 pulls
        // the page up by the whole bar, 20 + 44 = 64, so that it runs underneath.
        double alpha;
        double navHight, webViewTop, leftBtnTop;
        bool hidden;
    };
    const Case cases[] = {
        {44, true, 1, 88, 0, 44, false},   {20, true, 0.5, 64, -64, 20, false},
        {20, true, 0, 64, -64, 20, false}, {0, true, 1, 44, 0, 0, false},
        {20, false, 1, 20, 0, 20, true},   {44, false, 0.9, 0, 0, 44, true},
    };
    for (const Case& c : cases) {
        const LoadBar bar = loadBar(c.statusBar, c.navMenu, c.alpha);
        // The full height holds the status bar and a 44 point button row even when the bar itself
        // is hidden.
        EXPECT_EQ(bar.navBarHeight, float(c.statusBar + 44));
        EXPECT_EQ(bar.navHight, c.navHight) << c.statusBar << " " << c.alpha;
        EXPECT_EQ(bar.webViewTop, c.webViewTop) << c.statusBar << " " << c.alpha;
        EXPECT_EQ(bar.leftBtnTop, c.leftBtnTop);
        EXPECT_EQ(bar.navBarHideen, c.hidden);
    }
}

TEST(BarLayout, RotationLayoutTable) {
    struct Case {
        const char* name;
        RotationInputs in;
        // The full height and the height in use can differ: a plain landscape screen measures 20 +
        // 44 = 64 but shows 44. An upright screen with a hidden bar keeps the full height less the
        // button row, as in 88 - 44 = 44.
        float navBarHeight;
        double navHight, webViewTop;
        // An empty inset is expected for plain screens and hidden bars, while a notched upright
        // screen must give a real 0, so that an inset of 25 left from landscape is cleared.
        std::optional<double> leftBtnTop, inset;
    };
    // orientation, changeOri, status bar now, bar hidden, notched, page hid status bar, alpha
    const Case cases[] = {
        {"notched portrait", {1, false, 44, false, true, false, 1}, 88, 88, 0, 44, 0},
        {"notched landscape", {3, false, 0, false, true, false, 1}, 44, 44, 0, 0, 25},
        {"notched landscape translucent",
         {4, false, 0, false, true, false, 0.5},
         44,
         44,
         -44,
         0,
         25},
        {"plain landscape", {3, false, 20, false, false, false, 1}, 64, 44, 0, 0, std::nullopt},
        {"plain portrait", {1, false, 20, false, false, false, 1}, 64, 64, 0, 20, std::nullopt},
        // A bar measured without the status bar stays a whole button row high.
        {"plain portrait, status bar hidden",
         {1, false, 0, false, false, true, 1},
         44,
         44,
         0,
         0,
         std::nullopt},
        {"plain portrait, fixed heights, status bar hidden",
         {1, true, 0, false, false, true, 1},
         64,
         44,
         0,
         0,
         std::nullopt},
        {"fixed heights keep the notch", {1, true, 0, false, true, false, 1}, 88, 88, 0, 44, 0},
        {"fixed heights in landscape", {3, true, 0, false, true, false, 1}, 64, 44, 0, 0, 25},
        {"hidden bar, notched", {1, false, 44, true, true, false, 1}, 88, 44, 0, 44, std::nullopt},
        {"hidden bar, notched, no status bar",
         {1, false, 0, true, true, true, 1},
         44,
         0,
         0,
         44,
         std::nullopt},
        {"hidden bar, plain", {1, false, 20, true, false, false, 1}, 64, 20, 0, 20, std::nullopt},
        {"hidden bar, landscape", {4, false, 20, true, false, false, 1}, 64, 0, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const RotationLayout out = rotationLayout(c.in);
        EXPECT_TRUE(out.moveBar) << c.name;
        EXPECT_EQ(out.navBarHeight, c.navBarHeight) << c.name;
        EXPECT_EQ(out.navHight, c.navHight) << c.name;
        EXPECT_EQ(out.webViewTop, c.webViewTop) << c.name;
        EXPECT_EQ(out.leftBtnTop, c.leftBtnTop) << c.name;
        EXPECT_EQ(out.buttonInset, c.inset) << c.name;
    }
    // Upside down only the heights change.
    const RotationLayout upsideDown = rotationLayout({2, true, 20, false, true, false, 1});
    EXPECT_FALSE(upsideDown.moveBar);
    // The fixed heights count 44 for the notched status bar although it measures 20 now, so the
    // sum is 88 and not 64.
    EXPECT_EQ(upsideDown.navBarHeight, 88);
    EXPECT_FALSE(upsideDown.bottomPortrait);
}

TEST(BarLayout, StatusBarSignalTable) {
    struct Case {
        bool hidden, notched, barHidden, landscape;
        std::optional<double> leftBtnTop;
        // With the bar showing, the height is the button's top plus 44, as in 24 + 44 = 68 for a
        // notched screen without its status bar. With the bar hidden, only the status bar's own
        // share is left: 44 notched, 20 plain, and 0 in landscape or when the status bar is hidden
        // too.
        double navHight;
    };
    const Case cases[] = {
        {true, true, false, false, 24, 68},   {true, true, true, false, std::nullopt, 0},
        {true, false, false, false, 0, 44},   {true, false, true, false, std::nullopt, 0},
        {false, true, false, false, 44, 88},  {false, true, true, false, 44, 44},
        {false, false, false, false, 20, 64}, {false, false, true, false, std::nullopt, 20},
        {true, true, false, true, 0, 44},     {false, false, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        const StatusBarLayout out = statusBarLayout(c.hidden, c.notched, c.barHidden, c.landscape);
        EXPECT_EQ(out.leftBtnTop, c.leftBtnTop) << c.hidden << c.notched << c.barHidden;
        EXPECT_EQ(out.navHight, c.navHight) << c.hidden << c.notched << c.barHidden;
    }
}

TEST(BarLayout, PageHidesAndShowsTheBar) {
    struct Case {
        const char* name;
        NavBarMoveInputs in;
        double navHight;
        // An opaque bar leaves the page's offset alone on hiding and sets it to 0 on showing. A
        // translucent one needs the negative bar height both times, -20 and then -64, to keep the
        // page under it.
        std::optional<double> webViewTop, leftBtnTop;
        // The usual move takes half a second. Where the page had hidden the status bar, showing
        // takes 0.5 for each 44 points of H: 88 gives 1.0, and 64 gives about 0.73.
        double seconds;
    };
    // hide, landscape, notched, page hid status bar, status bar hidden, H, bar now, translucent
    const Case cases[] = {
        {"plain hide",
         {true, false, false, false, false, 64, 64, false},
         20,
         std::nullopt,
         std::nullopt,
         0.5},
        {"plain show",
         {false, false, false, false, false, 64, 20, false},
         64,
         0,
         std::nullopt,
         0.5},
        {"translucent hide",
         {true, false, false, false, false, 64, 64, true},
         20,
         -20,
         std::nullopt,
         0.5},
        {"translucent show",
         {false, false, false, false, false, 64, 20, true},
         64,
         -64,
         std::nullopt,
         0.5},
        {"notched hide",
         {true, false, true, false, false, 88, 88, false},
         0,
         std::nullopt,
         44,
         0.5},
        {"notched show, page hid status bar",
         {false, false, true, true, true, 88, 0, false},
         68,
         0,
         24,
         1.0},
        {"plain show, no status bar",
         {false, false, false, true, true, 64, 0, false},
         44,
         0,
         0,
         0.5 * 64 / 44},
        // Measured without a status bar, the bar never drops below a button row.
        {"plain show, measured without status bar",
         {false, false, false, true, true, 44, 0, false},
         44,
         0,
         0,
         0.5},
        {"landscape show", {false, true, true, false, true, 44, 0, false}, 44, 0, 0, 0.5},
        {"landscape hide",
         {true, true, false, false, false, 64, 44, false},
         0,
         std::nullopt,
         0,
         0.5 * 24 / 44},
    };
    for (const Case& c : cases) {
        const NavBarMove out = navBarMove(c.in);
        EXPECT_EQ(out.navHight, c.navHight) << c.name;
        EXPECT_EQ(out.webViewTop, c.webViewTop) << c.name;
        EXPECT_EQ(out.leftBtnTop, c.leftBtnTop) << c.name;
        // Durations such as 0.5 * 64 / 44 have no exact binary value, so they are compared within
        // rounding; the heights are whole numbers and must match exactly.
        EXPECT_DOUBLE_EQ(out.seconds, c.seconds) << c.name;
    }
}

TEST(BarLayout, FramesGiveThePageItsHeight) {
    // Notched portrait in tab mode with the strip: 812 - 88 - 103.
    BarGeometry portrait{88, 0, 103, 44, 0, 0};
    Frames f = frames(QSize(375, 812), portrait);
    EXPECT_EQ(f.container, QRect(0, 88, 375, 621));
    EXPECT_EQ(f.navView, QRect(0, 0, 375, 88));
    EXPECT_EQ(f.leftButton.top(), 44);
    EXPECT_EQ(f.leftVisible, f.leftButton);
    // The bottom view starts where the page ends, 88 + 621 = 709, with neither gap nor overlap.
    EXPECT_EQ(f.bottomView, QRect(0, 709, 375, 103));

    // The same in landscape: 375 - 44 - 89, the buttons inset from the sides.
    BarGeometry landscape{44, 0, 89, 0, 25, 25};
    f = frames(QSize(812, 375), landscape);
    EXPECT_EQ(f.container.height(), 242);
    EXPECT_EQ(f.leftButton.left(), 8 + 25);
    // QRect::right() is the last column inside the rectangle, one less than left plus width, hence
    // the final 1.
    EXPECT_EQ(f.rightButton.right(), 812 - 8 - 25 - 1);
    // The title stays clear of both buttons, and centred.
    EXPECT_FALSE(f.titleLabel.intersects(f.leftButton));
    EXPECT_FALSE(f.titleLabel.intersects(f.rightButton));
    // The centre of an 812 wide span, columns 0 to 811, rounds down to 405.
    EXPECT_EQ(f.titleLabel.center().x(), 812 / 2 - 1);

    // A translucent bar runs the page under it; a shrinking bar shows part of its buttons.
    f = frames(QSize(375, 667), {40, -64, 0, 20, 0, 0});
    // 40 - 64 would put the page at -24; its top is held at 0 and it keeps the full height.
    EXPECT_EQ(f.container, QRect(0, 0, 375, 667));
    // The button starts at 20 and the bar ends at 40, so 20 points of it show. In the next case
    // the bar ends at 20, where the button begins, and nothing does.
    EXPECT_EQ(f.leftVisible.height(), 20);
    f = frames(QSize(375, 667), {20, 0, 0, 20, 0, 0});
    EXPECT_TRUE(f.leftVisible.isEmpty());
}
