/*
 * Keeps contacts as a JSON array in one file and answers permission requests from settings given
 * at construction. fetchAll() reads and checks the file on each call, and save() builds on it: it
 * reads the list, appends one contact and writes everything back, so no contacts are cached
 * between calls. Only the permission status changes in memory, where requestAccess() settles it.
 * That decision and each save attempt are noted in the journal.
 */
#include "backends/linux/FileContactStore.h"

#include "base/Journal.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>

using platform::Contact;
using platform::ContactsAuthorization;
using platform::LabeledValue;

namespace {

QJsonArray valuesToJson(const QList<LabeledValue>& values) {
    QJsonArray array;
    for (const LabeledValue& v : values)
        array.append(
            QJsonObject{{QStringLiteral("label"), v.label}, {QStringLiteral("value"), v.value}});
    return array;
}

QJsonObject contactToJson(const Contact& contact) {
    QJsonObject object{{QStringLiteral("givenName"), contact.givenName},
                       {QStringLiteral("familyName"), contact.familyName},
                       {QStringLiteral("phoneNumbers"), valuesToJson(contact.phoneNumbers)},
                       {QStringLiteral("emailAddresses"), valuesToJson(contact.emailAddresses)}};
    // A contact without a valid birthday gets no such member, which contactFromJson() reads back
    // as none.
    if (contact.birthday.isValid())
        object.insert(QStringLiteral("birthday"), contact.birthday.toString(Qt::ISODate));
    return object;
}

// A missing member is empty; one of the wrong type makes the entry unreadable.
bool readText(const QJsonObject& object, const char* key, QString* out) {
    const QJsonValue value = object.value(QLatin1String(key));
    // `out` keeps its value here, so callers pass in an empty string.
    if (value.isUndefined()) return true;
    if (!value.isString()) return false;
    *out = value.toString();
    return true;
}

// One entry that is no object, or whose label or value is no string, fails the whole list. `out`
// may then hold the entries before it, and contactFromJson() drops the contact.
bool readValues(const QJsonObject& object, const char* key, QList<LabeledValue>* out) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined()) return true;
    if (!value.isArray()) return false;
    for (const QJsonValue entry : value.toArray()) {
        if (!entry.isObject()) return false;
        LabeledValue labeled;
        if (!readText(entry.toObject(), "label", &labeled.label) ||
            !readText(entry.toObject(), "value", &labeled.value))
            return false;
        out->append(labeled);
    }
    return true;
}

std::optional<Contact> contactFromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    Contact contact;
    if (!readText(object, "givenName", &contact.givenName) ||
        !readText(object, "familyName", &contact.familyName) ||
        !readValues(object, "phoneNumbers", &contact.phoneNumbers) ||
        !readValues(object, "emailAddresses", &contact.emailAddresses))
        return std::nullopt;
    // A birthday is "YYYY-MM-DD"; one that is no such date makes the entry unreadable.
    QString birthday;
    if (!readText(object, "birthday", &birthday)) return std::nullopt;
    // An empty string counts as no birthday.
    if (!birthday.isEmpty()) {
        // A 30th of February has the right shape but gives an invalid date, so the contact is
        // refused.
        contact.birthday = QDate::fromString(birthday, Qt::ISODate);
        if (!contact.birthday.isValid()) return std::nullopt;
    }
    return contact;
}

// These names go into the journal; note that Authorized is written as `granted`.
QString statusName(ContactsAuthorization status) {
    switch (status) {
    case ContactsAuthorization::NotDetermined:
        return QStringLiteral("notDetermined");
    case ContactsAuthorization::Restricted:
        return QStringLiteral("restricted");
    case ContactsAuthorization::Denied:
        return QStringLiteral("denied");
    case ContactsAuthorization::Authorized:
        return QStringLiteral("granted");
    }
    // Reached only by a value outside the four cases.
    return {};
}

} // namespace

FileContactStore::FileContactStore(QString path, Options options)
    : m_path(std::move(path))
    , m_status(options.status)
    , m_grantOnRequest(options.grantOnRequest)
    , m_saveFails(options.saveFails) {}

void FileContactStore::requestAccess(std::function<void(AccessAnswer)> done) {
    // The status changes only here and at most once: after the first request it is Authorized or
    // Denied, and later requests repeat that answer without a journal entry. A status such as
    // Restricted, set at the start, stays as it is.
    if (m_status == ContactsAuthorization::NotDetermined) {
        m_status =
            m_grantOnRequest ? ContactsAuthorization::Authorized : ContactsAuthorization::Denied;
        journal::call(QStringLiteral("contacts.requestAccess"),
                      {{QStringLiteral("answer"), statusName(m_status)}});
    }
    const AccessAnswer answer{m_status == ContactsAuthorization::Authorized, std::nullopt};
    // The callback runs from the event loop, never inside this call, so the caller can finish its
    // own work first. It holds copies and does not need the store to be alive.
    QTimer::singleShot(0, QCoreApplication::instance(), [done, answer] { done(answer); });
}

platform::ContactFetch FileContactStore::fetchAll() const {
    platform::ContactFetch fetch;
    QFile file(m_path);
    // No file yet means an empty list, not an error, which lets the first save() create it.
    if (!file.exists()) return fetch;
    if (!file.open(QIODevice::ReadOnly)) {
        fetch.error = QStringLiteral("cannot read %1").arg(m_path);
        return fetch;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        fetch.error = QStringLiteral("%1 is not a list of contacts").arg(m_path);
        return fetch;
    }
    const QJsonArray entries = document.array();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const auto contact = contactFromJson(entries.at(i));
        if (!contact) {
            // Positions count from zero: if the third entry is bad, the text says contact 2 and
            // fetch.contacts holds the two before it.
            fetch.error = QStringLiteral("contact %1 in %2 is malformed").arg(i).arg(m_path);
            break;
        }
        fetch.contacts.append(*contact);
    }
    return fetch;
}

bool FileContactStore::save(const Contact& contact) {
    bool saved = false;
    if (!m_saveFails) {
        // Whatever cannot be read stays as it is, rather than be replaced by a shorter list.
        platform::ContactFetch existing = fetchAll();
        if (!existing.error) {
            existing.contacts.append(contact);
            QJsonArray entries;
            for (const Contact& c : std::as_const(existing.contacts))
                entries.append(contactToJson(c));
            // QSaveFile writes to a temporary file and replaces the old one on commit(), so a
            // failed write leaves the earlier contacts in place.
            QSaveFile file(m_path);
            saved = file.open(QIODevice::WriteOnly) &&
                    file.write(QJsonDocument(entries).toJson(QJsonDocument::Indented)) >= 0 &&
                    file.commit();
            if (saved) QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    // Refused and failed saves are noted too, with `saved` false.
    journal::call(QStringLiteral("contacts.save"), {{QStringLiteral("saved"), saved}});
    return saved;
}
