#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

/// What a keychain read finds.
struct KeychainItem {
    enum class Status { Found, Missing, Error };
    Status status = Status::Missing;
    QByteArray data;
};

/// Generic passwords kept by the device outside the app's folders, so that they outlive a
/// reinstall. Every answer comes through the event loop, never inside the call.
class Keychain {
public:
    virtual ~Keychain() = default;

    virtual void read(const QString& key, std::function<void(KeychainItem)> done) = 0;
    /// Replaces any entry under the key. `done` gets whether the store took it.
    virtual void write(const QString& key, const QByteArray& data,
                       std::function<void(bool)> done) = 0;
    virtual void remove(const QString& key, std::function<void(bool)> done) = 0;
};

} // namespace platform
