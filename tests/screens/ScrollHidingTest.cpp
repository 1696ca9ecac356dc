#include "screens/ScrollHiding.h"

#include <gtest/gtest.h>

using namespace scroll_hiding;

namespace {
Chrome plainBar() {
    Chrome chrome;
    chrome.navMenu = true;
    chrome.hideNav = true;
    chrome.fullBar = 64;
    chrome.navHight = 64;
    chrome.viewHeight = 667;
    return chrome;
}

// Drags the page by `steps` from offset `from`, feeding each answer into the next step, as
// the screen does; answers the bar's height at the end and the anchor.
std::pair<double, float> drag(Chrome chrome, double from, std::initializer_list<double> steps,
                              double range = 2000) {
    float startY = float(from);
    double offset = from;
    for (double move : steps) {
        offset += move;
        const auto step = scrollStep(chrome, startY, offset, range);
        if (!step) continue;
        if (step->navHight) chrome.navHight = *step->navHight;
        startY = step->startY;
        if (step->holdOffsetY) offset = *step->holdOffsetY;
    }
    return {chrome.navHight, startY};
}
} // namespace

TEST(ScrollHiding, TheBarFollowsTheFingerWithinItsRange) {
    // Up by 10 and 30: the bar shrinks to its status area and no further.
    EXPECT_EQ(drag(plainBar(), 100, {10}).first, 54);
    EXPECT_EQ(drag(plainBar(), 100, {10, 30, 30}).first, 20);
    // Back down: the bar grows again and the page holds still meanwhile.
    Chrome shrunk = plainBar();
    shrunk.navHight = 20;
    const auto step = scrollStep(shrunk, 300, 290, 2000);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->navHight, 30);
    EXPECT_EQ(step->holdOffsetY, 300);
    EXPECT_EQ(step->startY, 300);
    EXPECT_EQ(drag(shrunk, 300, {-10, -50}).first, 64);
    // Without the setting, or without a bar, nothing moves; the anchor still follows.
    Chrome off = plainBar();
    off.hideNav = false;
    EXPECT_EQ(drag(off, 100, {30}), std::make_pair(64.0, 130.0f));
    Chrome noBar = plainBar();
    noBar.navMenu = false;
    EXPECT_EQ(drag(noBar, 100, {30}).first, 64);
}

TEST(ScrollHiding, ShortPagesNegativeAnchorsAndBounces) {
    // A page only 40 points taller than its frame never hides the bars.
    EXPECT_FALSE(scrollStep(plainBar(), 0, 30, 40));
    EXPECT_EQ(snap(plainBar(), 0, 40).nav, Snap::Keep);
    // A negative anchor ignores scrolling until the next drag.
    EXPECT_FALSE(scrollStep(plainBar(), -10, 30, 2000));
    // Past either end: every bar comes back and scrolling waits for the next drag.
    for (double offset : {-5.0, 2001.0}) {
        const auto step = scrollStep(plainBar(), 100, offset, 2000);
        ASSERT_TRUE(step);
        EXPECT_TRUE(step->showBars);
        EXPECT_EQ(step->startY, -10);
        EXPECT_FALSE(step->navHight);
    }
}

TEST(ScrollHiding, SnapAfterASlowDrag) {
    // Without a notch: 21 points up snaps back to the full bar, 23 points hides it.
    struct Case {
        double drag;
        Snap nav;
    };
    for (const Case c : {Case{21, Snap::Show}, Case{22, Snap::Hide}, Case{23, Snap::Hide},
                         Case{5, Snap::Show}, Case{60, Snap::Hide}}) {
        Chrome chrome = plainBar();
        const auto [bar, anchor] = drag(chrome, 100, {c.drag});
        chrome.navHight = bar;
        EXPECT_EQ(snap(chrome, anchor, 2000).nav, c.nav) << c.drag;
    }
    // After a bounce the anchor is negative and nothing snaps.
    EXPECT_EQ(snap(plainBar(), -10, 2000).nav, Snap::Keep);
}

TEST(ScrollHiding, TheTabBarSlidesInStep) {
    Chrome chrome = plainBar();
    chrome.tabMode = true;
    chrome.hideTab = true;
    chrome.tabBar = QRectF(0, 667 - 49, 375, 49);
    chrome.webViewBottom = 49;
    chrome.tabBarNotHiddenHeight = 49;

    // 22 points up moves the tab bar half its height down, and the page's bottom with it.
    auto step = scrollStep(chrome, 100, 122, 2000);
    ASSERT_TRUE(step);
    ASSERT_TRUE(step->tabBar);
    EXPECT_DOUBLE_EQ(step->tabBar->top(), 667 - 24.5);
    EXPECT_DOUBLE_EQ(*step->webViewBottom, 24.5);
    EXPECT_TRUE(step->replaceStrip);
    // It never leaves the screen's bottom by more than its height.
    step = scrollStep(chrome, 100, 300, 2000);
    EXPECT_EQ(step->tabBar->top(), 667);
    EXPECT_EQ(*step->webViewBottom, 0);

    // Coming back it is shown again, but never rises above its place.
    chrome.tabBar = QRectF(0, 667, 375, 49);
    step = scrollStep(chrome, 300, 200, 2000);
    EXPECT_TRUE(step->unhideTab);
    EXPECT_EQ(step->tabBar->top(), 667 - 49);
    EXPECT_EQ(*step->webViewBottom, 49);

    // At rest, more than half of it visible shows it, less hides it.
    chrome.tabBar = QRectF(0, 667 - 25, 375, 49);
    EXPECT_EQ(snap(chrome, 100, 2000).tab, Snap::Show);
    chrome.tabBar = QRectF(0, 667 - 24, 375, 49);
    EXPECT_EQ(snap(chrome, 100, 2000).tab, Snap::Hide);
}
