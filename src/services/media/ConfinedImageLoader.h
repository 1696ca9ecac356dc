#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace media {

/// Reads the bytes of a picture that outside text names, confined as a phone's sandbox would:
/// an `http` or `https` address, a `data:` address, or one plain file name inside the bundle.
/// Anything else (`file:`, paths, other schemes) is refused, so that a page can never send out
/// the user's own files. `done` runs once, later on the main thread and only while `context`
/// lives, with the bytes when they decode as a picture and std::nullopt otherwise.
void loadConfinedImage(const QString& address, QObject* context,
                       std::function<void(std::optional<QByteArray>)> done);

/// The bytes of a `data:` address (Base64 or percent-encoded); std::nullopt when it is none.
std::optional<QByteArray> decodeDataUrl(const QString& address);

} // namespace media
