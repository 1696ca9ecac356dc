#pragma once

#include <QString>
#include <optional>

/// Text helpers shared by every layer.
namespace strings {

/// Percent-encodes the UTF-8 bytes of everything but ASCII letters, digits and "-._~".
QString URLEncodedString(const QString& text);
/// Replaces every escape by its byte; "+" stays "+". Nothing for a malformed escape or bad UTF-8.
std::optional<QString> URLDecodedString(const QString& text);
/// The MD5 digest of the UTF-8 bytes as 32 lower-case hex digits.
QString md5String(const QString& text);

/// Writes text as UTF-8, whole, to Documents + `name` ("/list.txt"). False when it fails.
bool writeString(const QString& text, const QString& name);
/// Reads Documents + `name` as UTF-8; nothing when missing or not UTF-8.
std::optional<QString> readStringFromFile(const QString& name);

/// Formats like printf's "%f" (six decimals), whatever the locale.
QString formatFixed(double value);

} // namespace strings
