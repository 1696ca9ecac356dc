#include "ui/Fonts.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// How much ink the text leaves: the sum of the darkness of every pixel.
double ink(const QFont& font, const QString& text) {
    QImage image(240, 40, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    painter.end();
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            sum += 255 - line[x];
    }
    return sum;
}

QFont pixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

// Chinese bold text comes from the regular face, drawn heavier; the bold face stays unloaded.
TEST(Fonts, ChineseBoldTextIsTheRegularFaceDrawnHeavier) {
    const QString title = QStringLiteral("示例应用");
    for (const int pixels : {12, 15, 17, 18}) {
        SCOPED_TRACE(pixels);
        const QFont regular = pixelFont(QStringLiteral("Noto Sans CJK SC"), pixels);
        const QFont bold = ui::bold(regular);
        ASSERT_EQ(QFontInfo(regular).family(), QStringLiteral("Noto Sans CJK SC"));
        EXPECT_EQ(QFontInfo(bold).styleName(), QStringLiteral("Regular"));
        EXPECT_GT(ink(bold, title), 1.15 * ink(regular, title));
    }
}

// A Latin family keeps its own bold face, and the app's font list (Latin first, the Chinese
// face after it) makes both kinds of text bold.
TEST(Fonts, LatinBoldTextKeepsItsBoldFace) {
    QFont app = pixelFont(QFont().family(), 17);
    app.setFamilies({app.family(), QStringLiteral("Noto Sans CJK SC")});
    const QFont bold = ui::bold(app);
    EXPECT_TRUE(QFontInfo(bold).bold());
    for (const QString& text : {QStringLiteral("Version 1.0"), QStringLiteral("关于 V1.0")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_GT(ink(bold, text), 1.15 * ink(app, text));
    }
}
