/*
 * Works out sizes, positions and travel times for the tab bar, its buttons, the up-menu and the
 * strip above the bar. Each function depends on its arguments and, for the home indicator's room,
 * on ui::bottomInset; no state is kept between calls.
 */
#include "screens/TabGeometry.h"

#include "ui/Notch.h"

#include <QSizeF>
#include <cmath>

namespace tab_geometry {

int barHeight(int configuredHeight, bool notched, bool landscape) {
    if (configuredHeight != 0) return configuredHeight + ui::bottomInset(notched, landscape);
    if (!notched) return 49;
    return landscape ? 69 : 83;
}

int rowInset(bool notched, bool landscape) {
    return ui::bottomInset(notched, landscape);
}

ButtonContent buttonContent(double width, double height, QSizeF imageSize, bool hasTitle,
                            bool hasImage) {
    ButtonContent content;
    if (!imageSize.isEmpty()) {
        const double titleRoom = hasTitle ? 0.4 * height : 0;
        content.image =
            QRectF((width - imageSize.width()) / 2, (height - titleRoom - imageSize.height()) / 2,
                   imageSize.width(), imageSize.height());
    } else if (hasTitle) {
        // Without a usable image size a 24-point frame stands in; at height 50 its top is (30 -
        // 24) / 2 + 4.5 = 7.5.
        content.image = QRectF((width - 24) / 2, (0.6 * height - 24) / 2 + 4.5, 24, 24);
    } else {
        content.image = QRectF((width - 24) / 2, (height - 24) / 2 + 4.5, 30, 30);
    }
    content.title =
        hasImage ? QRectF(0, 0.6 * height + 1, width, 0.4 * height) : QRectF(0, 0, width, height);
    return content;
}

QRectF upMenuFrame(double width, double height, int tabs, int index, int rows, double barHeight) {
    // Counting at least one tab avoids dividing by zero. Four tabs in 320 points leave (320 - 5) /
    // 4 = 78.75 each, and tab 1 starts at 80.75.
    const int n = tabs > 0 ? tabs : 1;
    const double w = (width - (n + 1)) / n;
    const double x = w * index + index + 1;
    const double h = rows * 40.0;
    // The list ends on the bar's top edge, so that no bar height hides its last row.
    return QRectF(x, height - h - barHeight, w, h);
}

double stripTop(double viewHeight, double barTop, bool notched, bool landscape) {
    const int inset = ui::bottomInset(notched, landscape);
    if (notched && viewHeight - barTop < inset) return viewHeight - inset - 20;
    return barTop - 20;
}

double barTravelSeconds(double barTop, double targetTop, double barHeight) {
    // A bar without height has no travel to measure and would divide by zero.
    if (barHeight <= 0) return 0;
    return std::abs(targetTop - barTop) / barHeight * 0.5;
}

} // namespace tab_geometry
