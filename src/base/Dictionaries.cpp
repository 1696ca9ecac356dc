#include "base/Dictionaries.h"

namespace dictionaries {

QVariantMap deleteNull(const QVariantMap& map) {
    QVariantMap result = map;
    for (auto it = result.begin(); it != result.end(); ++it)
        if (it.value().isNull() && it.value().typeId() != QMetaType::QString)
            it.value() = QString();
    return result;
}

QVariant objectForKey_zvt(const QVariantMap& map, const QString& key, QMetaType type) {
    if (key.isEmpty() || !type.isValid() || !map.contains(key)) return {};
    QVariant value = map.value(key);
    if (value.isNull()) return {};
    if (value.metaType() == type) return value;
    if (type.id() == QMetaType::QVariantList) return QVariantList{value};
    return {};
}

QString stringForKey_zvt(const QVariantMap& map, const QString& key) {
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace dictionaries
