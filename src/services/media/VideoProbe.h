#pragma once

#include <QObject>
#include <QUrl>
#include <functional>

namespace media {

/// Whether an address (remote or a local file) holds at least one video track, by opening it
/// in the media player. Still pictures are ruled out by their first bytes first, since the
/// decoder shows a JPEG, PNG or GIF as a one-frame video. Answers once, on the main thread,
/// while `context` lives; media that does not load within `timeoutMs` is no video.
void probeVideo(const QUrl& url, QObject* context, std::function<void(bool)> done,
                int timeoutMs = 20000);

} // namespace media
