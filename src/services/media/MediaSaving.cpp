#include "services/media/MediaSaving.h"

#include "base/Confinement.h"
#include "base/Images.h"
#include "platform/Album.h"
#include "platform/Platform.h"
#include "services/media/DownLoaderManager.h"
#include "services/media/VideoProbe.h"

#include <QPointer>
#include <QUrl>
#include <memory>

namespace media {

namespace {

using Answer = std::function<void(const QString&)>;

// Classifies one address after the other, so that the at-once answers keep the list's order;
// the downloads that follow run side by side.
void classifyFrom(const std::shared_ptr<const QStringList>& addresses, qsizetype index,
                  const QPointer<QObject>& context, const Answer& answer) {
    if (!context || index >= addresses->size()) return;
    const QString address = addresses->at(index);
    auto next = [=] { classifyFrom(addresses, index + 1, context, answer); };
    auto reply = [context, answer, address](bool saved) {
        if (context && answer)
            answer(QStringLiteral("%1,%2").arg(saved ? QStringLiteral("1") : QStringLiteral("0"),
                                               address));
    };
    // A page names only what the app may read: a file elsewhere on the disk is neither
    // copied nor looked at, so the answer tells nothing of it either.
    const QUrl url(address);
    if (!confinement::mayRead(url)) {
        reply(false);
        return next();
    }
    DownLoaderManager& manager = DownLoaderManager::shareDownLoaderManager();
    probeVideo(url, context, [=, &manager](bool video) {
        if (video) {
            manager.startDownLoadVedioWithUrl(address, context, reply);
            return next();
        }
        manager.judgeImageWithUrl(address, context, [=, &manager](bool image) {
            if (!image) {
                reply(false);
                return next();
            }
            manager.loadImage(address, context,
                              [context, reply](const QImage& picture, const QByteArray& data) {
                                  saveImage(picture, data, context, [reply](bool saved) {
                                      if (saved) reply(true);
                                  });
                              });
            next();
        });
    });
}

} // namespace

void saveImageAndVideoWithArray(const QStringList& addresses, QObject* context,
                                const Answer& answer) {
    classifyFrom(std::make_shared<const QStringList>(addresses), 0, context, answer);
}

void saveImage(const QImage& image, const QByteArray& data, QObject* context,
               std::function<void(bool)> done) {
    if (image.isNull()) return;
    platform::Album* album = platform::Platform::current().album;
    if (!album) return;
    QPointer<QObject> guard(context);
    album->saveImage(data.isEmpty() ? images::data(image) : data,
                     [guard, done = std::move(done)](bool saved, const QString&) {
                         if (guard && done) done(saved);
                     });
}

} // namespace media
