/*
 * Computes the poses of a pan, the state it settles on when released, and how the pane, dim and
 * shadow are drawn. The functions work from their arguments alone, so the caller keeps the pane's
 * position between steps.
 */
#include "screens/SlideMotion.h"

#include <algorithm>
#include <cmath>

namespace slide {

std::optional<PanStep> mainPanStep(double x, double paneX, double offset, double scale,
                                   double travel) {
    if (x <= 0 || offset <= 0) return std::nullopt;
    PanStep step;
    // The menu's offset rises to 0 as x reaches the open offset: with offset 160 and travel 100, x
    // at 80 gives -50.
    const double e = (x - offset) / offset * travel;
    if (e < 0 && paneX <= offset) {
        const double r = paneX / offset;
        step.movesPane = true;
        step.paneScale = 1 - r * (1 - scale);
        step.paneX = x;
        step.menu = {r * (1 - scale) + scale, e};
    } else {
        step.menu = {1, 0};
    }
    return step;
}

Settle mainPanSettle(double x, double judge, bool leftAllowed) {
    if (x > judge) return leftAllowed ? Settle::Open : Settle::Unchanged;
    return Settle::Close;
}

Settle menuPanSettle(double way, double judge, bool leftAllowed) {
    return way < judge && leftAllowed ? Settle::Open : Settle::Close;
}

bool isHorizontal(QPointF translation) {
    return std::abs(translation.x()) > std::abs(translation.y());
}

QRectF paneFrame(QSizeF size, double x, double scale) {
    const double height = size.height() * scale;
    return {x, (size.height() - height) / 2, size.width() * scale, height};
}

double overlayDim(double offset, double travel) {
    // Zero travel would divide by zero below, so the dim is then all or nothing.
    if (travel <= 0) return offset >= 0 ? 0.5 : 0;
    return std::clamp((offset / travel + 1) * 0.5, 0.0, 0.5);
}

bool castsShadow(const QString& machine) {
    QString model = machine;
    // Without the comma the numbers join: iPhone3,1 reads as 31, under the limit of 40, while
    // iPhone4,1 reads as 41 and casts a shadow.
    model.remove(QLatin1Char(','));
    const struct {
        const char* family;
        int below;
    } quiet[] = {{"iPhone", 40}, {"iPod", 40}, {"iPad", 25}};
    for (const auto& rule : quiet) {
        const QLatin1String family(rule.family);
        if (!model.startsWith(family)) continue;
        // The leading number of the rest; none reads as 0.
        const QString rest = model.mid(family.size());
        qsizetype digits = 0;
        while (digits < rest.size() && rest.at(digits).isDigit())
            ++digits;
        return rest.left(digits).toLongLong() >= rule.below;
    }
    // Machines outside the three families cast a shadow.
    return true;
}

} // namespace slide
