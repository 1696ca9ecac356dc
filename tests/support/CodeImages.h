#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace testing_support {

/// A real code drawn by ZXing's own writer, black on white, about `size` pixels.
inline QImage codeImage(ZXing::BarcodeFormat format, const QString& text, QSize size) {
    ZXing::MultiFormatWriter writer(format);
    writer.setMargin(10);
    if (format == ZXing::BarcodeFormat::QRCode) writer.setEncoding(ZXing::CharacterSet::UTF8);
    const ZXing::BitMatrix matrix = writer.encode(text.toStdWString(), size.width(), size.height());
    QImage image(matrix.width(), matrix.height(), QImage::Format_RGB32);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

/// `code` centred at `centre` of a light grey picture of `canvas` pixels; none: a blank one.
inline QImage pictureWith(const QImage& code, QSize canvas, QPoint centre) {
    QImage picture(canvas, QImage::Format_RGB32);
    picture.fill(QColor(200, 200, 200));
    if (!code.isNull()) {
        QPainter painter(&picture);
        painter.drawImage(centre - QPoint(code.width() / 2, code.height() / 2), code);
    }
    return picture;
}

} // namespace testing_support
