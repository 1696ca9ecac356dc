#pragma once

#include "platform/Keychain.h"

/// The desktop's secret service, for a machine that runs one and no device profile.
class SecretServiceKeychain : public platform::Keychain {
public:
    explicit SecretServiceKeychain(QString service);

    /// Whether a secret service answers on the session bus.
    static bool isAvailable();

    void read(const QString& key, std::function<void(platform::KeychainItem)> done) override;
    void write(const QString& key, const QByteArray& data, std::function<void(bool)> done) override;
    void remove(const QString& key, std::function<void(bool)> done) override;

private:
    QString m_service;
};
