#pragma once

#include <QRectF>

/// The arithmetic of the drawn tab bar and its up-menu, without widgets.
namespace tab_geometry {

/// The bar's height: the configured `bottom_menu_height` plus the home-indicator inset when
/// it is set, else 83 / 69 notched (portrait / landscape) and 49 otherwise. The same rule
/// holds at start and after a rotation, so the page's own inset and the bar always agree.
int barHeight(int configuredHeight, bool notched, bool landscape);

/// How far the buttons' bottom edge stays above the bar's bottom edge.
int rowInset(bool notched, bool landscape);

/// Where a tab button draws its icon and its title inside a `width` × `height` button.
struct ButtonContent {
    QRectF image;
    QRectF title;
};
ButtonContent buttonContent(double width, double height, QSizeF imageSize, bool hasTitle,
                            bool hasImage);

/// The frame of tab `index`'s up-menu with `rows` rows of 40 points, shown above the bar of
/// `barHeight` in a `width` × `height` view holding `tabs` columns one point apart.
QRectF upMenuFrame(double width, double height, int tabs, int index, int rows, double barHeight);

/// Where the strip's top goes for a bar whose top edge is at `barTop`: just above the bar,
/// but never into the home indicator's room while the bar is (mostly) out of view.
double stripTop(double viewHeight, double barTop, bool notched, bool landscape);

/// Seconds a bar at `barTop` needs to travel to `targetTop`: a full travel takes 0.5.
double barTravelSeconds(double barTop, double targetTop, double barHeight);

} // namespace tab_geometry
