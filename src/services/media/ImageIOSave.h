#pragma once

#include <QImage>
#include <QString>

/// Pictures kept under a name in the app's caches folder. A name is one file name: an empty
/// one, one with "/" and "." or ".." are refused (nothing is written, nothing is read).
class ImageIOSave {
public:
    /// Writes the picture (JPEG at quality 0.6, else PNG) whole or not at all.
    static bool writeImage(const QImage& image, const QString& name);
    /// Writes Base64 text of a picture, ASCII, whole or not at all.
    static bool writeImageStr(const QString& text, const QString& name);
    /// The picture in the file; null when there is none or it does not decode.
    static QImage readImageWithname(const QString& name);
    /// The picture in a file of Base64 text, characters outside the alphabet skipped.
    static QImage readImageStrWithname(const QString& name);
};
