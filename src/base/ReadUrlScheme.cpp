/*
 * Looks up URL schemes in the bundle's Info.plist by the name of their URL type. Two getters
 * return the scheme as it stands; the others pass it through cleaned, which strips prefixes and
 * spaces and swaps a placeholder for a fixed answer. Nothing is kept between calls, so each lookup
 * walks the list anew.
 */
#include "base/ReadUrlScheme.h"

#include "base/Bundle.h"

#include <QVariantList>

namespace {

// Removal comes before the comparison, so the placeholder must be given in its stripped form: with
// the removal "wb", the scheme "wb0" becomes "0" and yields placeholderValue, while "wb 42"
// becomes "42".
std::optional<QString> cleaned(const QString& typeName, QStringList removals,
                               const QString& placeholder,
                               std::optional<QString> placeholderValue) {
    auto scheme = ReadUrlScheme::ReadUrlSchemeWithName(typeName);
    if (!scheme) return std::nullopt;
    removals.append(QStringLiteral(" "));
    for (const QString& removal : removals)
        scheme->remove(removal);
    if (*scheme == placeholder) return placeholderValue;
    return scheme;
}

} // namespace

std::optional<QString> ReadUrlScheme::ReadUrlSchemeWithName(const QString& name) {
    const QVariantList types =
        Bundle::main().infoDictionary().value(QStringLiteral("CFBundleURLTypes")).toList();
    for (const QVariant& type : types) {
        const QVariantMap entry = type.toMap();
        if (entry.value(QStringLiteral("CFBundleURLName")).toString() != name) continue;
        const QVariantList schemes = entry.value(QStringLiteral("CFBundleURLSchemes")).toList();
        // A type with the right name but no schemes does not end the search; a later one of the
        // same name can still answer.
        if (!schemes.isEmpty()) return schemes.first().toString();
    }
    return std::nullopt;
}

std::optional<QString> ReadUrlScheme::getQQID() {
    return cleaned(QStringLiteral("tencentId"), {QStringLiteral("tencent")}, QStringLiteral("0"),
                   std::nullopt);
}

std::optional<QString> ReadUrlScheme::getWBID() {
    return cleaned(QStringLiteral("weiboId"), {QStringLiteral("wb")}, QStringLiteral("0"),
                   std::nullopt);
}

std::optional<QString> ReadUrlScheme::getWXID() {
    return cleaned(QStringLiteral("wxId"), {}, QStringLiteral("WX"), std::nullopt);
}

std::optional<QString> ReadUrlScheme::getZVTUrlScheme() {
    return ReadUrlSchemeWithName(QStringLiteral("ZVTUrlScheme"));
}

std::optional<QString> ReadUrlScheme::getBundleUrlScheme() {
    return ReadUrlSchemeWithName(QStringLiteral("BundleUrlScheme"));
}

std::optional<QString> ReadUrlScheme::getmyUrlScheme() {
    // An engaged empty string, not nullopt, lets a caller tell the placeholder from a missing
    // type.
    return cleaned(QStringLiteral("H5WXPayScheme"), {}, QStringLiteral("ZVTWEBWXPayScheme"),
                   QString());
}
