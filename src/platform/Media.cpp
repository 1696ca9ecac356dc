#include "platform/Media.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>
#include <QThread>
#include <atomic>

Q_LOGGING_CATEGORY(mediaLog, "appshell.platform.media")

namespace platform {

namespace {

// Where the module may be: beside an installed program, then in the build that made this one.
QStringList moduleCandidates() {
    const QString name = QStringLiteral("libappshell_media.so");
    QStringList candidates;
    if (QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath())
                          .filePath(QStringLiteral(APPSHELL_MEDIA_INSTALL_DIR "/") + name);
    candidates << QDir(QStringLiteral(APPSHELL_MEDIA_BUILD_DIR)).filePath(name);
    return candidates;
}

MediaKit* loadKit() {
    QStringList errors;
    for (const QString& path : moduleCandidates()) {
        if (!QFileInfo::exists(path)) continue;
        // Never unloaded: its frames and players may outlive any owner here.
        auto* library = new QLibrary(path);
        library->setLoadHints(QLibrary::PreventUnloadHint);
        if (!library->load()) {
            errors << library->errorString();
            delete library;
            continue;
        }
        auto entry = reinterpret_cast<MediaKitEntry>(library->resolve(kMediaKitEntry));
        MediaKit* kit = entry ? entry() : nullptr;
        if (kit) return kit;
        errors << QStringLiteral("%1 has no media kit").arg(path);
    }
    qCWarning(mediaLog) << "video and camera are not available:"
                        << (errors.isEmpty() ? QStringLiteral("the media module is not installed")
                                             : errors.join(QStringLiteral("; ")));
    return nullptr;
}

} // namespace

MediaKit* media() {
    static MediaKit* kit = nullptr;
    static std::atomic<bool> tried{false};
    if (!tried.load(std::memory_order_acquire)) {
        // Loading happens on the main thread only; once done, the answer serves any thread.
        if (QCoreApplication::instance() &&
            QThread::currentThread() != QCoreApplication::instance()->thread()) {
            qCWarning(mediaLog) << "media asked for off the main thread before it was loaded";
            return nullptr;
        }
        kit = loadKit();
        tried.store(true, std::memory_order_release);
    }
    return kit;
}

} // namespace platform
