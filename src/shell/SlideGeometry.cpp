/*
 * Takes the slide distances from the screen's width and type 0's scale from its height.
 */
#include "shell/SlideGeometry.h"

SlideGeometry slideGeometry(long long sliderType, double width, double height) {
    SlideGeometry g;
    const float p = float(width * 0.66);
    g.contentOffset = p;
    g.menuTravel = p;
    if (sliderType == 0) {
        g.contentScale = (height - 150) / height;
    } else if (sliderType != 1) {
        g.containerStyle = 1;
        g.menuStyle = 1;
    }
    // A width of 375 gives 247.5, cut to 247.
    g.menuContentWidth = int(g.contentOffset);
    g.judgeOffset = 80;
    return g;
}
