#include "services/media/VideoProbe.h"

#include "services/media/DownLoaderManager.h"
#include "services/media/MediaTransfers.h"

#include "platform/Media.h"

#include <QFile>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace media {

namespace {

// Holds a player for as long as a QObject would live: deleted later, or with its parent.
struct PlayerHolder : QObject {
    using QObject::QObject;
    std::unique_ptr<platform::MediaPlayer> player;
};

void probeTracks(const QUrl& url, QObject* context, std::function<void(bool)> done, int timeoutMs) {
    platform::MediaKit* media = platform::media();
    if (!media) {
        // Nothing here can play it, so nothing here takes it for a video.
        QTimer::singleShot(0, context, [done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    // The player decodes on its own threads; it is only asked for its tracks.
    auto* holder = new PlayerHolder(context);
    holder->player = media->createPlayer(platform::PlayerOutputs::None);
    platform::MediaPlayer* player = holder->player.get();
    auto answered = std::make_shared<bool>(false);
    auto finish = [holder, player, answered, done = std::move(done)](bool video) {
        if (*answered) return;
        *answered = true;
        player->stop();
        holder->deleteLater();
        if (done) done(video);
    };
    auto hasVideo = [player] { return player->hasVideo(); };
    // A stream may report itself loaded before its tracks: give them a moment to follow.
    auto* grace = new QTimer(holder);
    grace->setSingleShot(true);
    QObject::connect(grace, &QTimer::timeout, holder, [finish] { finish(false); });
    player->onStatusChanged = [grace, hasVideo, finish](platform::MediaStatus status) {
        switch (status) {
        case platform::MediaStatus::Loaded:
        case platform::MediaStatus::Buffering:
        case platform::MediaStatus::Buffered:
            if (hasVideo()) return finish(true);
            if (!grace->isActive()) grace->start(3000);
            break;
        case platform::MediaStatus::Invalid:
        case platform::MediaStatus::Ended:
            finish(false);
            break;
        default:
            break;
        }
    };
    player->onTracksChanged = [hasVideo, finish] {
        if (hasVideo()) finish(true);
    };
    player->onError = [finish](const QString&) { finish(false); };
    QTimer::singleShot(timeoutMs, holder, [finish] { finish(false); });
    player->setSource(url);
}

} // namespace

void probeVideo(const QUrl& url, QObject* context, std::function<void(bool)> done, int timeoutMs) {
    if (!url.isLocalFile() && url.scheme() != QLatin1String("http") &&
        url.scheme() != QLatin1String("https")) {
        QTimer::singleShot(0, context, [done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    QPointer<QObject> guard(context);
    auto afterHead = [url, guard, done = std::move(done),
                      timeoutMs](const std::optional<QByteArray>& head) mutable {
        if (!guard) return;
        if (!head || DownLoaderManager::contentTypeForImageData(*head)) {
            if (done) done(false);
            return;
        }
        probeTracks(url, guard, std::move(done), timeoutMs);
    };
    if (url.isLocalFile()) {
        // Twelve bytes of a local file are read at once; the answer still comes later.
        QFile file(url.toLocalFile());
        std::optional<QByteArray> head;
        if (file.open(QIODevice::ReadOnly)) head = file.read(12);
        if (head && head->isEmpty()) head.reset();
        QTimer::singleShot(0, context,
                           [afterHead = std::move(afterHead), head]() mutable { afterHead(head); });
        return;
    }
    MediaTransfers::shared().readHead(url, 12, context, std::move(afterHead));
}

} // namespace media
