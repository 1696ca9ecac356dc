#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <optional>

/// Reading codes from pictures: the scanner's camera frames, album photos and page images.
/// Every function here is pure and may run on any thread.
namespace scan {

enum class CodeFormat { QRCode, EAN13, EAN8, Code128, Other };

struct ScannedCode {
    QString text;
    CodeFormat format = CodeFormat::Other;
};

/// A code of the camera's four formats (QR, EAN-13, EAN-8, Code 128) that lies inside
/// `window`, in the frame's pixels; a null window reads the whole frame.
std::optional<ScannedCode> readCameraCode(const QImage& frame, const QRect& window = {});
/// The text of the first QR code in the picture. Other formats are not looked for.
std::optional<QString> readQRCode(const QImage& image);
/// The first code of any format the reader knows.
std::optional<ScannedCode> readAnyCode(const QImage& image);

/// The part of a frame that shows `onScreen` when the frame fills a screen of `screen` points
/// as the preview does: scaled to cover it, centred, the overflow cut off. In frame pixels,
/// clipped to the frame.
QRect frameRectOfScreenRect(const QSize& frame, const QSizeF& screen, const QRectF& onScreen);

} // namespace scan
