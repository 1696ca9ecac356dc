// ZXing 1.4 changes the type of Result::text() unless told to give UTF-8 already.
#define ZX_USE_UTF8 1

#include "services/scan/CodeReader.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cmath>

namespace scan {

namespace {

CodeFormat formatOf(ZXing::BarcodeFormat format) {
    switch (format) {
    case ZXing::BarcodeFormat::QRCode:
        return CodeFormat::QRCode;
    case ZXing::BarcodeFormat::EAN13:
        return CodeFormat::EAN13;
    case ZXing::BarcodeFormat::EAN8:
        return CodeFormat::EAN8;
    case ZXing::BarcodeFormat::Code128:
        return CodeFormat::Code128;
    default:
        return CodeFormat::Other;
    }
}

std::optional<ScannedCode> read(const QImage& image, const ZXing::DecodeHints& hints) {
    if (image.isNull()) return std::nullopt;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) return std::nullopt;
    return ScannedCode{QString::fromStdString(result.text()), formatOf(result.format())};
}

} // namespace

std::optional<ScannedCode> readCameraCode(const QImage& frame, const QRect& window) {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::EAN13 |
                     ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::Code128);
    if (window.isNull()) return read(frame, hints);
    const QRect inside = window.intersected(frame.rect());
    if (inside.isEmpty()) return std::nullopt;
    return read(frame.copy(inside), hints);
}

std::optional<QString> readQRCode(const QImage& image) {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const auto code = read(image, hints);
    if (!code) return std::nullopt;
    return code->text;
}

std::optional<ScannedCode> readAnyCode(const QImage& image) {
    return read(image, ZXing::DecodeHints());
}

QRect frameRectOfScreenRect(const QSize& frame, const QSizeF& screen, const QRectF& onScreen) {
    if (frame.isEmpty() || screen.isEmpty()) return {};
    const double scale = std::max(screen.width() / frame.width(), screen.height() / frame.height());
    const QPointF offset((screen.width() - frame.width() * scale) / 2,
                         (screen.height() - frame.height() * scale) / 2);
    const QRectF inFrame((onScreen.topLeft() - offset) / scale, onScreen.size() / scale);
    const QRect pixels(
        QPoint(int(std::floor(inFrame.left())), int(std::floor(inFrame.top()))),
        QPoint(int(std::ceil(inFrame.right())) - 1, int(std::ceil(inFrame.bottom())) - 1));
    return pixels.intersected(QRect(QPoint(0, 0), frame));
}

} // namespace scan
