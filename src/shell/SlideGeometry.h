#pragma once

/// How the slide container and its left menu are laid out for a `Slidertype`.
struct SlideGeometry {
    float contentOffset = 0;   // how far the main pane moves when the menu opens
    double contentScale = 1.0; // the main pane's scale while the menu is open
    float menuTravel = 0;      // how far the menu content travels
    int containerStyle = 0;    // 1: the menu slides over the main pane
    int menuStyle = 0;         // 1: the content view holds the background image
    int menuContentWidth = 0;
    float judgeOffset = 80; // a pan past this opens the menu on release
};

/// The geometry for a screen `width` × `height` points: P = 0.66 W as a 32-bit float; type 0
/// (or missing) shrinks the main pane to (H − 150) / H, 1 slides it at full size, any other
/// type slides the menu over it.
SlideGeometry slideGeometry(long long sliderType, double width, double height);
