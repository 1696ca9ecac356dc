/*
 * Paints the overlay widgets of the face screens: a status ring, a boxed reminder, two moving
 * waves and an aspect-fill picture. Setters store state and ask for a repaint, and the paint
 * handlers draw from that state alone. The ring's flag is atomic because it may be set from
 * another thread, while the waves advance through a timer that moves an offset on each tick. These
 * widgets let mouse events pass to what lies beneath them.
 */
#include "ui/face/FaceViews.h"

#include "ui/face/ImageUtils.h"

#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <cmath>

CircleView::CircleView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void CircleView::setCircleRect(const QRectF& rect) {
    m_circleRect = rect;
    update();
}

void CircleView::setConditionStatusFit(bool fit) {
    // The exchange tells each caller the previous value, so setting the same value again, as may
    // happen with every frame, costs no repaint.
    if (m_fit.exchange(fit) == fit) return;
    QPointer<CircleView> self(this);
    // With the widget as context, the call runs directly on the widget's own thread and is queued
    // from another one. The guarded pointer is tested when the call finally runs.
    QMetaObject::invokeMethod(this, [self] {
        if (self) self->update();
    });
}

void CircleView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = m_circleRect.center();
    // The pen is 4 wide and centred on the path. For a rectangle 200 wide the radius is 99, so the
    // stroke covers 97 to 101 from the centre.
    const double radius = m_circleRect.width() / 2 - 1;
    QPen pen(QColor(kFaceOrange), 4);
    if (conditionStatusFit()) {
        painter.setPen(pen);
        painter.drawEllipse(centre, radius, radius);
        return;
    }
    // The full white ring goes first, so that white shows through the gaps of the orange dashes
    // drawn over it.
    painter.setPen(QPen(Qt::white, 4));
    painter.drawEllipse(centre, radius, radius);
    // Dashes are in pen widths: 12 on and 10 off at width 4.
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern({3, 2.5});
    painter.setPen(pen);
    painter.drawEllipse(centre, radius, radius);
}

RemindView::RemindView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* icon = m_icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("remindIcon"));
    icon->setPixmap(
        QPixmap::fromImage(ImageUtils::getImageResourceForName(QStringLiteral("warning"))));
    icon->setScaledContents(true);
    const int iconTop = (height() - 27) / 2;
    icon->setGeometry(20, iconTop, 27, 27);
    auto* label = m_label = new QLabel(QStringLiteral("请正对手机"), this);
    label->setObjectName(QStringLiteral("remindText"));
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(22);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(kFaceOrange));
    label->setPalette(palette);
    // QRect::right() is left + width - 1, hence the + 1: 20 + 27 - 1 = 46, and with 1 and the gap
    // of 15 the text starts at 62.
    label->setGeometry(icon->geometry().right() + 1 + 15, iconTop, 120, 27);
}

void RemindView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The sign sits in the middle of the box's height, the text beside it.
    const int iconTop = (height() - 27) / 2;
    m_icon->setGeometry(20, iconTop, 27, 27);
    m_label->setGeometry(m_icon->geometry().right() + 1 + 15, iconTop, 120, 27);
}

void RemindView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(kFaceOrange), 1));
    // The half-pixel inset keeps the 1-wide line, which is centred on its path, inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 17, 17);
}

AIPWaterView::AIPWaterView(QWidget* parent) : QWidget(parent), m_waveWidth(0) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A display refresh, as near as a timer comes.
    m_displayLink.setInterval(16);
    m_displayLink.setTimerType(Qt::PreciseTimer);
    connect(&m_displayLink, &QTimer::timeout, this, &AIPWaterView::doAnimation);
}

void AIPWaterView::startAnimation() {
    // The width is fixed here for the whole run; after a resize the waves keep their old length
    // until the next start. The offset is not reset, so a restarted animation goes on from where
    // it stopped.
    m_waveWidth = width();
    m_displayLink.start();
}

void AIPWaterView::stopAnimation() {
    m_displayLink.stop();
}

void AIPWaterView::doAnimation() {
    // The first wave's phase is offset * π / width and its curve spans 2.5π over the width, so a
    // step of 3 moves it 3 / 2.5 = 1.2 pixels to the left. The second wave, at three times the
    // phase, moves 3.6.
    m_offset += m_speed;
    m_hasWaves = true;
    update();
}

// Builds the area under a sine curve, sampled once per pixel and closed along the widget's bottom
// edge. With a base of 20 and a height of 10, the curve runs between 10 and 30 from the top, and
// 2.5π gives it one and a quarter periods.
QPainterPath AIPWaterView::wave(double phase) const {
    const double width = m_waveWidth > 0 ? m_waveWidth : this->width();
    QPainterPath path;
    for (int x = 0; x < width; ++x) {
        const float y = float(m_h) + float(m_waveHeight) *
                                         std::sin(float(x * 2.5 * M_PI / width) + float(phase));
        // The first sample has to be a move; a line would start from the path's default origin and
        // add the top left corner to the shape.
        if (x == 0)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    path.lineTo(this->width(), height());
    path.lineTo(0, height());
    path.closeSubpath();
    return path;
}

void AIPWaterView::paintEvent(QPaintEvent*) {
    // The waves are drawn from their first step on; until then the view shows nothing.
    const double width = m_waveWidth > 0 ? m_waveWidth : this->width();
    // The width is a divisor in the phases below, so a zero must not get past here.
    if (!m_hasWaves || width <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 128));
    painter.drawPath(wave(m_offset * M_PI / width));
    painter.setBrush(QColor(255, 255, 255, 153));
    painter.drawPath(wave(m_offset * 3 * M_PI / width + M_PI / 4));
}

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureView::setImage(const QImage& image) {
    m_image = image;
    // A null image counts too, and it blanks the view at the next paint.
    ++m_shown;
    update();
}

void PictureView::setTargetRect(const QRectF& rect) {
    m_target = rect;
    update();
}

QRectF PictureView::targetRect() const {
    // While no target was set, the rectangle is computed anew on each call and so follows resizes.
    return m_target.value_or(QRectF(rect()));
}

void PictureView::paintEvent(QPaintEvent*) {
    if (m_image.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target = targetRect();
    const QSizeF size = m_image.deviceIndependentSize();
    // The conversion uses only the target's size and gives a rectangle relative to its corner, so
    // the target's position is added afterwards.
    const QRectF drawn = ImageUtils::convertRectFrom(QRectF(QPointF(), size), size, target)
                             .translated(target.topLeft());
    // Aspect-fill makes the picture overflow the target in one direction unless the proportions
    // match; the clip cuts that part off.
    painter.setClipRect(target);
    painter.drawImage(drawn, m_image);
}
