#include "shell/SlideGeometry.h"

#include <gtest/gtest.h>

TEST(SlideGeometry, FollowsTheSliderType) {
    struct Case {
        long long type;
        double scale;
        int containerStyle;
        int menuStyle;
    };
    const double shrink = (812.0 - 150) / 812;
    const Case cases[] = {{0, shrink, 0, 0}, {1, 1.0, 0, 0}, {2, 1.0, 1, 1}, {-3, 1.0, 1, 1}};
    for (const Case& c : cases) {
        const SlideGeometry g = slideGeometry(c.type, 375, 812);
        EXPECT_FLOAT_EQ(g.contentOffset, 247.5f) << c.type;
        EXPECT_FLOAT_EQ(g.menuTravel, 247.5f) << c.type;
        EXPECT_DOUBLE_EQ(g.contentScale, c.scale) << c.type;
        EXPECT_EQ(g.containerStyle, c.containerStyle) << c.type;
        EXPECT_EQ(g.menuStyle, c.menuStyle) << c.type;
        EXPECT_EQ(g.menuContentWidth, 247) << c.type;
        EXPECT_FLOAT_EQ(g.judgeOffset, 80.f) << c.type;
    }
}
