#pragma once

#include <QString>
#include <QUrl>
#include <optional>

/// The outside services of this build, from the dictionary "Services" in Info.plist: every
/// origin and identifier that differs per build. A missing entry means the service is not
/// used, and requests to it fail without touching the network.
namespace services {

/// The entry's text; nothing when missing or empty.
std::optional<QString> value(const QString& key);
/// The entry as an http or https origin; nothing when missing or not such an address.
std::optional<QUrl> origin(const QString& key);
/// The origin's address with `path` appended; nothing without the origin.
std::optional<QUrl> address(const QString& key, const QString& path);

} // namespace services
