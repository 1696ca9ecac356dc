#include "base/Images.h"

#include <QBuffer>

namespace images {
namespace {

QByteArray encode(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, format, quality)) return {};
    return bytes;
}

} // namespace

void chooseDecoder(QImageReader& reader) {
    QIODevice* device = reader.device();
    if (!device || (!device->isOpen() && !device->open(QIODevice::ReadOnly))) return;
    if (device->peek(8) == QByteArrayLiteral("\x89PNG\r\n\x1a\n")) {
        reader.setFormat("png");
        reader.setAutoDetectImageFormat(false);
    }
}

QImage read(const QString& path) {
    QImageReader reader(path);
    chooseDecoder(reader);
    return reader.read();
}

QByteArray dataWithCompress(const QImage& image, double quality) {
    const QByteArray jpeg = encode(image, "JPEG", qBound(0, int(quality * 100), 100));
    return jpeg.isEmpty() ? encode(image, "PNG", -1) : jpeg;
}

QByteArray data(const QImage& image) {
    return dataWithCompress(image, 0.6);
}

QByteArray pngData(const QImage& image) {
    const QByteArray png = encode(image, "PNG", -1);
    return png.isEmpty() ? encode(image, "JPEG", 100) : png;
}

QImage subImageAtRect(const QImage& image, const QRect& pixels) {
    QImage part = image.copy(pixels);
    part.setDevicePixelRatio(1.0);
    return part;
}

QImage resizedToSize(const QImage& image, const QSize& size) {
    QImage result = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.setDevicePixelRatio(1.0);
    return result;
}

QString base64EncodedString(const QImage& image) {
    return QString::fromLatin1(data(image).toBase64());
}

QImage imageWithColor(const QColor& colour, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

QImage resizedFix(const QImage& image) {
    const double width = image.width();
    const double height = image.height();
    if (width < height && height >= 1280)
        return resizedToSize(image, QSize(qRound(width / height * 1280), 1280));
    if (width >= 1280) return resizedToSize(image, QSize(1280, qRound(height / width * 1280)));
    return image;
}

QImage imageWithTintColor(const QImage& image, const QColor& colour,
                          QPainter::CompositionMode mode) {
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.fill(colour);
    QPainter painter(&result);
    const QRectF area(QPointF(0, 0), image.deviceIndependentSize());
    painter.setCompositionMode(mode);
    painter.drawImage(area, image);
    if (mode != QPainter::CompositionMode_DestinationIn) {
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(area, image);
    }
    painter.end();
    return result;
}

QImage imageWithGradientTintColor(const QImage& image, const QColor& colour) {
    return imageWithTintColor(image, colour, QPainter::CompositionMode_Overlay);
}

} // namespace images
