#pragma once

#include <QString>
#include <QVariant>
#include <optional>

/// The JSON texts of the bridge: what handlers answer pages with, and what pages send as text.
namespace json_text {

/// A dictionary or a list as indented JSON text in UTF-8, as pages have always received it.
/// Nothing for any other value, or when something inside has no JSON form (a number that is
/// not finite, a date, bytes). The text is passed to the page as it is: the page callback
/// encodes it.
std::optional<QString> dataTOjsonString(const QVariant& object);
/// dataTOjsonString with every line break removed, the form every answer takes.
std::optional<QString> oneLineJson(const QVariant& object);

/// A JSON object text; nothing for no text, a parse error or any other value. Nulls of the
/// object itself become empty texts; nested ones stay.
std::optional<QVariantMap> dictionaryWithJsonString(const QString& text);
/// Any JSON text the parser takes, nulls kept; nothing on a parse error.
std::optional<QVariant> arrayWithJsonString(const QString& text);

} // namespace json_text
