#pragma once

#include "platform/Keychain.h"

#include <QObject>

/// A keychain in one file readable by its owner only (0600), for a simulated device and for
/// machines where no secret service runs. A file that cannot be read is a store error, never
/// an empty keychain, so nothing overwrites what it may hold.
class FileKeychain : public platform::Keychain {
public:
    explicit FileKeychain(QString path);

    void read(const QString& key, std::function<void(platform::KeychainItem)> done) override;
    void write(const QString& key, const QByteArray& data, std::function<void(bool)> done) override;
    void remove(const QString& key, std::function<void(bool)> done) override;

private:
    /// The entries, or nothing when the file exists but cannot be read.
    std::optional<QVariantMap> load() const;
    bool store(const QVariantMap& entries) const;

    QString m_path;
};
