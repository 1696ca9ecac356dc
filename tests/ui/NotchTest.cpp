/*
 * Checks the notch, inset, status bar and radio label functions against small tables of inputs and
 * expected results. They are called directly with plain values, so no window or fake device is
 * needed and the tests do not depend on each other.
 */
#include "ui/Notch.h"
#include "ui/StatusBar.h"

#include <gtest/gtest.h>

// The empty braces make a QSize of -1 by -1, a separate case from a zero width.
TEST(Notch, ScreenModesThatHaveANotch) {
    const struct {
        QSize mode;
        bool notched;
    } cases[] = {
        {{1242, 2688}, true}, {{1125, 2436}, true},  {{828, 1792}, true},
        {{750, 1334}, false}, {{1242, 2208}, false}, {{2436, 1125}, false}, // turned: not a mode
        {{}, false},          {{0, 2436}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::isNotched(c.mode), c.notched) << c.mode.width() << "x" << c.mode.height();
    // The cast picks the pointer overload; no screen means no notch.
    EXPECT_FALSE(ui::isNotched(static_cast<const platform::Screen*>(nullptr)));
}

// Hiding the bar takes its height to 0 but leaves the bottom inset at 34.
TEST(Notch, InsetsAndStatusBarHeights) {
    const struct {
        bool notched, landscape, hidden;
        int bottom, bar;
    } cases[] = {
        {true, false, false, 34, 44}, {true, true, false, 20, 0}, {false, false, false, 0, 20},
        {false, true, false, 0, 20},  {true, false, true, 34, 0}, {false, false, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.notched << c.landscape << c.hidden);
        EXPECT_EQ(ui::bottomInset(c.notched, c.landscape), c.bottom);
        EXPECT_EQ(ui::statusBarHeight(c.notched, c.landscape, c.hidden), c.bar);
    }
}

// A technology without a known generation gives an empty label.
TEST(StatusBar, RadioGenerationLabels) {
    const struct {
        const char* technology;
        const char* label;
    } cases[] = {{"LTE", "4G"},  {"WCDMA", "3G"},  {"eHRPD", "3G"}, {"HSDPA", "3G"},
                 {"GPRS", "2G"}, {"CDMA1x", "2G"}, {"", ""},        {"NR", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ui::radioGenerationLabel(c.technology), QString(c.label)) << c.technology;
}
