// ZXing 1.4 changes the type of Result::text() unless told to give UTF-8 already.
#define ZX_USE_UTF8 1

#include "platform/CodeReading.h"

#include <ZXing/ReadBarcode.h>

namespace {

// The reverse of formatsOf(), for the single format of a result.
int formatBit(ZXing::BarcodeFormat format) {
    switch (format) {
    case ZXing::BarcodeFormat::QRCode:
        return platform::QRCodeBit;
    case ZXing::BarcodeFormat::EAN13:
        return platform::EAN13Bit;
    case ZXing::BarcodeFormat::EAN8:
        return platform::EAN8Bit;
    case ZXing::BarcodeFormat::Code128:
        return platform::Code128Bit;
    // When the formats are not restricted, a code of another kind can be read; it is still
    // reported, with format 0.
    default:
        return 0;
    }
}

ZXing::BarcodeFormats formatsOf(int bits) {
    ZXing::BarcodeFormats formats;
    if (bits & platform::QRCodeBit) formats |= ZXing::BarcodeFormat::QRCode;
    if (bits & platform::EAN13Bit) formats |= ZXing::BarcodeFormat::EAN13;
    if (bits & platform::EAN8Bit) formats |= ZXing::BarcodeFormat::EAN8;
    if (bits & platform::Code128Bit) formats |= ZXing::BarcodeFormat::Code128;
    return formats;
}

} // namespace

extern "C" Q_DECL_EXPORT bool appshellReadCode(const QImage& image, int formats,
                                               platform::FoundCode* found) {
    ZXing::DecodeHints hints;
    // Zero sets no restriction, so the library's default of trying all its formats stays.
    if (formats) hints.setFormats(formatsOf(formats));
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The view does not copy the pixels, so `grey` must outlive the read. The row length is passed
    // because QImage pads rows to four bytes: a width of 101 gives 104 bytes.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    // `found` is left untouched when nothing is read.
    if (!result.isValid()) return false;
    *found = {QString::fromStdString(result.text()), formatBit(result.format())};
    return true;
}
