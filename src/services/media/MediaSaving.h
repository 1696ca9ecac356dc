#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <functional>

/// Saving page media to the photo album, one answer per address. The download commands take
/// their answers from here.
namespace media {

/// For each address in turn: a video is downloaded and saved, and answered "1,ADDRESS" once
/// the album has it; a picture likewise, once the album has taken it; anything else is
/// answered "0,ADDRESS" at once, and so is an address the app may not read (a file outside the
/// bundle). Failed downloads and saves are not answered. Answers arrive
/// in the order the saves finish, on the main thread, while `context` lives.
void saveImageAndVideoWithArray(const QStringList& addresses, QObject* context,
                                const std::function<void(const QString& answer)>& answer);

/// Writes a picture to the album: its own bytes when given, else the picture encoded. `done`
/// gets whether the album took it; a null picture does nothing.
void saveImage(const QImage& image, const QByteArray& data, QObject* context,
               std::function<void(bool saved)> done = {});

} // namespace media
