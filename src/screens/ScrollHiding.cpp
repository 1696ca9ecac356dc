/*
 * Works out how the bars follow a drag and where they come to rest. A scroll step measures the
 * offset against an anchor, fills in only the values that change and returns the anchor for the
 * next step. Nothing is remembered between calls, so the chrome must carry the bars' current
 * positions.
 */
#include "screens/ScrollHiding.h"

#include <algorithm>

namespace scroll_hiding {

namespace {
// A page must scroll more than one button row before its bars give way.
constexpr double kMinimumRange = 44;
} // namespace

std::optional<Step> scrollStep(const Chrome& chrome, float startY, double offsetY,
                               double scrollRange) {
    // The bounce branch below returns a negative anchor, so steps stop here until a new anchor is
    // set.
    if (startY < 0 || scrollRange <= kMinimumRange) return std::nullopt;
    Step step;
    if (offsetY < 0 || offsetY > scrollRange) {
        // Bouncing past an end brings everything back and waits for the next drag.
        step.startY = -10;
        step.showBars = true;
        return step;
    }
    const double delta = offsetY - startY;
    const bool navMoves = chrome.navMenu && chrome.hideNav;
    const bool tabMoves = chrome.tabMode && chrome.hideTab && chrome.tabBar.has_value();
    if (delta > 0) {
        if (navMoves && chrome.navHight > chrome.fullBar - 44)
            step.navHight = std::max(chrome.fullBar - 44, chrome.navHight - delta);
        if (tabMoves && chrome.tabBar->top() < chrome.viewHeight) {
            QRectF bar = *chrome.tabBar;
            // The bar crosses its own height in 44 points of drag: at height 48, a delta of 11
            // moves it 12.
            const double y =
                std::min(chrome.viewHeight, bar.y() + bar.height() * delta / kMinimumRange);
            bar.moveTop(y);
            step.tabBar = bar;
            step.replaceStrip = true;
            // A fully shown bar gives tabBarNotHiddenHeight; the value falls as the bar slides
            // out, but not below tabBarHiddenHeight.
            if (chrome.tabbarAlpha >= 1 && chrome.webViewBottom >= chrome.tabBarHiddenHeight)
                step.webViewBottom =
                    std::max(double(chrome.tabBarHiddenHeight),
                             chrome.viewHeight - y + chrome.tabBarNotHiddenHeight - bar.height());
        }
    } else if (delta < 0) {
        if (navMoves && chrome.navHight < chrome.fullBar) {
            // The page holds still while the bar grows back.
            step.holdOffsetY = startY;
            step.navHight = std::min(chrome.fullBar, chrome.navHight - delta);
        }
        if (tabMoves && chrome.tabBar->top() + chrome.tabBar->height() > chrome.viewHeight) {
            QRectF bar = *chrome.tabBar;
            const double y = std::max(chrome.viewHeight - bar.height(),
                                      bar.y() + bar.height() * delta / kMinimumRange);
            bar.moveTop(y);
            step.tabBar = bar;
            step.unhideTab = true;
            step.replaceStrip = true;
            if (chrome.tabbarAlpha == 1)
                step.webViewBottom =
                    chrome.viewHeight - y + chrome.tabBarNotHiddenHeight - bar.height();
        }
    }
    // A held page keeps the old anchor; otherwise the anchor moves along, so the next delta covers
    // only new movement.
    step.startY = step.holdOffsetY ? startY : float(offsetY);
    return step;
}

SnapResult snap(const Chrome& chrome, float startY, double scrollRange) {
    SnapResult out;
    if (startY < 0 || scrollRange <= kMinimumRange) return out;
    // 22 is half of the 44 points the bar can lose: with a full bar of 64, a height of 42 hides
    // and 43 shows.
    if (chrome.hideNav) out.nav = chrome.navHight > chrome.fullBar - 22 ? Snap::Show : Snap::Hide;
    if (chrome.hideTab && chrome.tabBar) {
        const double visible = chrome.viewHeight - chrome.tabBar->top();
        out.tab = visible > chrome.tabBar->height() / 2 ? Snap::Show : Snap::Hide;
    }
    return out;
}

} // namespace scroll_hiding
