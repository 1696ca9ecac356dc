#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>
#include <optional>

/// Colours as the settings and pages write them.
namespace colour {

/// "RRGGBB" with an optional leading "0X" and then "#", white space trimmed. Fewer than six
/// characters give the clear colour; any other length after the prefixes gives nothing, which
/// callers tell apart from the clear colour.
std::optional<QColor> colorWithHexString(const QString& text, double alpha);

/// {"R", "G", "B", "A"}, each from 0 to 1.
QVariantMap getRGBDictionary(const QColor& colour);

} // namespace colour
