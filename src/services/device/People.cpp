#include "services/device/People.h"

#include <QJsonArray>

namespace {

QStringList texts(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue entry : value.toArray()) {
        if (entry.isString()) list.append(entry.toString());
    }
    return list;
}

} // namespace

QJsonObject MPeople::toJson() const {
    QJsonObject object{{QStringLiteral("telNums"), QJsonArray::fromStringList(telNums)},
                       {QStringLiteral("emails"), QJsonArray::fromStringList(emails)}};
    if (firstName) object.insert(QStringLiteral("firstName"), *firstName);
    if (lastName) object.insert(QStringLiteral("lastName"), *lastName);
    return object;
}

APeople APeople::fromJson(const QJsonObject& contact) {
    APeople people;
    people.lastName = contact.value(QLatin1String("lastName")).toString();
    people.firstName = contact.value(QLatin1String("firstName")).toString();
    people.telNums = texts(contact.value(QLatin1String("telNums")));
    people.homeEmails = texts(contact.value(QLatin1String("homeEmails")));
    people.workEmails = texts(contact.value(QLatin1String("workEmails")));
    return people;
}
