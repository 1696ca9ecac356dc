#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPainter>

/// Image helpers: encodings, crops, resizing and tinted icons.
namespace images {

/// Sets the reader's decoder from the file's first bytes where Qt would otherwise load every
/// decoder plugin there is to ask each of them (it does for PNG, which it reads itself); any
/// other picture is left to Qt, which takes the plugin its file name tells.
void chooseDecoder(QImageReader& reader);
/// The picture file, read so; a null image when it cannot be read.
QImage read(const QString& path);

/// JPEG at quality 0.6, or PNG when JPEG fails; empty when neither works.
QByteArray data(const QImage& image);
/// JPEG at `quality` (0 to 1), or PNG when JPEG fails.
QByteArray dataWithCompress(const QImage& image, double quality);
/// PNG, or JPEG at full quality when PNG fails; empty when neither works.
QByteArray pngData(const QImage& image);
QImage subImageAtRect(const QImage& image, const QRect& pixels);
/// The image drawn to fill exactly `size`, at scale 1.
QImage resizedToSize(const QImage& image, const QSize& size);
/// Base64 of `data(image)`, on one line.
QString base64EncodedString(const QImage& image);
QImage imageWithColor(const QColor& colour, const QSize& size);
/// Limits the longer side to 1280 pixels.
QImage resizedFix(const QImage& image);

/// The colour drawn, then the image over it with `mode`, then (unless `mode` is already
/// DestinationIn) the image again as DestinationIn, so only its opaque shape keeps the colour.
QImage imageWithTintColor(const QImage& image, const QColor& colour,
                          QPainter::CompositionMode mode = QPainter::CompositionMode_DestinationIn);
/// Tinted while keeping its shading.
QImage imageWithGradientTintColor(const QImage& image, const QColor& colour);

} // namespace images
