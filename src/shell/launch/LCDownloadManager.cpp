/*
 * Fetches a file over HTTP into a partial file, resuming after the bytes already there, and
 * renames it into place when the reply is complete. Each download is a Transfer that deletes
 * itself: start() sends the request, headers() decides from the status whether the body may be
 * written, write() appends and reports progress, and finished() renames, restarts or fails. They
 * share m_accepted: no byte reaches the file until headers() has set it.
 */
#include "shell/launch/LCDownloadManager.h"

#include "base/Folders.h"
#include "base/Http.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <cstdio>

namespace {

// One transfer: a request, the file it appends to, and the blocks it answers.
class Transfer : public QObject {
public:
    Transfer(QString address, QString cachePath, QObject* context,
             LCDownloadManager::Progress progress, LCDownloadManager::Success success,
             LCDownloadManager::Failure failure)
        : m_address(std::move(address))
        , m_cachePath(std::move(cachePath))
        , m_context(context)
        , m_progress(std::move(progress))
        , m_success(std::move(success))
        , m_failure(std::move(failure)) {}

    // Runs again from finished() after a 416, so it measures the file and clears m_accepted
    // afresh; the file must be closed by then for setFileName().
    void start() {
        QDir().mkpath(LCDownloadManager::downloadFolder());
        m_file.setFileName(LCDownloadManager::partialPath(m_cachePath));
        m_offset = qint64(LCDownloadManager::fileSizeForPath(m_file.fileName()));
        m_accepted = false;
        QNetworkRequest request = http::uncachedRequest(QUrl(m_address));
        // A compressed reply would not line up with the bytes on disk.
        request.setRawHeader("Accept-Encoding", "identity");
        // With 400 bytes on disk this asks for "bytes=400-"; a missing or empty partial file sends
        // no Range.
        if (m_offset > 0)
            request.setRawHeader("Range",
                                 QByteArray("bytes=") + QByteArray::number(m_offset) + '-');
        m_reply = http::manager().get(request);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, &Transfer::headers);
        connect(m_reply, &QNetworkReply::readyRead, this, &Transfer::write);
        connect(m_reply, &QNetworkReply::finished, this, &Transfer::finished);
    }

    void pause() {
        // Set before abort(), which can run finished() before it returns: the flag makes
        // finished() end without an answer or a rename.
        m_paused = true;
        if (m_reply) m_reply->abort();
    }

private:
    int status() const {
        return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    // Only a 206 that starts where the file ends is appended; a 200 is the whole file again.
    void headers() {
        // The signal can come more than once; opening again after a 200 would truncate what was
        // written.
        if (m_accepted || !m_reply) return;
        const int code = status();
        if (code == 0 || (code >= 300 && code < 400)) return; // a redirect follows
        if (code == 206) {
            const QByteArray range = m_reply->rawHeader("Content-Range").trimmed();
            // The dash ends the number, so an offset of 40 does not match a range starting at 400.
            // On a mismatch nothing is written and finished() reports failure.
            const QByteArray expected = "bytes " + QByteArray::number(m_offset) + '-';
            if (!range.startsWith(expected)) return;
            m_accepted = m_file.open(QIODevice::WriteOnly | QIODevice::Append);
        } else if (code == 200) {
            // The body starts from byte 0, so the old bytes must not count in the total either.
            m_offset = 0;
            m_accepted = m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        }
    }

    void write() {
        if (!m_accepted) return;
        const QByteArray bytes = m_reply->readAll();
        if (bytes.isEmpty()) return;
        if (m_file.write(bytes) != bytes.size()) {
            m_writeFailed = true;
            return m_reply->abort();
        }
        m_file.flush();
        if (!m_progress || !m_context) return;
        const qint64 received = m_file.size();
        const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        // Content-Length covers only this reply: with 400 bytes on disk and 600 to come the total
        // is 1000, and after 100 more the fraction is 0.5.
        const qint64 total = length > 0 ? length + m_offset : -1;
        m_progress(received, total, total > 0 ? double(received) / double(total) : 0.0);
    }

    void finished() {
        // Deletion waits for the event loop, so the reply can still be read below.
        m_reply->deleteLater();
        // Takes bytes still buffered in the reply, before the file closes.
        if (m_accepted) write();
        m_file.close();
        const int code = status();
        const bool failed = m_reply->error() != QNetworkReply::NoError || m_writeFailed;
        m_reply = nullptr;
        if (m_paused) return deleteLater();
        // A range past the end: what is on disk cannot be trusted as a beginning, so it goes
        // and the file comes again whole.
        if (code == 416 && !m_restarted) {
            // Allows one restart per transfer; a second 416 is answered as a failure.
            m_restarted = true;
            QFile::remove(m_file.fileName());
            return start();
        }
        // The partial file is left as it is, so a later call can resume from it. Code 0 means no
        // HTTP status came.
        if (failed || !m_accepted) {
            return answer([this, code] {
                if (m_failure)
                    m_failure(code ? QStringLiteral("HTTP %1").arg(code)
                                   : QStringLiteral("transfer failed"));
            });
        }
        // rename() replaces the old file in one step; a player that has it open reads on.
        const QString target = LCDownloadManager::targetPath(m_cachePath);
        if (std::rename(QFile::encodeName(m_file.fileName()).constData(),
                        QFile::encodeName(target).constData()) != 0)
            return answer([this] {
                if (m_failure) m_failure(QStringLiteral("the file could not be put in place"));
            });
        answer([this] {
            if (m_success) m_success();
        });
    }

    // A context that has gone loses only the answer: the transfer runs on and the finished file is
    // still renamed.
    void answer(const std::function<void()>& block) {
        if (m_context) block();
        deleteLater();
    }

    QString m_address;
    QString m_cachePath;
    QPointer<QObject> m_context;
    LCDownloadManager::Progress m_progress;
    LCDownloadManager::Success m_success;
    LCDownloadManager::Failure m_failure;
    QFile m_file;
    QNetworkReply* m_reply = nullptr;
    qint64 m_offset = 0;
    bool m_accepted = false;
    bool m_paused = false;
    bool m_restarted = false;
    bool m_writeFailed = false;
};

} // namespace

QPointer<QObject> LCDownloadManager::downloadFileWithURLString(const QString& address,
                                                               const QString& cachePath,
                                                               QObject* context, Progress progress,
                                                               Success success, Failure failure) {
    // Has no parent; it deletes itself at its end, which also clears the returned handle.
    auto* transfer = new Transfer(address, cachePath, context, std::move(progress),
                                  std::move(success), std::move(failure));
    transfer->start();
    return transfer;
}

void LCDownloadManager::pauseWithOperation(const QPointer<QObject>& operation) {
    // The cast is unchecked, so the handle must come from downloadFileWithURLString(); one already
    // cleared does nothing.
    if (auto* transfer = static_cast<Transfer*>(operation.data())) transfer->pause();
}

quint64 LCDownloadManager::fileSizeForPath(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() ? quint64(info.size()) : 0;
}

QString LCDownloadManager::downloadFolder() {
    return Folders::current().documents() + QStringLiteral("/Quorvalen/Download");
}

QString LCDownloadManager::targetPath(const QString& cachePath) {
    return downloadFolder() + QLatin1Char('/') + cachePath;
}

QString LCDownloadManager::partialPath(const QString& cachePath) {
    // Sits in the target's own folder, so the rename needs no copy across file systems.
    return targetPath(cachePath) + QStringLiteral(".download");
}
