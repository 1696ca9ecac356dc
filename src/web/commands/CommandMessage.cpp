#include "web/commands/CommandMessage.h"

#include "base/Settings.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <cmath>
#include <limits>

namespace commands {

namespace {

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant& value) {
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

qint64 truncated(double number) {
    if (std::isnan(number)) return 0;
    constexpr double limit = 9223372036854775807.0;
    if (number >= limit) return std::numeric_limits<qint64>::max();
    if (number <= -limit) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(number);
}

} // namespace

std::optional<CommandMessage> CommandMessage::fromBody(const QVariant& body) {
    switch (body.typeId()) {
    case QMetaType::QVariantMap:
        return CommandMessage(body.toMap());
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantHash hash = body.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            map.insert(it.key(), it.value());
        return CommandMessage(std::move(map));
    }
    case QMetaType::QJsonObject:
        return CommandMessage(body.toJsonObject().toVariantMap());
    case QMetaType::QJsonValue:
        if (body.toJsonValue().isObject())
            return CommandMessage(body.toJsonValue().toObject().toVariantMap());
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

QVariant CommandMessage::value(const QString& key) const {
    QVariant found = m_body.value(key);
    if (!found.isValid() || found.typeId() == QMetaType::Nullptr) return {};
    return found;
}

bool CommandMessage::has(const QString& key) const {
    return value(key).isValid();
}

std::optional<QString> CommandMessage::text(const QString& key) const {
    const QVariant found = value(key);
    if (found.typeId() == QMetaType::QString) return found.toString();
    if (found.typeId() == QMetaType::Bool)
        return found.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (isFloating(found)) {
        const double number = found.toDouble();
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15)
            return QString::number(static_cast<qint64>(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    if (isNumber(found)) return found.toString();
    return std::nullopt;
}

bool CommandMessage::flag(const QString& key) const {
    const QVariant found = value(key);
    if (found.typeId() == QMetaType::Bool || found.typeId() == QMetaType::QString)
        return setting::isOn(found);
    if (isNumber(found)) return found.toDouble() != 0.0;
    return false;
}

qint64 CommandMessage::integer(const QString& key) const {
    const QVariant found = value(key);
    if (isFloating(found)) return truncated(found.toDouble());
    if (found.typeId() == QMetaType::Bool || found.typeId() == QMetaType::QString ||
        isNumber(found))
        return setting::integer(found);
    return 0;
}

double CommandMessage::number(const QString& key) const {
    const QVariant found = value(key);
    if (found.typeId() == QMetaType::Bool) return found.toBool() ? 1.0 : 0.0;
    if (found.typeId() == QMetaType::QString || isNumber(found)) return setting::number(found);
    return 0.0;
}

std::optional<QVariantMap> CommandMessage::object(const QString& key) const {
    const QVariant found = value(key);
    if (found.typeId() == QMetaType::QVariantMap) return found.toMap();
    if (found.typeId() == QMetaType::QVariantHash) {
        QVariantMap map;
        const QVariantHash hash = found.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }
    return std::nullopt;
}

std::optional<QVariantList> CommandMessage::list(const QString& key) const {
    const QVariant found = value(key);
    if (found.typeId() == QMetaType::QVariantList || found.typeId() == QMetaType::QStringList)
        return found.toList();
    return std::nullopt;
}

} // namespace commands
