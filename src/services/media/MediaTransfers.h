#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QThread;

namespace media {

/// A video download that has reached the disk.
struct DownloadedFile {
    /// A name of its own in the app's temporary folder; the caller moves it on.
    QString path;
    /// What the server suggests calling it (see suggestedFileName).
    QString suggestedName;
    QByteArray contentType;
};

/// A picture as it arrived, and decoded.
struct DownloadedImage {
    QImage image;
    QByteArray data;
};

/// The app's media downloads, on a thread of their own so that neither the network nor the
/// disk holds the main thread. Requests carry the app's time-out; answers come on the main
/// thread, and only while the given context lives. Failures end in std::nullopt.
class MediaTransfers {
public:
    static MediaTransfers& shared();
    ~MediaTransfers();

    /// Streams the resource into a new file in `folder`; the whole of it or no file at all.
    void downloadToFile(const QUrl& url, const QString& folder, QObject* context,
                        std::function<void(std::optional<DownloadedFile>)> done);
    /// The first `count` bytes, or fewer when the resource is shorter; the rest is not read.
    /// Nothing when no byte could be read.
    void readHead(const QUrl& url, int count, QObject* context,
                  std::function<void(std::optional<QByteArray>)> done);
    /// The whole resource decoded as a picture; a resource over `limit` bytes, cut off or not
    /// decoding is a failure.
    void fetchImage(const QUrl& url, qint64 limit, QObject* context,
                    std::function<void(std::optional<DownloadedImage>)> done);

    /// Milliseconds after which a stalled transfer fails; the app's HTTP time-out by default.
    void setTransferTimeout(int milliseconds);

private:
    MediaTransfers();
    QThread* m_thread;
    QObject* m_worker;
};

} // namespace media
