#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

namespace media {
struct DownloadedFile;
}

/// Downloads the media that pages ask to keep: videos into the caches folder and on into the
/// photo album, pictures for the album, and the first bytes of an address to tell a picture.
/// One per process. Every answer comes through the event loop on the main thread, and only
/// while the context given with the call lives. Several downloads may run at once; each one
/// answers through its own block.
class DownLoaderManager : public QObject {
    Q_OBJECT
public:
    static DownLoaderManager& shareDownLoaderManager();

    /// Largest picture taken, in bytes; a larger one is a failed download.
    static constexpr qint64 kImageLimit = qint64(64) << 20;

    /// Downloads the video, keeps it in the caches folder under the name the server suggests,
    /// and saves that file to the album. `resultBlock` runs once with true after the album has
    /// taken this download's own file; a failed download, a file that is no video and a failed
    /// save call nothing (a failed save is logged).
    void startDownLoadVedioWithUrl(const QString& address, QObject* context,
                                   std::function<void(bool)> resultBlock);
    /// Downloads a picture. `downLoadImageFinish` gets it with its bytes once it has arrived
    /// whole and decodes; otherwise nothing is called.
    void loadImage(const QString& address, QObject* context,
                   std::function<void(const QImage&, const QByteArray&)> downLoadImageFinish);
    /// Whether the address serves a picture, judged by its first twelve bytes; no more is read.
    /// False when nothing could be read.
    void judgeImageWithUrl(const QString& address, QObject* context,
                           std::function<void(bool)> done);

    /// The picture test on a resource's first bytes: GIF, TIFF (either byte order), PNG, JPEG,
    /// or "RIFF" … "WEBP" in the first twelve. The first byte alone decides for the others.
    static bool contentTypeForImageData(const QByteArray& data);

    /// Logs that a download is complete.
    void progressOverAndChangeViewContents();

private:
    DownLoaderManager() = default;

    void place(const media::DownloadedFile& file, QObject* context,
               const std::function<void(bool)>& resultBlock);
    void saveToAlbum(const QString& name, const QString& path, QObject* context,
                     const std::function<void(bool)>& resultBlock);
    void release(const QString& name);

    // A caches name stays taken from the moment a download lands there until the album has
    // its file, so that a second download of the same name cannot swap the bytes meanwhile.
    QSet<QString> m_busyNames;
    QHash<QString, QList<std::function<void()>>> m_waiting;
};
