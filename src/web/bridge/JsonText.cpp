/*
 * Turns handler results into JSON text, and page text back into QVariants. On the way out, a value
 * is checked down to its last element before QJsonDocument sees it, and oneLineJson only reworks
 * what dataTOjsonString returns. On the way in, both readers share parse() and differ in which
 * roots they accept and how nulls come back. Failure is an empty optional in both directions, so
 * callers must test the result before using it.
 */
#include "web/bridge/JsonText.h"

#include "base/Dictionaries.h"

#include <QJsonDocument>
#include <cmath>

namespace json_text {

namespace {

// QJsonDocument would quietly turn what JSON cannot hold into null; a page must not get a
// text that differs from what the handler built.
bool hasJsonForm(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
    case QMetaType::Bool:
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    case QMetaType::Float:
    case QMetaType::Double:
        return std::isfinite(value.toDouble());
    case QMetaType::QStringList:
        return true;
    case QMetaType::QVariantList:
        for (const QVariant& item : value.toList())
            if (!hasJsonForm(item)) return false;
        return true;
    // One bad leaf refuses the whole value: {"a":[1,NaN]} fails at NaN, then as a list, then as a
    // map.
    case QMetaType::QVariantMap:
        for (const QVariant& item : value.toMap())
            if (!hasJsonForm(item)) return false;
        return true;
    case QMetaType::QVariantHash:
        for (const QVariant& item : value.toHash())
            if (!hasJsonForm(item)) return false;
        return true;
    default:
        return false;
    }
}

bool isContainer(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return true;
    default:
        return false;
    }
}

std::optional<QJsonDocument> parse(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || document.isNull()) return std::nullopt;
    return document;
}

} // namespace

std::optional<QString> dataTOjsonString(const QVariant& object) {
    // A QJsonDocument has an object or an array at its root, so a bare string or number is refused
    // here instead of becoming a null document.
    if (!isContainer(object) || !hasJsonForm(object)) return std::nullopt;
    QByteArray bytes = QJsonDocument::fromVariant(object).toJson(QJsonDocument::Indented);
    if (bytes.endsWith('\n')) bytes.chop(1);
    return QString::fromUtf8(bytes);
}

std::optional<QString> oneLineJson(const QVariant& object) {
    std::optional<QString> text = dataTOjsonString(object);
    // Breaks inside strings are already escaped by toJson, so only layout breaks go. The
    // indentation stays: {"a":1} ends as {    "a": 1}.
    if (text) text->remove(QLatin1Char('\n'));
    return text;
}

std::optional<QVariantMap> dictionaryWithJsonString(const QString& text) {
    const std::optional<QJsonDocument> document = parse(text);
    if (!document || !document->isObject()) return std::nullopt;
    return dictionaries::deleteNull(document->toVariant().toMap());
}

// An object text succeeds too and comes back as a QVariantMap, so a caller that needs a list must
// check the type.
std::optional<QVariant> arrayWithJsonString(const QString& text) {
    const std::optional<QJsonDocument> document = parse(text);
    if (!document) return std::nullopt;
    return document->toVariant();
}

} // namespace json_text
