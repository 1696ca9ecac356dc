#include "services/media/DownLoaderManager.h"

#include "base/Folders.h"
#include "platform/Album.h"
#include "platform/Platform.h"
#include "services/media/FileNames.h"
#include "services/media/MediaTransfers.h"
#include "services/media/VideoProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QUrl>

namespace {

QString suffixFor(const QByteArray& contentType) {
    const QString type = QString::fromLatin1(contentType).section(QLatin1Char(';'), 0, 0).trimmed();
    const QString suffix = QMimeDatabase().mimeTypeForName(type).preferredSuffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

} // namespace

DownLoaderManager& DownLoaderManager::shareDownLoaderManager() {
    static DownLoaderManager* manager = new DownLoaderManager;
    return *manager;
}

bool DownLoaderManager::contentTypeForImageData(const QByteArray& data) {
    if (data.isEmpty()) return false;
    switch (static_cast<unsigned char>(data.at(0))) {
    case 0x47: // GIF
    case 0x49: // TIFF, little-endian
    case 0x4D: // TIFF, big-endian
    case 0x89: // PNG
    case 0xFF: // JPEG
        return true;
    case 0x52: {
        if (data.size() < 12) return false;
        const QByteArray head = data.left(12);
        for (char c : head) {
            if (static_cast<unsigned char>(c) > 0x7F) return false;
        }
        return head.startsWith("RIFF") && head.endsWith("WEBP");
    }
    default:
        return false;
    }
}

void DownLoaderManager::judgeImageWithUrl(const QString& address, QObject* context,
                                          std::function<void(bool)> done) {
    media::MediaTransfers::shared().readHead(
        QUrl(address), 12, context, [done = std::move(done)](std::optional<QByteArray> head) {
            if (done) done(head && contentTypeForImageData(*head));
        });
}

void DownLoaderManager::loadImage(
    const QString& address, QObject* context,
    std::function<void(const QImage&, const QByteArray&)> downLoadImageFinish) {
    media::MediaTransfers::shared().fetchImage(
        QUrl(address), kImageLimit, context,
        [done = std::move(downLoadImageFinish)](std::optional<media::DownloadedImage> image) {
            if (image && done) done(image->image, image->data);
        });
}

void DownLoaderManager::startDownLoadVedioWithUrl(const QString& address, QObject* context,
                                                  std::function<void(bool)> resultBlock) {
    QPointer<QObject> guard(context);
    media::MediaTransfers::shared().downloadToFile(
        QUrl(address), Folders::current().tmp(), this,
        [this, guard,
         resultBlock = std::move(resultBlock)](std::optional<media::DownloadedFile> file) {
            if (!file) {
                qWarning("video download failed");
                return;
            }
            place(*file, guard, resultBlock);
        });
}

void DownLoaderManager::place(const media::DownloadedFile& file, QObject* context,
                              const std::function<void(bool)>& resultBlock) {
    const QDir caches(Folders::current().caches());
    // The server's name is one name in the caches folder, never a way out of it or onto a
    // folder inside it.
    QString name = file.suggestedName;
    if (!media::isOneFileName(name) || QFileInfo(caches.filePath(name)).isDir())
        name = media::generatedFileName(suffixFor(file.contentType));
    QPointer<QObject> guard(context);
    if (m_busyNames.contains(name)) {
        m_waiting[name].append(
            [this, file, guard, resultBlock] { place(file, guard, resultBlock); });
        return;
    }
    m_busyNames.insert(name);

    const QString destination = caches.filePath(name);
    const QFileInfo existing(destination);
    if (existing.exists() || existing.isSymLink()) QFile::remove(destination);
    if (!QDir().mkpath(caches.path()) || !QFile::rename(file.path, destination)) {
        QFile::remove(file.path);
        qWarning("cannot move a downloaded video into the caches folder");
        return release(name);
    }
    media::probeVideo(QUrl::fromLocalFile(destination), this,
                      [this, name, destination, guard, resultBlock](bool video) {
                          if (!video) return release(name);
                          saveToAlbum(name, destination, guard, resultBlock);
                      });
}

void DownLoaderManager::saveToAlbum(const QString& name, const QString& path, QObject* context,
                                    const std::function<void(bool)>& resultBlock) {
    platform::Album* album = platform::Platform::current().album;
    if (!album) {
        qWarning("保存视频失败%s", "there is no photo album");
        return release(name);
    }
    QPointer<QObject> guard(context);
    QPointer<DownLoaderManager> self(this);
    album->saveVideo(path, [self, name, guard, resultBlock](bool saved, const QString& error) {
        if (self) self->release(name);
        if (!saved) {
            qWarning("保存视频失败%s", qUtf8Printable(error));
            return;
        }
        qInfo("保存视频成功");
        if (guard && resultBlock) resultBlock(true);
    });
}

void DownLoaderManager::release(const QString& name) {
    m_busyNames.remove(name);
    auto waiting = m_waiting.find(name);
    if (waiting == m_waiting.end()) return;
    const std::function<void()> next = waiting->takeFirst();
    if (waiting->isEmpty()) m_waiting.erase(waiting);
    next();
}

void DownLoaderManager::progressOverAndChangeViewContents() {
    qInfo("下载完成");
}
