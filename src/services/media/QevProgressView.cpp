/*
 * Paints a progress value as a ring, a pie or a sector, with the colours, font and text offset
 * taken from an appearance object. The setters only store their value and ask for a repaint;
 * paintEvent picks the style by the appearance's type, and the ring and pie then pass on to the
 * text drawing. A view without an appearance takes the shared one at its first paint or first
 * request and holds on to it. Those views look at one and the same object, so a change made to it
 * shows in each of them at its next repaint.
 */
#include "services/media/QevProgressView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Replaces the alpha instead of multiplying it: a colour at 0.1 passed with 0.05 comes back at
// 0.05, not 0.005.
QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(float(alpha));
    return colour;
}

// Qt's arcs run anticlockwise in sixteenths of a degree; ours start at the top and run
// clockwise.
constexpr int kTop = 90 * 16;
// Negative spans run clockwise in Qt: 0.25 becomes -(0.25 * 360 * 16) = -1440, a quarter turn from
// the top to three o'clock.
int clockwiseSpan(float progress) {
    return -int(std::lround(double(progress) * 360.0 * 16.0));
}

QRectF circleAround(QPointF centre, double radius) {
    return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

} // namespace

QevProgressAppearance::QevProgressAppearance() {
    setSchemeColor(Qt::white);
    percentageTextFont = QFont();
    percentageTextFont.setPixelSize(10);
}

std::shared_ptr<QevProgressAppearance> QevProgressAppearance::progressAppearance() {
    // The static keeps a reference of its own, so the shared appearance outlives the views that
    // use it.
    static const auto shared = std::make_shared<QevProgressAppearance>();
    return shared;
}

// Overwrites the three derived colours, so a tint of one's own has to be set after the scheme
// colour. The alpha of `colour` itself does not reach them.
void QevProgressAppearance::setSchemeColor(const QColor& colour) {
    m_schemeColor = colour;
    progressTintColor = withAlpha(colour, 1.0);
    backgroundTintColor = withAlpha(colour, 0.1);
    percentageTextColor = withAlpha(colour, 1.0);
}

QevProgressView::QevProgressView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    resize(40, 40);
}

void QevProgressView::setProgress(float progress) {
    m_progress = progress;
    update();
}

std::shared_ptr<QevProgressAppearance> QevProgressView::progressAppearance() {
    if (!m_appearance) m_appearance = QevProgressAppearance::progressAppearance();
    return m_appearance;
}

void QevProgressView::setProgressAppearance(std::shared_ptr<QevProgressAppearance> appearance) {
    // Null is accepted: the next call of progressAppearance(), at the latest in the repaint, puts
    // the shared one in its place.
    m_appearance = std::move(appearance);
    update();
}

void QevProgressView::paintEvent(QPaintEvent*) {
    const std::shared_ptr<QevProgressAppearance> appearance = progressAppearance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const QPointF centre = bounds.center();

    if (appearance->type == 0) {
        // Half the pen's width lies outside the arc's radius. In a view 40 wide the radius is
        // 17.5, and the stroke of 5 ends exactly at the edge, at 20.
        const double radius = (bounds.width() - 5) / 2;
        QPen pen(appearance->backgroundTintColor, 5, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.drawArc(circleAround(centre, radius), kTop, -360 * 16);
        pen.setColor(appearance->progressTintColor);
        painter.setPen(pen);
        painter.drawArc(circleAround(centre, radius), kTop, clockwiseSpan(m_progress));
        if (appearance->showPercentage) drawTextInContext(painter, *appearance);
    } else if (appearance->type == 1) {
        const QRectF disc = bounds.adjusted(2, 2, -2, -2);
        // The clip set below must be gone before the percentage is drawn, or the text would be cut
        // to the slice.
        painter.save();
        painter.setPen(QPen(withAlpha(appearance->progressTintColor, 0.2), 2));
        painter.setBrush(withAlpha(appearance->backgroundTintColor, 0.05));
        painter.drawEllipse(disc);
        // The slice of the progress, a little larger than the disc, is the clip for the bright
        // copy of it.
        QPainterPath slice(centre);
        // QPainterPath takes whole degrees, not sixteenths, so clockwiseSpan() does not fit here.
        // At a width of 40 the slice's radius is 22 while the disc's outline ends at 19, so the
        // curved edge of the clip never cuts the outline.
        slice.arcTo(circleAround(centre, (bounds.width() + 4) / 2), 90,
                    -double(m_progress) * 360.0);
        slice.closeSubpath();
        painter.setClipPath(slice);
        painter.setPen(QPen(appearance->progressTintColor, 2));
        painter.setBrush(appearance->backgroundTintColor);
        painter.drawEllipse(disc);
        painter.restore();
        if (appearance->showPercentage) drawTextInContext(painter, *appearance);
    } else {
        const QRectF disc = bounds.adjusted(2, 2, -2, -2);
        painter.setPen(QPen(appearance->progressTintColor, 2));
        painter.setBrush(withAlpha(appearance->backgroundTintColor, 0.1));
        painter.drawEllipse(disc);
        painter.setPen(Qt::NoPen);
        painter.setBrush(appearance->progressTintColor);
        // Leaves a gap inside the outline: at a width of 40 the sector's radius is 15, and the
        // outline's inner edge lies at 17.
        painter.drawPie(circleAround(centre, (bounds.width() - 4) / 2 - 3), kTop,
                        clockwiseSpan(m_progress));
    }
}

QString QevProgressView::percentageText(float progress) {
    // Truncated, not rounded: 0.999 is still 99 %.
    return QStringLiteral("%1%").arg(int(progress * 100));
}

void QevProgressView::drawTextInContext(QPainter& painter,
                                        const QevProgressAppearance& appearance) {
    const QString text = percentageText(m_progress);
    const QFontMetricsF metrics(appearance.percentageTextFont);
    const double textWidth = metrics.horizontalAdvance(text);
    // Centred, then moved 3 to the right: in a view 40 wide, a text of 20 without an offset starts
    // at 20 + 3 - 10 = 13.
    const double x =
        appearance.percentageTextOffset.x() + std::floor(float(width()) / 2) + 3 - textWidth / 2;
    const double y = appearance.percentageTextOffset.y() + std::floor(float(height()) / 2) - 6;
    painter.setFont(appearance.percentageTextFont);
    painter.setPen(appearance.percentageTextColor);
    // The position is the text's top left, not its baseline.
    painter.drawText(QRectF(x, y, textWidth + 1, metrics.height()), Qt::AlignLeft | Qt::AlignTop,
                     text);
}
