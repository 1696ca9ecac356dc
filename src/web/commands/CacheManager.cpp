/*
 * Adds up and deletes what lies under the Library and temporary folders. Both jobs ask
 * isProtected, so the size shown and the files removed follow the same exceptions. Measuring walks
 * down to every file, while cleaning looks at the top entries only and removes each with all it
 * holds.
 */
#include "web/commands/CacheManager.h"

#include "base/Folders.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

qint64 CacheManager::sizeOfAllCache() {
    const Folders& folders = Folders::current();
    return folderSizeAtPath(folders.library()) + folderSizeAtPath(folders.tmp());
}

// Only the first path component decides: "Cookies/a/b" is spared, "Caches/Cookies/b" is not.
bool CacheManager::isProtected(const QString& relativePath) {
    const QString first = relativePath.section(QLatin1Char('/'), 0, 0);
    return first == QLatin1String("Cookies") || first == QLatin1String("Preferences") ||
           first == QLatin1String("Application Support");
}

qint64 CacheManager::folderSizeAtPath(const QString& path) {
    const QDir root(path);
    // The empty path needs its own test, because QDir takes it for the current directory, which
    // exists.
    if (path.isEmpty() || !root.exists()) return 0;
    qint64 total = 0;
    // No FollowSymlinks: a link counts nothing and leads nowhere.
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (isProtected(root.relativeFilePath(file))) continue;
        total += it.fileInfo().size();
    }
    return total;
}

QString CacheManager::transformedValue(double bytes) {
    static const char* const units[] = {"B", "K", "M", "G", "T", "P", "E", "Z", "Y"};
    double value = bytes;
    std::size_t unit = 0;
    // 1536 becomes "1.50 K", but exactly 1024 stays "1024.00 B" because the comparison is strict.
    // The second condition stops at the last unit.
    while (value > 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    return QString::asprintf("%4.2f %s", value, units[unit]);
}

void CacheManager::cleanCache() {
    const Folders& folders = Folders::current();
    cleanPathFile(folders.library());
    cleanPathFile(folders.tmp());
    // The app's folder layout stays: only what was in it goes.
    QDir().mkpath(folders.caches());
}

void CacheManager::cleanPathFile(const QString& path) {
    // Without this return an empty path would wipe the working directory.
    if (path.isEmpty()) return;
    const QDir root(path);
    const QFileInfoList entries =
        root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (isProtected(entry.fileName())) {
            qInfo().noquote() << QStringLiteral("不移除cookies");
            continue;
        }
        // A link goes itself; removeRecursively does not follow links inside a folder either.
        const bool removed = entry.isDir() && !entry.isSymLink()
                                 ? QDir(entry.filePath()).removeRecursively()
                                 : QFile::remove(entry.filePath());
        // A failure does not end the loop; the remaining entries still get their turn.
        if (!removed) qWarning().noquote() << QStringLiteral("移除失败:%1").arg(entry.filePath());
    }
}
