#pragma once

#include "platform/Contacts.h"
#include "services/device/People.h"

#include <QObject>
#include <functional>

namespace ui {
class Screen;
}

/// The device's contacts for pages: pick one, read all, add one. Each operation asks for access
/// first; without it the log says why and nobody is answered. The tool keeps one result handler,
/// which every operation replaces, so a result goes to the latest caller. Systems before 9 read
/// contacts as the old address book did: names they lack are left out and empty entries stay.
class AddressBookTool : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString& result)>;

    /// Logged when the user or the device's settings refuse the contacts.
    static constexpr char kDeniedMessage[] = "请到设置>隐私>通讯录打开本应用的权限设置";

    /// The shared instance, made on first use.
    static AddressBookTool& shareAddressBookTool();

    /// Shows the contact picker full screen over `presenter`; the handler gets the contact
    /// picked, as indented JSON. Cancelling answers nothing.
    void getPhoneNumberOnViewController(ui::Screen* presenter, Handler complection);
    /// The handler gets every contact as a compact JSON array, in the store's order; when the
    /// store breaks off, the contacts read until then.
    void getAllContacts(Handler complection);
    /// Saves the contact; the handler gets "1" when the store took it, else "0".
    void creatContact(const APeople& people, Handler complection);

    /// `done` gets whether access is granted; it is not called when access is refused or the
    /// request fails. An undecided user is asked, and answered through the event loop.
    void CheckAddressBookAuthorization(const std::function<void(bool granted)>& done);

    /// Saving, as the contacts framework (system 9 and later) and the address book do it: home
    /// addresses before work addresses, numbers as mobile numbers. Whether the store took it.
    bool creadRecodios9Later(const APeople& people);
    bool creadRecodios8(const APeople& people);

    /// A stored contact as the contacts framework gives it: every name is there, empty entries
    /// are not.
    static MPeople contactToPeople(const platform::Contact& contact);
    /// A stored contact as the address book gives it: missing names are left out, every entry
    /// is kept.
    static MPeople personToPeople(const platform::Contact& contact);

    /// A contact was picked in the picker, on system 9 and later and before it.
    void contactPicker(const platform::Contact& contact);
    void peoplePickerNavigationController(const platform::Contact& contact);

private:
    AddressBookTool();
    void answer(const QString& result) const;

    Handler m_handler;
};
