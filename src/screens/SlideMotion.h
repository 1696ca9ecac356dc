#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

/// The arithmetic of the slide container, without widgets: where a pan puts the main pane and
/// the menu, and what a released pan settles on.
namespace slide {

/// The menu's content pose: scale 1 at offset 0 is open; the closed pose is the container's
/// scale at minus the menu's travel.
struct MenuPose {
    double scale = 1;
    double offset = 0;
};

/// One step of the pan on the main pane.
struct PanStep {
    /// Whether the main pane follows the finger (it stops once it reaches the open offset).
    bool movesPane = false;
    /// The pane's scale and left edge while it follows.
    double paneScale = 1;
    double paneX = 0;
    MenuPose menu;
};

/// The pan on the main pane has brought its left edge to `x`; the pane's left edge was at
/// `paneX` before this step. `offset`, `scale` and `travel` are the open pane's left edge, its
/// scale and the menu's travel. Nothing when `x` is not to the right of the closed position.
/// The scale follows the position of the step before, as the pane has always done.
std::optional<PanStep> mainPanStep(double x, double paneX, double offset, double scale,
                                   double travel);

enum class Settle { Open, Close, Unchanged };

/// A released pan on the main pane: `x` is where its left edge would be, from the pan's way in
/// the pane's own (scaled) coordinates. Past `judge` it opens when the menu may show, and
/// leaves everything as it is when not; anywhere else it closes. There is no right pane, so a
/// pan far to the left closes too rather than leaving the pane halfway.
Settle mainPanSettle(double x, double judge, bool leftAllowed);
/// A released pan on the overlay menu: `way` is how far it went to the left. Less than `judge`
/// keeps the menu open.
Settle menuPanSettle(double way, double judge, bool leftAllowed);

/// Only a drag that is mainly horizontal moves the menu; the others stay the page's.
bool isHorizontal(QPointF translation);

/// Where the main pane is drawn at left edge `x` and `scale`, shrunk about its centre.
QRectF paneFrame(QSizeF size, double x, double scale);

/// The dim over the page under the overlay menu at a content offset: none when closed, 0.5
/// when open.
double overlayDim(double offset, double travel);

/// Whether the moved pane casts a shadow on a device with this machine identifier: the old
/// and slow ones draw none.
bool castsShadow(const QString& machine);

} // namespace slide
