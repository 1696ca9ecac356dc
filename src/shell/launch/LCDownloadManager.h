#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

/// Downloads a file into the app's download folder and continues an interrupted download where
/// it stopped. The bytes gather in "NAME.download" beside the file and take its place only when
/// the whole reply has arrived, so a reader of the file never sees a half-written one.
class LCDownloadManager {
public:
    /// Bytes received so far and expected in all, both counting what was already on disk; the
    /// total is -1 while the server does not say, and the fraction 0 then.
    using Progress = std::function<void(qint64 received, qint64 total, double fraction)>;
    using Success = std::function<void()>;
    using Failure = std::function<void(const QString& reason)>;

    /// Starts at once and answers on the main thread, only while `context` lives: `progress`
    /// whenever data was written, then exactly one of `success` and `failure`. At most one
    /// download per file at a time. The handle pauses it.
    static QPointer<QObject> downloadFileWithURLString(const QString& address,
                                                       const QString& cachePath, QObject* context,
                                                       Progress progress, Success success,
                                                       Failure failure);
    /// Stops the transfer; what arrived stays for the next call to continue. No answer follows.
    static void pauseWithOperation(const QPointer<QObject>& operation);
    /// The size of a file in bytes; 0 when there is none.
    static quint64 fileSizeForPath(const QString& path);

    /// Documents/Quorvalen/Download.
    static QString downloadFolder();
    /// The finished file of `cachePath`, and the one that gathers its bytes.
    static QString targetPath(const QString& cachePath);
    static QString partialPath(const QString& cachePath);
};
