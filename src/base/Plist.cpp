/*
 * Converts property lists between their bytes and trees of QVariant. Reading goes from parse
 * through libplist to a node tree, which must pass holdsNul before toVariant copies it recursively
 * into Qt values; parseDictionary adds a check of the root's type. Writing runs the other way,
 * from fromVariant's node tree to XML text. libplist memory stays inside: a Node owns the root,
 * and copied strings and buffers are freed where they are read.
 */
#include "base/Plist.h"

#include <QDateTime>
#include <plist/plist.h>

#include <cstring>
#include <memory>

namespace plist {
namespace {

// Seconds between 1970 and 2001, the property-list epoch.
constexpr qint64 kAppleEpochOffset = 978307200;

// Frees the whole tree from its root, so a Node may own a root but not a child such as an array
// item.
struct NodeDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// Takes over raw and frees it after copying, so the caller must not use the pointer again; null
// gives a null QString.
QString takeString(char* raw) {
    QString text = raw ? QString::fromUtf8(raw) : QString();
    free(raw); // NOLINT: libplist hands out malloc'ed strings
    return text;
}

QVariant toVariant(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return bool(value);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return qint64(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_STRING: {
        char* raw = nullptr;
        plist_get_string_val(node, &raw);
        return takeString(raw);
    }
    case PLIST_DATA: {
        char* raw = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &raw, &length);
        // QByteArray makes its own copy, so the buffer can be freed right after.
        QByteArray data(raw, qsizetype(length));
        free(raw); // NOLINT
        return data;
    }
    case PLIST_DATE: {
        int32_t seconds = 0, micros = 0;
        plist_get_date_val(node, &seconds, &micros);
        // The qint64 offset widens the sum, so the product does not overflow 32 bits. For example,
        // 10 seconds and 500000 microseconds give (978307200 + 10) * 1000 + 500 = 978307210500 ms.
        return QDateTime::fromMSecsSinceEpoch((kAppleEpochOffset + seconds) * 1000 + micros / 1000,
                                              Qt::UTC);
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t size = plist_array_get_size(node);
        for (uint32_t i = 0; i < size; ++i)
            list.append(toVariant(plist_array_get_item(node, i)));
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        // A null value marks the end. Each key is a fresh copy that takeString frees, while the
        // value still belongs to the dictionary and must not be freed here.
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!value) {
                free(key); // NOLINT
                break;
            }
            map.insert(takeString(key), toVariant(value));
        }
        free(it); // NOLINT
        return map;
    }
    default:
        return {};
    }
}

plist_t fromVariant(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return plist_new_data(data.constData(), uint64_t(data.size()));
    }
    case QMetaType::QDateTime: {
        // The reverse of toVariant's sum: 978307210500 ms leaves 10500, split into 10 seconds and
        // 500 * 1000 = 500000 microseconds.
        const qint64 ms = value.toDateTime().toMSecsSinceEpoch() - kAppleEpochOffset * 1000;
        return plist_new_date(int32_t(ms / 1000), int32_t((ms % 1000) * 1000));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        // An array or dictionary takes ownership of the nodes put into it, so freeing the
        // outermost node frees them all.
        plist_t array = plist_new_array();
        for (const QVariant& item : value.toList())
            plist_array_append_item(array, fromVariant(item));
        return array;
    }
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            plist_dict_set_item(dict, it.key().toUtf8().constData(), fromVariant(it.value()));
        return dict;
    }
    default:
        return plist_new_string(value.toString().toUtf8().constData());
    }
}

// libplist aborts the process when asked for a string or key with a NUL inside, which a
// binary list can hold; such a list is refused whole. Its XML form shows them, as every other
// byte it writes is text.
bool holdsNul(plist_t root) {
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    const bool nul = xml && std::memchr(xml, '\0', length) != nullptr;
    plist_to_xml_free(xml);
    return nul;
}

} // namespace

std::optional<QVariant> parse(const QByteArray& bytes) {
    // Half of 4294967295 is 2147483647, so the cast to uint32_t below cannot cut off the size.
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<uint32_t>::max() / 2)
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &root);
    if (!root) return std::nullopt;
    // Frees the tree on both returns below; toVariant has copied every value by then. The NUL
    // check has to stay ahead of toVariant, which asks libplist for strings and keys.
    Node owner(root);
    if (holdsNul(root)) return std::nullopt;
    return toVariant(root);
}

std::optional<QVariantMap> parseDictionary(const QByteArray& bytes) {
    const auto value = parse(bytes);
    if (!value || value->typeId() != QMetaType::QVariantMap) return std::nullopt;
    return value->toMap();
}

QByteArray toXml(const QVariant& value) {
    Node root(fromVariant(value));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(static_cast<plist_t>(root.get()), &xml, &length);
    QByteArray bytes(xml, qsizetype(length));
    plist_to_xml_free(xml);
    return bytes;
}

} // namespace plist
