#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

/// Geometry between a picture shown in aspect-fill and the view it fills, and the face
/// screens' pictures.
class ImageUtils {
public:
    /// Where point `p` of a picture of size `image` lands in a view of size `target` that the
    /// picture fills in aspect-fill mode.
    static QPointF convertPointFrom(QPointF p, QSizeF image, QSizeF target);
    /// The rectangle spanned by the two mapped corners; only `target`'s size counts.
    static QRectF convertRectFrom(const QRectF& r, QSizeF image, const QRectF& target);
    /// The face kit's picture `name`: the bundle's "FaceKit.bundle/NAME.png", else the shell's
    /// own drawing; null when neither exists. Drawn at twice its size in points.
    static QImage getImageResourceForName(const QString& name);
};
