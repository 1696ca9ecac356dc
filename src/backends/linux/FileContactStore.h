#pragma once

#include "platform/Contacts.h"

/// The device's contacts in one JSON file, for a simulated device and for Linux, which has no
/// contacts of its own. The permission is set at start-up; while it is not determined, a request
/// answers `grantOnRequest`. A file that cannot be read whole is never overwritten.
class FileContactStore : public platform::ContactStore {
public:
    struct Options {
        platform::ContactsAuthorization status = platform::ContactsAuthorization::NotDetermined;
        /// The answer to an access request while the status is not determined.
        bool grantOnRequest = true;
        /// Every save is refused, as a full or locked store would.
        bool saveFails = false;
    };

    FileContactStore(QString path, Options options);

    platform::ContactsAuthorization authorizationStatus() const override { return m_status; }
    void requestAccess(std::function<void(AccessAnswer)> done) override;
    platform::ContactFetch fetchAll() const override;
    bool save(const platform::Contact& contact) override;

private:
    QString m_path;
    platform::ContactsAuthorization m_status;
    bool m_grantOnRequest;
    bool m_saveFails;
};
