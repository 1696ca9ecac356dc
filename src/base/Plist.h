#pragma once

#include <QByteArray>
#include <QVariant>
#include <optional>

/// Property lists to and from Qt values: dictionaries become QVariantMap, arrays
/// QVariantList, strings QString, booleans bool, integers qint64, reals double, data
/// QByteArray and dates QDateTime.
namespace plist {

/// Parses XML or binary property-list bytes; nothing when they are not a property list.
std::optional<QVariant> parse(const QByteArray& bytes);

/// Parses a property list whose root must be a dictionary.
std::optional<QVariantMap> parseDictionary(const QByteArray& bytes);

/// Writes a value as an XML property list.
QByteArray toXml(const QVariant& value);

} // namespace plist
