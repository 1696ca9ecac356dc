/*
 * Stores pictures in the caches folder and reads them back, as encoded image bytes or as Base64
 * text. Both forms share writeWhole and readWhole, which take their path from pathFor. Nothing in
 * the file records its form, so each reader must be paired with its own writer.
 */
#include "services/media/ImageIOSave.h"

#include "base/Folders.h"
#include "base/Images.h"
#include "services/media/FileNames.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

QString pathFor(const QString& name) {
    return media::isOneFileName(name) ? QDir(Folders::current().caches()).filePath(name)
                                      : QString();
}

bool writeWhole(const QString& name, const QByteArray& bytes) {
    const QString path = pathFor(name);
    // Refusing empty bytes keeps an existing file from being replaced by an empty one.
    if (path.isEmpty() || bytes.isEmpty()) return false;
    QDir().mkpath(Folders::current().caches());
    QSaveFile file(path);
    // QSaveFile replaces the target only in commit, so a failed open or short write leaves the
    // earlier file as it was.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QByteArray readWhole(const QString& name) {
    const QString path = pathFor(name);
    if (path.isEmpty()) return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool ImageIOSave::writeImage(const QImage& image, const QString& name) {
    return !image.isNull() && writeWhole(name, images::data(image));
}

bool ImageIOSave::writeImageStr(const QString& text, const QString& name) {
    return writeWhole(name, text.toLatin1());
}

QImage ImageIOSave::readImageWithname(const QString& name) {
    return QImage::fromData(readWhole(name));
}

QImage ImageIOSave::readImageStrWithname(const QString& name) {
    // The default decoder skips what is not Base64, which is what the stored text relies on.
    return QImage::fromData(QByteArray::fromBase64(readWhole(name)));
}
