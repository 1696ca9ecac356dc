/*
 * Picks, lists and saves device contacts and hands the results to pages as text. Each operation
 * stores its handler first, then goes through the authorization check, which may continue at once
 * or after the user has replied. Contacts are converted to people by one of two sets of rules,
 * chosen by system version. Results leave through answer, which calls whichever handler is stored
 * at that moment. The shared instance is never deleted, so the callbacks can capture it directly.
 */
#include "services/device/AddressBookTool.h"

#include "platform/Device.h"
#include "platform/Platform.h"
#include "services/device/ContactPicker.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>

using platform::ContactsAuthorization;

namespace {

Q_LOGGING_CATEGORY(contactsLog, "appshell.services.contacts")

platform::ContactStore* store() {
    return platform::Platform::current().contacts;
}

// Read at every call, as a system update may come between two.
bool hasContactsFramework() {
    // A host without a device object counts as a new system.
    const platform::Device* device = platform::Platform::current().device;
    return !device || device->systemVersionNumber() >= 9;
}

// The labels carry the kind of each entry, and the order is kept: home addresses a and b with work
// address c become a, b, c, the first two labelled home.
platform::Contact toContact(const APeople& people) {
    using namespace platform::contactLabels;
    platform::Contact contact;
    contact.givenName = people.firstName;
    contact.familyName = people.lastName;
    for (const QString& number : people.telNums)
        contact.phoneNumbers.append({QLatin1String(kMobile), number});
    for (const QString& address : people.homeEmails)
        contact.emailAddresses.append({QLatin1String(kHome), address});
    for (const QString& address : people.workEmails)
        contact.emailAddresses.append({QLatin1String(kWork), address});
    return contact;
}

QString pickedText(const MPeople& people) {
    return QString::fromUtf8(QJsonDocument(people.toJson()).toJson(QJsonDocument::Indented));
}

} // namespace

