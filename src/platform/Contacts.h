#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

/// What the user allowed the app as to the device's contacts.
enum class ContactsAuthorization {
    NotDetermined,
    Restricted,
    Denied,
    Authorized,
};

/// The labels the shell puts on the values it saves.
namespace contactLabels {
inline constexpr char kHome[] = "home";
inline constexpr char kWork[] = "work";
inline constexpr char kMobile[] = "mobile";
} // namespace contactLabels

/// One phone number or e-mail address of a contact, with its label.
struct LabeledValue {
    QString label;
    QString value;

    bool operator==(const LabeledValue&) const = default;
};

/// A contact as the device's store keeps it. An empty name is no name.
struct Contact {
    QString givenName;
    QString familyName;
    QList<LabeledValue> phoneNumbers;
    QList<LabeledValue> emailAddresses;
    /// The birthday as the device keeps it; an invalid date is none.
    QDate birthday;

    bool operator==(const Contact&) const = default;
};

/// What a fetch of every contact found. A fetch that broke off keeps the contacts read before.
struct ContactFetch {
    QList<Contact> contacts;
    std::optional<QString> error;
};

/// The device's contacts, kept outside the app so that they outlive it.
class ContactStore {
public:
    /// The user's answer to an access request, or why there was none.
    struct AccessAnswer {
        bool granted = false;
        std::optional<QString> error;
    };

    virtual ~ContactStore() = default;

    virtual ContactsAuthorization authorizationStatus() const = 0;
    /// Asks the user for access when the status is not determined; `done` gets the answer
    /// through the event loop, never inside the call. A decided status is answered as it is.
    virtual void requestAccess(std::function<void(AccessAnswer)> done) = 0;

    /// Every contact, in the store's order. Callers check the permission first.
    virtual ContactFetch fetchAll() const = 0;
    /// Adds a contact at the end. False when the store refused it; then nothing changed.
    virtual bool save(const Contact& contact) = 0;
};

} // namespace platform
