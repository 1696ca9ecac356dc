/*
 * Stores keychain items as a JSON object that maps each key to its data in base64. Each operation
 * reads the file afresh through load(), and write() and remove() put the whole object back through
 * store(), so no entries are kept in memory. The file work is done before the call returns; only
 * the answer is delayed, through later().
 */
#include "backends/linux/FileKeychain.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>

namespace {
// Answers go through the event loop, as a keychain service's would.
template <typename F>
void later(F f) {
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(f));
}
} // namespace

FileKeychain::FileKeychain(QString path) : m_path(std::move(path)) {}

std::optional<QVariantMap> FileKeychain::load() const {
    QFile file(m_path);
    // A missing file counts as an empty keychain, which lets the first write() create it.
    if (!file.exists()) return QVariantMap();
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object().toVariantMap();
}

bool FileKeychain::store(const QVariantMap& entries) const {
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QJsonDocument(QJsonObject::fromVariantMap(entries)).toJson(QJsonDocument::Indented));
    // The old file stays in place until the commit replaces it.
    return file.commit() && QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

void FileKeychain::read(const QString& key, std::function<void(platform::KeychainItem)> done) {
    platform::KeychainItem item;
    if (const auto entries = load()) {
        // An absent key leaves the item at its default status; Error is kept for a file that
        // load() cannot read.
        if (entries->contains(key)) {
            item.status = platform::KeychainItem::Status::Found;
            item.data = QByteArray::fromBase64(entries->value(key).toString().toLatin1());
        }
    } else {
        item.status = platform::KeychainItem::Status::Error;
    }
    later([done, item] { done(item); });
}

void FileKeychain::write(const QString& key, const QByteArray& data,
                         std::function<void(bool)> done) {
    auto entries = load();
    bool ok = false;
    if (entries) {
        // Base64 is needed because a JSON string cannot hold arbitrary bytes.
        entries->insert(key, QString::fromLatin1(data.toBase64()));
        ok = store(*entries);
    }
    later([done, ok] { done(ok); });
}

void FileKeychain::remove(const QString& key, std::function<void(bool)> done) {
    auto entries = load();
    bool ok = false;
    if (entries) {
        // Removing an absent key changes nothing and still succeeds once the file is stored.
        entries->remove(key);
        ok = store(*entries);
    }
    later([done, ok] { done(ok); });
}
