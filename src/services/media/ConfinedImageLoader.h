#pragma once

#include <QByteArray>
#include <QImage>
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

/// How a picture for the screen is fetched.
struct PictureLoadOptions {
    /// Bytes received and expected (0 or less when the server does not say), on the main
    /// thread while the context lives; web addresses only.
    std::function<void(qint64 received, qint64 expected)> progress;
    /// Takes a copy in the app's HTTP disk cache without asking the server again.
    bool preferCache = false;
};

/// The same confinement, for a picture to show: `done` gets it decoded (off the main thread),
/// or std::nullopt.
void loadConfinedPicture(const QString& address, QObject* context,
                         std::function<void(std::optional<QImage>)> done,
                         const PictureLoadOptions& options = {});

/// Whether the app's HTTP disk cache holds a copy of this web address.
bool isInDiskCache(const QUrl& url);

/// The bytes of a `data:` address (Base64 or percent-encoded); std::nullopt when it is none.
std::optional<QByteArray> decodeDataUrl(const QString& address);

} // namespace media
