#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

/// Objects kept in the device's keychain under a text key, and the first-open flag.
class KeyChainStore {
public:
    using Loaded = std::function<void(std::optional<QByteArray> data, bool storeError)>;

    static void save(const QString& key, const QByteArray& data,
                     const std::function<void(bool)>& done = {});
    /// `data` is empty for a missing entry; `storeError` says the keychain itself failed.
    static void load(const QString& key, const Loaded& done);
    static void deleteKeyData(const QString& key, const std::function<void(bool)>& done = {});

    /// User default "firstOpen": "1" on the first launch after installation, then "0".
    static void saveFirstLoad();
    static std::optional<QString> getFirstLoad();
};

/// The device identifier: one upper-case UUID per app and device, kept in the keychain so
/// that it survives reinstalls.
class UUID {
public:
    /// Answers through the event loop. An absent, empty or unreadable entry is replaced by a
    /// new identifier; when the keychain itself fails, one identifier made for this process
    /// is answered instead, and the stored one is left alone.
    static void getUUID(const std::function<void(QString)>& done);

    /// The keychain key: the bundle identifier followed by "vorn".
    static QString key();
    /// Forgets what this process holds, for tests.
    static void resetForTesting();
};
