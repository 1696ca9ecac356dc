/*
 * Maps points and rectangles from a picture to the view it fills, and loads named pictures, trying
 * a PNG before rendering an SVG.
 */
#include "ui/face/ImageUtils.h"

#include "base/Bundle.h"

#include <QPainter>
#include <QSvgRenderer>

QPointF ImageUtils::convertPointFrom(QPointF p, QSizeF image, QSizeF target) {
    // An empty size would lead to a division by zero, so the point comes back unchanged.
    if (image.isEmpty()) return p;
    // The larger ratio covers the view and the overflow is split evenly. For 100x200 in 300x300
    // the scale is 3, the offsets are 0 and -150, and point (50, 100) lands on (150, 150).
    const double scale = qMax(target.width() / image.width(), target.height() / image.height());
    return {p.x() * scale + (target.width() - image.width() * scale) / 2,
            p.y() * scale + (target.height() - image.height() * scale) / 2};
}

QRectF ImageUtils::convertRectFrom(const QRectF& r, QSizeF image, const QRectF& target) {
    const QPointF topLeft = convertPointFrom(r.topLeft(), image, target.size());
    const QPointF bottomRight = convertPointFrom(r.bottomRight(), image, target.size());
    return QRectF(topLeft, bottomRight).normalized();
}

QImage ImageUtils::getImageResourceForName(const QString& name) {
    const QString own =
        Bundle::main().bundleFilePath(QStringLiteral("FaceKit.bundle/%1.png").arg(name));
    if (!own.isEmpty()) {
        QImage picture(own);
        if (!picture.isNull()) return picture;
    }
    const QString drawing =
        Bundle::main().resourcePath(QStringLiteral("FaceKit.bundle/%1.svg").arg(name));
    if (drawing.isEmpty()) return {};
    QSvgRenderer renderer(drawing);
    if (!renderer.isValid()) return {};
    constexpr double ratio = 2;
    QImage picture(renderer.defaultSize() * ratio, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, which would show wherever the drawing leaves gaps.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    painter.end();
    picture.setDevicePixelRatio(ratio);
    return picture;
}
