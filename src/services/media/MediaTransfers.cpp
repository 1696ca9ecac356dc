/*
 * Runs downloads on one worker thread and brings their results to the main thread. Each transfer
 * call posts a lambda to the worker, which starts the request there and follows the reply's
 * signals; answer then queues the callback back. The state of one transfer sits in shared pointers
 * held by its own lambdas, so transfers running side by side do not mix, and it is freed with the
 * reply's connections. Only the network manager and the time-out are common to them.
 */
#include "services/media/MediaTransfers.h"

#include "base/Http.h"
#include "services/media/FileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <memory>

namespace media {

namespace {

// What the network may hold for one reply before we read it: keeps a large video from
// piling up in memory when the disk is slower than the network.
constexpr qint64 kReadBuffer = 1 << 20;
constexpr qint64 kChunk = 256 << 10;

// Atomic because callers set it on their thread while the worker reads it. A change applies to
// requests started afterwards.
std::atomic<int> transferTimeout{http::kTimeoutSeconds * 1000};

/// Lives on the transfer thread and owns its network manager.
class Worker : public QObject {
public:
    // Created on first use, which happens inside a posted lambda, so the manager is born on the
    // transfer thread; it may be used only from the thread it lives on.
    QNetworkAccessManager& manager() {
        if (!m_manager) {
            m_manager = new QNetworkAccessManager(this);
            m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        }
        return *m_manager;
    }

    QNetworkReply* get(const QUrl& url) {
        QNetworkRequest request = http::request(url);
        request.setTransferTimeout(transferTimeout);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        QNetworkReply* reply = manager().get(request);
        // With the buffer full Qt stops reading from the connection, so the readyRead handlers
        // have to keep draining it.
        reply->setReadBufferSize(kReadBuffer);
        return reply;
    }

private:
    QNetworkAccessManager* m_manager = nullptr;
};

bool failedStatus(QNetworkReply* reply) {
    // A reply without an HTTP status gives 0 here and does not count as failed.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 400;
}

// A body that ends before the length the server announced is cut off, whatever the
// connection says. A compressed body is counted before it is unpacked, so it is left to the
// connection.
bool cutOff(QNetworkReply* reply, qint64 received) {
    if (reply->hasRawHeader("Content-Encoding")) return false;
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    // Without an announced length nothing can be compared and the body passes; 1000 announced and
    // 800 received is cut off.
    return announced.isValid() && announced.toLongLong() != received;
}

// Hands `value` to `done` on the main thread, unless `context` has gone by then.
template <typename T>
void answer(const QPointer<QObject>& context, std::function<void(T)> done, T value) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [context, done = std::move(done), value = std::move(value)]() mutable {
            // Checked at the moment of the call, on the main thread, where the context must live
            // for the check to hold. A null context never gets an answer.
            if (context && done) done(std::move(value));
        },
        Qt::QueuedConnection);
}

} // namespace

MediaTransfers& MediaTransfers::shared() {
    static MediaTransfers* transfers = new MediaTransfers;
    return *transfers;
}

