#pragma once

#include <QString>

/// The app's data folder and the folders a phone gives an app inside it. "Library" and
/// "temporary" live here too, never in ~/.cache or /tmp: cleaning the cache wipes them.
class Folders {
public:
    /// The folders of this process; set once at start-up.
    static const Folders& current();
    /// Creates the data folder (mode 0700) and its subfolders. False when that fails.
    static bool setCurrent(const QString& dataDirectory);
    /// Where the data of the app with this bundle identifier lives without --data.
    static QString defaultDataDirectory(const QString& bundleIdentifier);

    const QString& data() const { return m_data; }
    QString documents() const { return m_data + QStringLiteral("/Documents"); }
    QString library() const { return m_data + QStringLiteral("/Library"); }
    QString caches() const { return m_data + QStringLiteral("/Library/Caches"); }
    QString preferences() const { return m_data + QStringLiteral("/Library/Preferences"); }
    QString tmp() const { return m_data + QStringLiteral("/tmp"); }
    /// What outlives the app on a phone: keychain, album, contacts, store.
    QString device() const { return m_data + QStringLiteral("/device"); }
    /// The socket on which the running app takes events.
    QString eventSocket() const { return eventSocketIn(m_data); }
    /// The same for a data folder that need not exist; nothing is created.
    static QString eventSocketIn(const QString& dataDirectory);

private:
    QString m_data;
};
