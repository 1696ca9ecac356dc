// Reading codes: real codes made by ZXing's writer, read back from pictures and camera frames.

#include "services/scan/BarCodeViewController.h"
#include "services/scan/CodeReader.h"
#include "support/CodeImages.h"

#include <gtest/gtest.h>

using testing_support::codeImage;
using testing_support::pictureWith;
using ZXing::BarcodeFormat;

namespace {

// Camera frames below are drawn at this size too, so one frame pixel is one screen point there.
const QSize kScreen(375, 667);
// A quote, a backslash, a newline and a character outside Latin-1: text that was escaped, cut at
// the line end or decoded with the wrong charset would not compare equal.
const QString kAwkward = QStringLiteral("a'b\\c\n中");

} // namespace

TEST(CodeReader, TheCameraReadsItsFourFormatsInsideTheWindowOnly) {
    // Covers x 62 to 312 and y 208 to 458, so its centre is (187, 333), where the inside rows put
    // their codes.
    const QRect window(62, 208, 251, 251);
    struct Case {
        const char* what;
        BarcodeFormat format;
        QString text;
        QPoint centre;
        // Empty where the reader must find nothing.
        std::optional<scan::CodeFormat> read;
    };
    const Case cases[] = {
        {"QR inside", BarcodeFormat::QRCode, kAwkward, {187, 333}, scan::CodeFormat::QRCode},
        {"EAN-13 inside",
         BarcodeFormat::EAN13,
         QStringLiteral("6901234567892"),
         {187, 333},
         scan::CodeFormat::EAN13},
        {"EAN-8 inside",
         BarcodeFormat::EAN8,
         QStringLiteral("96385074"),
         {187, 333},
         scan::CodeFormat::EAN8},
        {"Code 128 inside",
         BarcodeFormat::Code128,
         QStringLiteral("AB-12"),
         {187, 333},
         scan::CodeFormat::Code128},
        {"EAN-13 above the window",
         BarcodeFormat::EAN13,
         QStringLiteral("6901234567892"),
         {187, 100},
         std::nullopt},
        {"a format the camera does not read",
         BarcodeFormat::DataMatrix,
         QStringLiteral("dm"),
         {187, 333},
         std::nullopt},
    };
    for (const Case& c : cases) {
        // Both sizes fit the 251 pixel window. The 90 high bar code centred at y 100 ends near
        // 145, well above the window's top at 208, so no part of it is inside.
        const QSize size =
            c.format == BarcodeFormat::QRCode || c.format == BarcodeFormat::DataMatrix
                ? QSize(180, 180)
                : QSize(220, 90);
        const QImage frame = pictureWith(codeImage(c.format, c.text, size), kScreen, c.centre);
        const auto code = scan::readCameraCode(frame, window);
        // Must come before the dereferences below: once both sides agree on having a value,
        // `*c.read` holds one whenever `code` does.
        ASSERT_EQ(code.has_value(), c.read.has_value()) << c.what;
        if (!code) continue;
        EXPECT_EQ(code->text, c.text) << c.what;
        EXPECT_EQ(code->format, *c.read) << c.what;
    }
    EXPECT_FALSE(scan::readCameraCode(pictureWith({}, kScreen, {}), window)) << "a blank frame";
}

TEST(CodeReader, TheAlbumReadsQRCodesOnlyAndTheLongPressAnyFormat) {
    const QImage qr =
        pictureWith(codeImage(BarcodeFormat::QRCode, kAwkward, {200, 200}), {400, 400}, {200, 200});
    const QImage ean =
        pictureWith(codeImage(BarcodeFormat::EAN13, QStringLiteral("6901234567892"), {240, 100}),
                    {400, 400}, {200, 200});
    EXPECT_EQ(scan::readQRCode(qr), kAwkward);
    EXPECT_EQ(scan::readQRCode(ean), std::nullopt);
    EXPECT_EQ(scan::readQRCode(QImage()), std::nullopt);
    ASSERT_TRUE(scan::readAnyCode(ean));
    EXPECT_EQ(scan::readAnyCode(ean)->text, QStringLiteral("6901234567892"));
}

TEST(CodeReader, AScreenRectMapsIntoAFrameThatFillsTheScreen) {
    struct Case {
        QSize frame;
        QRect expected;
    };
    // The window of a 375 x 667 screen.
    const QRectF window(62.5, 208.5, 250, 250);
    // A frame equal to the screen has scale 1, and the half points widen outwards to whole pixels:
    // 62.5 to 312.5 becomes 62 to 313, 251 wide. In the landscape frame one point is 750/667 =
    // 1.124 pixels, so the screen shows 421.7 of 1334 columns and 456.2 are cut at the left. The
    // window then starts at 456.2 + 70.3 = 526.4, rounded down to 526.
    const Case cases[] = {
        {{375, 667}, QRect(62, 208, 251, 251)},
        // Twice the size: twice the pixels.
        {{750, 1334}, QRect(125, 417, 500, 500)},
        // A landscape frame is cut at its sides: 1334 x 750 scaled by 667/750.
        {{1334, 750}, QRect(526, 234, 282, 282)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scan::frameRectOfScreenRect(c.frame, kScreen, window), c.expected)
            << c.frame.width() << "x" << c.frame.height();
    EXPECT_EQ(scan::frameRectOfScreenRect({}, kScreen, window), QRect());
}

TEST(BarCodeScreen, TheWindowIsTwoThirdsOfTheShorterSideInTheMiddle) {
    // Both orientations expect the same portrait rectangle: 375 * 2/3 = 250, (375 - 250) / 2 =
    // 62.5 and (667 - 250) / 2 = 208.5.
    for (const QSize size : {QSize(375, 667), QSize(667, 375)}) {
        BarCodeViewController screen;
        screen.resize(size);
        screen.loadViewIfNeeded();
        EXPECT_EQ(screen.interestRect(), QRectF(62.5, 208.5, 250, 250));
    }
}
