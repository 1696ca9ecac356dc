#pragma once

#include <QByteArray>
#include <QObject>
#include <QSize>
#include <functional>

/// The pixel size of a remote image, read with one small range request where the format
/// allows it, else from the whole file.
namespace remote_image_size {

enum class Format { Png, Gif, Jpeg };

/// The format the address's extension names ("png", "gif", anything else JPEG).
Format formatFor(const QString& address);
/// The "Range" header value each reader asks for.
QByteArray rangeFor(Format format);
/// The size in a ranged reply; empty when the reply does not carry it.
QSize sizeFromRange(Format format, const QByteArray& bytes);

/// Answers on the main thread while `context` lives; an empty size when nothing decodes.
void getImageSizeWithURL(const QString& address, QObject* context,
                         const std::function<void(QSize)>& done);

} // namespace remote_image_size
