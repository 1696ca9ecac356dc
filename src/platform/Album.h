#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

/// What the user allowed the app as to the photo album.
enum class AlbumAuthorization { NotDetermined, Denied, Authorized };

/// The device's photo album. Every answer comes through the event loop on the main thread,
/// never inside the call; a save either lands whole in the album or leaves nothing there.
class Album {
public:
    /// `saved` is false with a reason in `error` when the album refused or failed.
    using Done = std::function<void(bool saved, const QString& error)>;

    virtual ~Album() = default;

    virtual AlbumAuthorization authorizationStatus() const = 0;
    /// Stores an encoded picture (PNG, JPEG, GIF, ...). Bytes that are no picture are refused.
    virtual void saveImage(const QByteArray& encoded, Done done) = 0;
    /// Copies the video file at `path` into the album; the file itself stays where it is.
    virtual void saveVideo(const QString& path, Done done) = 0;
    /// The files of the album's pictures, newest first, for the photo picker. The picker is
    /// the device's own screen: it needs no permission of the app.
    virtual void imageFiles(std::function<void(const QStringList& files)> done) = 0;
};

} // namespace platform