AddressBookTool::AddressBookTool() {
    // Made on first use, wherever that is; it answers on the main thread.
    if (QCoreApplication* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

AddressBookTool& AddressBookTool::shareAddressBookTool() {
    static auto* shared = new AddressBookTool;
    return *shared;
}

// The handler stays stored after it has run, so a further result reaches it again until another
// operation replaces it. An empty handler is skipped.
void AddressBookTool::answer(const QString& result) const {
    // A copy: the handler may start another operation, which replaces the one running.
    const Handler handler = m_handler;
    if (handler) handler(result);
}

// Calls done before returning when access is already granted, and from the access reply when the
// user is still undecided. Callers must therefore have their state ready beforehand, and must not
// count on done having run when this returns.
void AddressBookTool::CheckAddressBookAuthorization(const std::function<void(bool granted)>& done) {
    platform::ContactStore* contacts = store();
    if (!contacts) {
        qCWarning(contactsLog, "the device has no contacts");
        return;
    }
    switch (contacts->authorizationStatus()) {
    case ContactsAuthorization::Authorized:
        done(true);
        return;
    case ContactsAuthorization::NotDetermined:
        // done is captured by copy, since the caller's function object may be gone by the time the
        // user replies.
        contacts->requestAccess([done](platform::ContactStore::AccessAnswer reply) {
            if (reply.error) {
                qCWarning(contactsLog, "Error: %s", qPrintable(*reply.error));
                return;
            }
            // The reply may carry a refusal without an error, so done can be called with false;
            // the operations check for that themselves.
            done(reply.granted);
        });
        return;
    case ContactsAuthorization::Restricted:
    case ContactsAuthorization::Denied:
        qCWarning(contactsLog, "%s", kDeniedMessage);
        return;
    }
}

void AddressBookTool::getPhoneNumberOnViewController(ui::Screen* presenter, Handler complection) {
    m_handler = std::move(complection);
    // The user may take a while to decide, and the screen can be destroyed in the meantime; the
    // weak pointer then reads null and no picker is made.
    QPointer<ui::Screen> on = presenter;
    CheckAddressBookAuthorization([this, on](bool granted) {
        if (!granted || !store()) return;
        if (!on) {
            qCWarning(contactsLog, "the screen for the contact picker is gone");
            return;
        }
        // Read once and captured, so the contact picked later is converted by the rules in force
        // when the picker opened.
        const bool framework = hasContactsFramework();
        auto* picker = new ContactPicker(store()->fetchAll().contacts);
        // Connected before the picker is presented, so no choice can come before there is a
        // receiver. Cancelling has no connection here, which is why it gives no answer.
        connect(picker, &ContactPicker::picked, this,
                [this, framework](const platform::Contact& contact) {
                    if (framework)
                        contactPicker(contact);
                    else
                        peoplePickerNavigationController(contact);
                });
        on->present(picker, true);
    });
}

void AddressBookTool::getAllContacts(Handler complection) {
    m_handler = std::move(complection);
    CheckAddressBookAuthorization([this](bool granted) {
        if (!granted || !store()) return;
        // An error does not end the operation: it is logged, and the contacts that were read are
        // still answered. An empty list gives "[]".
        const platform::ContactFetch fetch = store()->fetchAll();
        if (fetch.error)
            qCWarning(contactsLog, "reading the contacts: %s", qPrintable(*fetch.error));
        // One reading for the whole list, so every contact in an answer follows the same rules.
        const bool framework = hasContactsFramework();
        QJsonArray list;
        for (const platform::Contact& contact : fetch.contacts)
            list.append((framework ? contactToPeople(contact) : personToPeople(contact)).toJson());
        answer(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    });
}

void AddressBookTool::creatContact(const APeople& people, Handler complection) {
    m_handler = std::move(complection);
    // people is captured by copy because the save may wait for the user's reply, long after the
    // caller's object is gone.
    CheckAddressBookAuthorization([this, people](bool granted) {
        if (!granted || !store()) return;
        if (hasContactsFramework()) {
            answer(creadRecodios9Later(people) ? QStringLiteral("1") : QStringLiteral("0"));
            return;
        }
        // The address book answers on its access reply. It reports what the save did, not just
        // that access is granted: a page told "1" for a contact that is not there loses it.
        const bool saved = creadRecodios8(people);
        // Both conditions count: a failed save answers "0" even when access is granted.
        store()->requestAccess([this, saved](const platform::ContactStore::AccessAnswer& reply) {
            answer(saved && reply.granted ? QStringLiteral("1") : QStringLiteral("0"));
        });
    });
}

// Without a store this returns false and tries nothing. The contact built is the same as for the
// address book; the two paths differ in how creatContact answers.
bool AddressBookTool::creadRecodios9Later(const APeople& people) {
    return store() && store()->save(toContact(people));
}

bool AddressBookTool::creadRecodios8(const APeople& people) {
    return store() && store()->save(toContact(people));
}

// For a given name "Wei", no family name and the numbers "" and "123", this sets both names, the
// family name as empty text, and keeps just "123". An entry holding only spaces is not empty and
// stays.
MPeople AddressBookTool::contactToPeople(const platform::Contact& contact) {
    MPeople people;
    people.firstName = contact.givenName;
    people.lastName = contact.familyName;
    for (const platform::LabeledValue& number : contact.phoneNumbers) {
        if (!number.value.isEmpty()) people.telNums.append(number.value);
    }
    for (const platform::LabeledValue& address : contact.emailAddresses) {
        if (!address.value.isEmpty()) people.emails.append(address.value);
    }
    return people;
}

// For the same contact as in contactToPeople, this leaves lastName untouched and keeps both
// numbers, "" and "123". The positions in the lists thus match those in the stored contact.
MPeople AddressBookTool::personToPeople(const platform::Contact& contact) {
    MPeople people;
    if (!contact.givenName.isEmpty()) people.firstName = contact.givenName;
    if (!contact.familyName.isEmpty()) people.lastName = contact.familyName;
    for (const platform::LabeledValue& number : contact.phoneNumbers)
        people.telNums.append(number.value);
    for (const platform::LabeledValue& address : contact.emailAddresses)
        people.emails.append(address.value);
    return people;
}

void AddressBookTool::contactPicker(const platform::Contact& contact) {
    answer(pickedText(contactToPeople(contact)));
}

void AddressBookTool::peoplePickerNavigationController(const platform::Contact& contact) {
    answer(pickedText(personToPeople(contact)));
}
