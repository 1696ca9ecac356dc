#include "base/DeviceIdentity.h"

#include "base/Bundle.h"
#include "base/UserDefaults.h"
#include "platform/Keychain.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QTimer>
#include <QUuid>

namespace {

platform::Keychain* keychain() {
    return platform::Platform::current().keychain;
}

// Filled once per process; identifiers are main-thread business.
std::optional<QString>& heldIdentifier() {
    static std::optional<QString> identifier;
    return identifier;
}

QString newIdentifier() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QString> readableText(const QByteArray& data) {
    // Stateless: a sequence cut off at the end is an error, not held back for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(data);
    if (decoder.hasError() || text.isEmpty()) return std::nullopt;
    return text;
}

} // namespace

void KeyChainStore::save(const QString& key, const QByteArray& data,
                         const std::function<void(bool)>& done) {
    keychain()->write(key, data, [done](bool ok) {
        if (done) done(ok);
    });
}

void KeyChainStore::load(const QString& key, const Loaded& done) {
    keychain()->read(key, [done](platform::KeychainItem item) {
        switch (item.status) {
        case platform::KeychainItem::Status::Found:
            done(item.data, false);
            break;
        case platform::KeychainItem::Status::Missing:
            done(std::nullopt, false);
            break;
        case platform::KeychainItem::Status::Error:
            done(std::nullopt, true);
            break;
        }
    });
}

void KeyChainStore::deleteKeyData(const QString& key, const std::function<void(bool)>& done) {
    keychain()->remove(key, [done](bool ok) {
        if (done) done(ok);
    });
}

void KeyChainStore::saveFirstLoad() {
    UserDefaults& defaults = UserDefaults::standard();
    const auto flag = defaults.string(QStringLiteral("firstOpen"));
    if (flag == QLatin1String("1"))
        defaults.setObject(QStringLiteral("firstOpen"), QStringLiteral("0"));
    else if (!flag)
        defaults.setObject(QStringLiteral("firstOpen"), QStringLiteral("1"));
}

std::optional<QString> KeyChainStore::getFirstLoad() {
    return UserDefaults::standard().string(QStringLiteral("firstOpen"));
}

QString UUID::key() {
    return Bundle::main().bundleIdentifier() + QStringLiteral("vorn");
}

void UUID::getUUID(const std::function<void(QString)>& done) {
    if (heldIdentifier()) {
        QTimer::singleShot(0, QCoreApplication::instance(), [done] { done(*heldIdentifier()); });
        return;
    }
    KeyChainStore::load(key(), [done](std::optional<QByteArray> data, bool storeError) {
        if (!heldIdentifier()) {
            if (storeError) {
                // The stored identifier may be fine; a broken store must not replace it.
                heldIdentifier() = newIdentifier();
            } else if (auto text = data ? readableText(*data) : std::nullopt) {
                heldIdentifier() = *text;
            } else {
                heldIdentifier() = newIdentifier();
                KeyChainStore::save(key(), heldIdentifier()->toUtf8());
            }
        }
        done(*heldIdentifier());
    });
}

void UUID::resetForTesting() {
    heldIdentifier().reset();
}
