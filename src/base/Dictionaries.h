#pragma once

#include <QMetaType>
#include <QVariantMap>

/// Typed reads of dictionaries that came from outside (replies, pages).
namespace dictionaries {

/// A copy in which every null value is the empty text; nested dictionaries keep theirs.
QVariantMap deleteNull(const QVariantMap& map);
/// The value when it has the given type; a one-element list when a list is asked for and the
/// value is something else; otherwise invalid.
QVariant objectForKey_zvt(const QVariantMap& map, const QString& key, QMetaType type);
/// The value when it is a non-empty text, otherwise the empty text.
QString stringForKey_zvt(const QVariantMap& map, const QString& key);

} // namespace dictionaries
