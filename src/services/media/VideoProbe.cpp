#include "services/media/VideoProbe.h"

#include "services/media/DownLoaderManager.h"
#include "services/media/MediaTransfers.h"

#include <QFile>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace media {

namespace {

void probeTracks(const QUrl& url, QObject* context, std::function<void(bool)> done, int timeoutMs) {
    // The player decodes on its own threads; it is only asked for its tracks.
    auto* player = new QMediaPlayer(context);
    auto answered = std::make_shared<bool>(false);
    auto finish = [player, answered, done = std::move(done)](bool video) {
        if (*answered) return;
        *answered = true;
        player->stop();
        player->deleteLater();
        if (done) done(video);
    };
    auto hasVideo = [player] { return !player->videoTracks().isEmpty() || player->hasVideo(); };
    // A stream may report itself loaded before its tracks: give them a moment to follow.
    auto* grace = new QTimer(player);
    grace->setSingleShot(true);
    QObject::connect(grace, &QTimer::timeout, player, [finish] { finish(false); });
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                     [grace, hasVideo, finish](QMediaPlayer::MediaStatus status) {
                         switch (status) {
                         case QMediaPlayer::LoadedMedia:
                         case QMediaPlayer::BufferingMedia:
                         case QMediaPlayer::BufferedMedia:
                             if (hasVideo()) return finish(true);
                             if (!grace->isActive()) grace->start(3000);
                             break;
                         case QMediaPlayer::InvalidMedia:
                         case QMediaPlayer::EndOfMedia:
                             finish(false);
                             break;
                         default:
                             break;
                         }
                     });
    auto onTracks = [hasVideo, finish] {
        if (hasVideo()) finish(true);
    };
    QObject::connect(player, &QMediaPlayer::tracksChanged, player, onTracks);
    QObject::connect(player, &QMediaPlayer::hasVideoChanged, player, onTracks);
    QObject::connect(player, &QMediaPlayer::errorOccurred, player, [finish] { finish(false); });
    QTimer::singleShot(timeoutMs, player, [finish] { finish(false); });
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
