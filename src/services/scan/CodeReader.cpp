/*
 * Reads codes by handing a picture and a mask of formats to the platform's reader and translating
 * its answer into ScannedCode. The public readers differ only in the mask and, for camera frames,
 * in the part of the picture they pass on. frameRectOfScreenRect works out that part from the scan
 * window on the screen.
 */
#include "services/scan/CodeReader.h"

#include "platform/CodeReading.h"

#include <algorithm>
#include <cmath>

namespace scan {

namespace {

std::optional<ScannedCode> read(const QImage& image, int formats) {
    const auto found = platform::readCode(image, formats);
    if (!found) return std::nullopt;
    switch (found->format) {
    case platform::QRCodeBit:
        return ScannedCode{found->text, CodeFormat::QRCode};
    case platform::EAN13Bit:
        return ScannedCode{found->text, CodeFormat::EAN13};
    case platform::EAN8Bit:
        return ScannedCode{found->text, CodeFormat::EAN8};
    case platform::Code128Bit:
        return ScannedCode{found->text, CodeFormat::Code128};
    // A format without a name here keeps its text and is reported as Other.
    default:
        return ScannedCode{found->text, CodeFormat::Other};
    }
}

} // namespace

std::optional<ScannedCode> readCameraCode(const QImage& frame, const QRect& window) {
    const int formats =
        platform::QRCodeBit | platform::EAN13Bit | platform::EAN8Bit | platform::Code128Bit;
    // A null window means the whole frame, while one that lies wholly outside the frame finds
    // nothing.
    if (window.isNull()) return read(frame, formats);
    const QRect inside = window.intersected(frame.rect());
    if (inside.isEmpty()) return std::nullopt;
    // Only the cut-out is decoded, so a code that crosses the window's edge loses the part
    // outside.
    return read(frame.copy(inside), formats);
}

std::optional<QString> readQRCode(const QImage& image) {
    const auto code = read(image, platform::QRCodeBit);
    if (!code) return std::nullopt;
    return code->text;
}

std::optional<ScannedCode> readAnyCode(const QImage& image) {
    return read(image, 0);
}

QRect frameRectOfScreenRect(const QSize& frame, const QSizeF& screen, const QRectF& onScreen) {
    if (frame.isEmpty() || screen.isEmpty()) return {};
    // The larger ratio covers the screen, as in the preview: 720 by 1280 on 360 by 780 gives
    // 0.609375, not 0.5.
    const double scale = std::max(screen.width() / frame.width(), screen.height() / frame.height());
    const QPointF offset((screen.width() - frame.width() * scale) / 2,
                         (screen.height() - frame.height() * scale) / 2);
    const QRectF inFrame((onScreen.topLeft() - offset) / scale, onScreen.size() / scale);
    // Rounds outwards to whole pixels; the 1 is taken off because this QRect constructor includes
    // its last corner. In that example a 240 window at (60, 270) becomes columns 163 to 556 and
    // rows 443 to 836.
    const QRect pixels(
        QPoint(int(std::floor(inFrame.left())), int(std::floor(inFrame.top()))),
        QPoint(int(std::ceil(inFrame.right())) - 1, int(std::ceil(inFrame.bottom())) - 1));
    return pixels.intersected(QRect(QPoint(0, 0), frame));
}

} // namespace scan
