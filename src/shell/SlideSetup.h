#pragma once

#include <QSizeF>

class SliderViewController;

/// Gives the slide container its offsets, scale and style by `Slidertype` for a screen of
/// `screen` points, its left menu and the block that poses the menu. Runs before the container
/// loads.
void setUpSlideContainer(SliderViewController* slider, QSizeF screen);
