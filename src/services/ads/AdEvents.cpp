/*
 * Turns ad events into log lines and carries them from whatever thread they arrive on to the main
 * one. A listener from onMainThread keeps a weak reference to its context and a copy of the
 * handler, and posts each event to the application object. The handler then runs on the main
 * thread, where callers can use logEvent.
 */
#include "services/ads/AdEvents.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>

namespace ads {
namespace {

Q_LOGGING_CATEGORY(adsLog, "appshell.services.ads")

const char* eventName(platform::AdEvent event) {
    using platform::AdEvent;
    // There is no default case, so a value outside the named ones falls through to "unknown".
    switch (event) {
    case AdEvent::Loaded:
        return "loaded";
    case AdEvent::LoadFailed:
        return "loadFailed";
    case AdEvent::Rendered:
        return "rendered";
    case AdEvent::RenderFailed:
        return "renderFailed";
    case AdEvent::VideoDownloaded:
        return "videoDownloaded";
    case AdEvent::WillShow:
        return "willShow";
    case AdEvent::Shown:
        return "shown";
    case AdEvent::Clicked:
        return "clicked";
    case AdEvent::SkipClicked:
        return "skipClicked";
    case AdEvent::WillClose:
        return "willClose";
    case AdEvent::Closed:
        return "closed";
    case AdEvent::PlaybackFinished:
        return "playbackFinished";
    case AdEvent::RewardVerified:
        return "rewardVerified";
    case AdEvent::RewardFailed:
        return "rewardFailed";
    }
    return "unknown";
}

} // namespace

void logEvent(const char* kind, platform::AdEvent event, const platform::AdError* error) {
    qCInfo(adsLog, "%s %s", kind, eventName(event));
    // The description is filled in last, so a "%1" inside the network's own text is not taken for
    // a placeholder.
    if (error)
        qCInfo(adsLog).noquote() << QStringLiteral("error code : %1 , error message : %2")
                                        .arg(error->code)
                                        .arg(error->description);
}

platform::Ad::Listener onMainThread(
    QObject* context,
    const std::function<void(platform::AdEvent event, const platform::AdError* error)>& handle) {
    QPointer<QObject> alive(context);
    return [alive, handle](platform::AdEvent event, const platform::AdError* error) {
        std::optional<platform::AdError> copied;
        // A call posted from another thread runs after this listener has returned, so the error
        // travels by value. The pointer the handler gets refers to that copy and must not be kept
        // past the call.
        if (error) copied = *error;
        // The context is only looked at on the main thread, where it also dies.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive, handle, event, copied] {
                if (alive) handle(event, copied ? &*copied : nullptr);
            },
            Qt::AutoConnection);
    };
}

} // namespace ads
