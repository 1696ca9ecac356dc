#include "base/Colour.h"

namespace colour {
namespace {

// One pair: a leading space is skipped, then hex digits count up to the first other
// character; no digit reads as 0.
int readPair(QStringView pair) {
    if (!pair.isEmpty() && pair.front() == QLatin1Char(' ')) pair = pair.mid(1);
    int value = 0;
    for (QChar c : pair) {
        const int nibble = QStringLiteral("0123456789ABCDEF").indexOf(c);
        if (nibble < 0) break;
        value = value * 16 + nibble;
    }
    return value;
}

} // namespace

std::optional<QColor> colorWithHexString(const QString& text, double alpha) {
    QString hex = text.trimmed().toUpper();
    if (hex.size() < 6) return QColor(0, 0, 0, 0);
    if (hex.startsWith(QLatin1String("0X"))) hex.remove(0, 2);
    if (hex.startsWith(QLatin1Char('#'))) hex.remove(0, 1);
    if (hex.size() != 6) return std::nullopt;
    const QStringView view(hex);
    // Single precision, as the components are computed on the phone.
    QColor result;
    result.setRgbF(float(readPair(view.mid(0, 2))) / 255.0f,
                   float(readPair(view.mid(2, 2))) / 255.0f,
                   float(readPair(view.mid(4, 2))) / 255.0f, float(alpha));
    return result;
}

QVariantMap getRGBDictionary(const QColor& colour) {
    return {{QStringLiteral("R"), double(colour.redF())},
            {QStringLiteral("G"), double(colour.greenF())},
            {QStringLiteral("B"), double(colour.blueF())},
            {QStringLiteral("A"), double(colour.alphaF())}};
}

} // namespace colour
