#pragma once

#include <QString>

/// Measures and wipes the app's cache folders: its Library and its temporary folder, but for
/// cookies, user defaults and application support. Symbolic links are never followed, so
/// nothing outside the two folders is counted or removed. Safe on any thread.
class CacheManager {
public:
    /// Bytes of both cache folders.
    static qint64 sizeOfAllCache();
    /// Bytes of the files under `path` that cleaning would remove; 0 when it does not exist.
    /// Folders count nothing of their own.
    static qint64 folderSizeAtPath(const QString& path);
    /// A byte count in the largest unit it exceeds: "0.00 B", "1.50 K", "1024.00 K".
    static QString transformedValue(double bytes);
    /// Wipes both cache folders. Items that cannot go are logged and skipped.
    static void cleanCache();
    static void cleanPathFile(const QString& path);
    /// Whether a path relative to a cache folder is spared.
    static bool isProtected(const QString& relativePath);
};
