/*
 * Reads, writes and deletes byte values through QtKeychain jobs, filed under the service name and
 * a key. A call makes a job, starts it and returns; the outcome comes later through the callback,
 * which must not be empty. Jobs delete themselves once finished, which is QtKeychain's default, so
 * nothing here keeps or frees them.
 */
#include "backends/linux/SecretServiceKeychain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <qt6keychain/keychain.h>

SecretServiceKeychain::SecretServiceKeychain(QString service) : m_service(std::move(service)) {}

bool SecretServiceKeychain::isAvailable() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
}

void SecretServiceKeychain::read(const QString& key,
                                 std::function<void(platform::KeychainItem)> done) {
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, done](QKeychain::Job*) {
        platform::KeychainItem item;
        if (job->error() == QKeychain::NoError) {
            item.status = platform::KeychainItem::Status::Found;
            item.data = job->binaryData();
        } else if (job->error() != QKeychain::EntryNotFound) {
            // A missing entry is not marked as an error: the item goes out with the status it was
            // made with.
            item.status = platform::KeychainItem::Status::Error;
        }
        done(item);
    });
    job->start();
}

void SecretServiceKeychain::write(const QString& key, const QByteArray& data,
                                  std::function<void(bool)> done) {
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setBinaryData(data);
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [job, done](QKeychain::Job*) { done(job->error() == QKeychain::NoError); });
    job->start();
}

void SecretServiceKeychain::remove(const QString& key, std::function<void(bool)> done) {
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, done](QKeychain::Job*) {
        // Removing a key that is not there counts as success, so a removal can be repeated.
        done(job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound);
    });
    job->start();
}
