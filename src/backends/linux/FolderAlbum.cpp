/*
 * Saves pictures and videos into a folder and lists the pictures in it, with the file work on the
 * global thread pool. saveImage() and saveVideo() hand a piece of work to runThenAnswer(), which
 * runs it on a worker and queues the answer to the application's thread. The work returns an error
 * text, and an empty one means success. Workers use copies of the folder and the refusal, not the
 * album's members, because the album may be destroyed while they run.
 */
#include "backends/linux/FolderAlbum.h"

#include "base/Journal.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QSaveFile>
#include <QThreadPool>
#include <atomic>
#include <mutex>

namespace {

// Names are picked and claimed under one lock, so two saves at once never share a file.
std::mutex namesMutex;
// Shared by all albums in the process and back at zero in each run, so a number can come up again;
// claimName() therefore also looks at the disk.
std::atomic<int> counter{0};

QString claimName(const QDir& folder, const QString& prefix, const QString& suffix) {
    std::lock_guard lock(namesMutex);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    for (;;) {
        // The number has at least four digits: if the first save of a run is a JPEG picture, its
        // name ends in _0001.jpg, and if that file exists the loop goes on to _0002.jpg.
        const QString name = QStringLiteral("%1_%2_%3%4")
                                 .arg(prefix, stamp)
                                 .arg(++counter, 4, 10, QLatin1Char('0'))
                                 .arg(suffix);
        if (!QFileInfo::exists(folder.filePath(name))) return folder.filePath(name);
    }
}

// Both JPEG names become .jpg; other formats keep theirs, so png gives .png.
QString suffixFor(const QByteArray& format) {
    if (format == "jpeg" || format == "jpg") return QStringLiteral(".jpg");
    return QLatin1Char('.') + QString::fromLatin1(format);
}

// An empty text means the album may be used.
QString refusal(platform::AlbumAuthorization authorization) {
    return authorization == platform::AlbumAuthorization::Authorized
               ? QString()
               : QStringLiteral("the user has not allowed the app to use the photo album");
}

} // namespace

FolderAlbum::FolderAlbum(QString folder, platform::AlbumAuthorization authorization,
                         QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_authorization(authorization) {}

void FolderAlbum::saveImage(const QByteArray& encoded, Done done) {
    const QString folder = m_folder;
    QString refused = refusal(m_authorization);
    runThenAnswer(
        [folder, refused, encoded]() -> QString {
            // A refusal takes the same route as other failures, so the caller is answered later
            // and never inside saveImage().
            if (!refused.isEmpty()) return refused;
            // The whole picture must decode: a cut-off download is no picture.
            QBuffer buffer;
            buffer.setData(encoded);
            QImageReader reader(&buffer);
            // The type is found from the data itself, as there is no file name to go by.
            const QByteArray format = reader.format();
            if (format.isEmpty() || reader.read().isNull())
                return QStringLiteral("the data is no picture");
            if (!QDir().mkpath(folder)) return QStringLiteral("cannot make the album folder");
            // The bytes received are written unchanged rather than encoded again, so the picture
            // loses neither quality nor metadata.
            QSaveFile file(claimName(QDir(folder), QStringLiteral("IMG"), suffixFor(format)));
            if (!file.open(QIODevice::WriteOnly) || file.write(encoded) != encoded.size() ||
                !file.commit())
                return file.errorString();
            return {};
        },
        [done = std::move(done)](bool saved, const QString& error) {
            journal::call(QStringLiteral("album.saveImage"), {{QStringLiteral("saved"), saved}});
            if (done) done(saved, error);
        });
}

void FolderAlbum::saveVideo(const QString& path, Done done) {
    const QString folder = m_folder;
    QString refused = refusal(m_authorization);
    runThenAnswer(
        [folder, refused, path]() -> QString {
            if (!refused.isEmpty()) return refused;
            const QFileInfo source(path);
            if (!source.isFile()) return QStringLiteral("there is no video file to save");
            if (!QDir().mkpath(folder)) return QStringLiteral("cannot make the album folder");
            // A source without a suffix gets none, so no stray dot is left at the end of the name.
            const QString suffix =
                source.suffix().isEmpty() ? QString() : QLatin1Char('.') + source.suffix();
            const QString target = claimName(QDir(folder), QStringLiteral("VID"), suffix);
            // The album gets a copy, under a temporary name so that it never shows half a
            // video; the app keeps its own file.
            const QString partial = target + QStringLiteral(".part");
            // QFile::rename() does not replace an existing file, so a target that is taken ends
            // here as an error and the partial copy is removed.
            if (!QFile::copy(path, partial) || !QFile::rename(partial, target)) {
                QFile::remove(partial);
                return QStringLiteral("cannot copy the video into the album");
            }
            return {};
        },
        [done = std::move(done)](bool saved, const QString& error) {
            journal::call(QStringLiteral("album.saveVideo"), {{QStringLiteral("saved"), saved}});
            if (done) done(saved, error);
        });
}

void FolderAlbum::runThenAnswer(std::function<QString()> work, Done done) {
    // Made here but tested only in the queued lambda, not on the worker, where the album could
    // vanish between the test and the use.
    QPointer<FolderAlbum> self(this);
    QThreadPool::globalInstance()->start(
        [self, work = std::move(work), done = std::move(done)]() mutable {
            const QString error = work();
            // Back on the main thread; a save that outlives the album is not answered.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, error, done = std::move(done)] {
                    // The error text turns into the flag: an empty one gives true.
                    if (self && done) done(error.isEmpty(), error);
                },
                Qt::QueuedConnection);
        });
}

void FolderAlbum::imageFiles(std::function<void(const QStringList& files)> done) {
    const QString folder = m_folder;
    QPointer<FolderAlbum> self(this);
    QThreadPool::globalInstance()->start([self, folder, done = std::move(done)] {
        QStringList files;
        // Sorted by modification time, newest first.
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Time);
        // Files that Qt does not recognise as pictures, such as saved videos and their .part
        // copies, are left out.
        for (const QFileInfo& entry : entries)
            if (!QImageReader::imageFormat(entry.filePath()).isEmpty())
                files.append(entry.filePath());
        // The list travels by value and is dropped if the album is gone by the time it arrives.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, files, done] {
                if (self && done) done(files);
            },
            Qt::QueuedConnection);
    });
}
