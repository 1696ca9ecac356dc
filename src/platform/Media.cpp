/*
 * Loads the media module once and shares its kit. The first call on the main thread settles the
 * answer, kit or null, and later calls from other threads read that stored result.
 */
#include "platform/Media.h"

#include "platform/Modules.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>
#include <atomic>

Q_LOGGING_CATEGORY(mediaLog, "appshell.platform.media")

namespace platform {

namespace {

MediaKit* loadKit() {
    QString error;
    const auto entry = reinterpret_cast<MediaKitEntry>(
        moduleEntry(QStringLiteral("appshell_media"), kMediaKitEntry, &error));
    MediaKit* kit = entry ? entry() : nullptr;
    if (!kit)
        qCWarning(mediaLog) << "video and camera are not available:"
                            << (entry ? QStringLiteral("the media module has no kit") : error);
    return kit;
}

} // namespace

MediaKit* media() {
    static MediaKit* kit = nullptr;
    static std::atomic<bool> tried{false};
    if (!tried.load(std::memory_order_acquire)) {
        // Loading happens on the main thread only; once done, the answer serves any thread.
        if (QCoreApplication::instance() &&
            QThread::currentThread() != QCoreApplication::instance()->thread()) {
            // `tried` stays false here, so a later call on the main thread can still load the kit.
            qCWarning(mediaLog) << "media asked for off the main thread before it was loaded";
            return nullptr;
        }
        kit = loadKit();
        // Stored after `kit`, so a thread that reads true also sees the pointer. A failed load
        // counts too and is not retried.
        tried.store(true, std::memory_order_release);
    }
    return kit;
}

} // namespace platform
