#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

/// File names that come from outside (a server's suggestion, a caller's name) and the names
/// the app makes up when those will not do.
namespace media {

/// Whether `name` is one plain file name: not empty, no "/", neither "." nor "..".
bool isOneFileName(const QString& name);

/// The name a server suggests for a download: Content-Disposition's `filename*` or `filename`,
/// else the last segment of the address's path. Only the last path part is kept, "\" counting
/// as a separator too; empty when nothing is given.
QString suggestedFileName(const QByteArray& contentDisposition, const QUrl& url);

/// A fresh name for a download that names nothing usable, with `suffix` (".mp4") when given.
QString generatedFileName(const QString& suffix);

} // namespace media
