#pragma once

#include <QUrl>

/// What the app reads of an address that a page, a code, a push or another app names, as a
/// phone's sandbox would: the web, `data:`, and the bundle's own files. Anything else (a file
/// elsewhere on the disk, script, other schemes) is never read, so that a page can neither
/// copy nor probe the user's files.
namespace confinement {

/// An `http` or `https` address with a host, a `data:` address, or a `file:` address of a
/// file inside the bundle once links are resolved.
bool mayRead(const QUrl& url);

/// Whether `url` names a file inside the bundle, links resolved.
bool isInsideBundle(const QUrl& url);

/// The same for the bundle in `bundleDirectory`; none when that is empty.
bool isInsideBundle(const QUrl& url, const QString& bundleDirectory);

} // namespace confinement