MediaTransfers::MediaTransfers() : m_thread(new QThread), m_worker(new Worker) {
    m_thread->setObjectName(QStringLiteral("media transfers"));
    // Moving works only because the worker has no parent.
    m_worker->moveToThread(m_thread);
    // Deferred deletion lets the worker and its manager be destroyed on their own thread as it
    // ends.
    QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

MediaTransfers::~MediaTransfers() {
    m_thread->quit();
    // Deleting a QThread that is still running aborts the program, so the wait must come first.
    m_thread->wait();
    delete m_thread;
}

void MediaTransfers::setTransferTimeout(int milliseconds) {
    transferTimeout = milliseconds;
}

void MediaTransfers::downloadToFile(const QUrl& url, const QString& folder, QObject* context,
                                    std::function<void(std::optional<DownloadedFile>)> done) {
    auto* worker = static_cast<Worker*>(m_worker);
    QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(worker, [worker, url, folder, guard, done = std::move(done)] {
        using Result = std::optional<DownloadedFile>;
        if (!QDir().mkpath(folder)) return answer<Result>(guard, done, std::nullopt);
        // A random name lets several downloads share the folder without colliding.
        const QString path = QDir(folder).filePath(
            QStringLiteral("download-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        auto file = std::make_shared<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly)) return answer<Result>(guard, done, std::nullopt);

        QNetworkReply* reply = worker->get(url);
        auto failed = std::make_shared<bool>(false);
        auto received = std::make_shared<qint64>(0);
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, file, failed, received] {
            if (*failed) return;
            // Checked before writing, so the body of an error page never reaches the file.
            if (failedStatus(reply)) {
                *failed = true;
                // abort() can emit finished before it returns, so the flag is set first; the
                // finished handler then discards the file.
                return reply->abort();
            }
            while (reply->bytesAvailable() > 0) {
                const QByteArray chunk = reply->read(kChunk);
                *received += chunk.size();
                if (file->write(chunk) != chunk.size()) {
                    *failed = true;
                    return reply->abort();
                }
            }
        });
        QObject::connect(
            reply, &QNetworkReply::finished, reply,
            [reply, file, failed, received, path, url, guard, done] {
                reply->deleteLater();
                if (!*failed && reply->error() == QNetworkReply::NoError && !failedStatus(reply)) {
                    // Bytes may still be waiting that no readyRead handler has taken.
                    const QByteArray rest = reply->readAll();
                    *received += rest.size();
                    // The order matters: commit comes last, so the file gets its final name only
                    // after the last write succeeded and the length agreed.
                    if (file->write(rest) == rest.size() && !cutOff(reply, *received) &&
                        file->commit()) {
                        // The reply's address is the one reached after redirects, so a name taken
                        // from the path comes from there.
                        DownloadedFile downloaded{
                            path,
                            suggestedFileName(reply->rawHeader("Content-Disposition"),
                                              reply->url().isValid() ? reply->url() : url),
                            reply->header(QNetworkRequest::ContentTypeHeader).toByteArray()};
                        return answer<Result>(guard, done, downloaded);
                    }
                }
                file->cancelWriting();
                file->commit(); // drops the partial file
                answer<Result>(guard, done, std::nullopt);
            });
    });
}

void MediaTransfers::readHead(const QUrl& url, int count, QObject* context,
                              std::function<void(std::optional<QByteArray>)> done) {
    auto* worker = static_cast<Worker*>(m_worker);
    QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(worker, [worker, url, count, guard, done = std::move(done)] {
        QNetworkReply* reply = worker->get(url);
        auto head = std::make_shared<QByteArray>();
        auto answered = std::make_shared<bool>(false);
        // Both handlers end here, and only the first call answers. The flag is set before abort(),
        // whose finished signal would otherwise enter again.
        auto finish = [reply, head, answered, guard, done](bool readable) {
            if (*answered) return;
            *answered = true;
            answer<std::optional<QByteArray>>(
                guard, done, readable && !head->isEmpty() ? std::optional(*head) : std::nullopt);
            reply->abort();
            reply->deleteLater();
        };
        QObject::connect(reply, &QNetworkReply::readyRead, reply,
                         [reply, head, count, answered, finish] {
                             if (*answered) return;
                             if (failedStatus(reply)) return finish(false);
                             // Asks only for what is still missing: with count 16 and 10 held, at
                             // most 6 more bytes are taken.
                             head->append(reply->read(count - head->size()));
                             if (head->size() >= count) finish(true);
                         });
        QObject::connect(reply, &QNetworkReply::finished, reply,
                         [reply, head, count, answered, finish] {
                             if (*answered) return;
                             if (failedStatus(reply)) return finish(false);
                             head->append(reply->read(count - head->size()));
                             // A network error is not consulted: the bytes that arrived before it
                             // are still answered, and with none the answer is std::nullopt.
                             finish(true);
                         });
    });
}

void MediaTransfers::fetchImage(const QUrl& url, qint64 limit, QObject* context,
                                std::function<void(std::optional<DownloadedImage>)> done) {
    auto* worker = static_cast<Worker*>(m_worker);
    QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(worker, [worker, url, limit, guard, done = std::move(done)] {
        using Result = std::optional<DownloadedImage>;
        QNetworkReply* reply = worker->get(url);
        auto data = std::make_shared<QByteArray>();
        auto failed = std::make_shared<bool>(false);
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, data, failed, limit] {
            if (*failed) return;
            const qint64 announced =
                reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            // The announced length refuses an oversized picture before its body is kept. A missing
            // length reads as 0, and then the running total decides: with limit 1000, 700 held and
            // 400 waiting is refused unread.
            if (failedStatus(reply) || announced > limit ||
                data->size() + reply->bytesAvailable() > limit) {
                *failed = true;
                return reply->abort();
            }
            data->append(reply->readAll());
        });
        QObject::connect(
            reply, &QNetworkReply::finished, reply, [reply, data, failed, limit, guard, done] {
                reply->deleteLater();
                if (*failed || reply->error() != QNetworkReply::NoError || failedStatus(reply))
                    return answer<Result>(guard, done, std::nullopt);
                data->append(reply->readAll());
                // The limit is tested again because the last bytes were added after the final
                // readyRead check. Exactly limit bytes is still accepted.
                if (data->size() > limit || cutOff(reply, data->size()))
                    return answer<Result>(guard, done, std::nullopt);
                // Decoded here, off the main thread.
                QImage image = QImage::fromData(*data);
                if (image.isNull()) return answer<Result>(guard, done, std::nullopt);
                answer<Result>(guard, done, DownloadedImage{std::move(image), *data});
            });
    });
}

} // namespace media
