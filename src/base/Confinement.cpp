/*
 * Decides which addresses may be read, by scheme, and for files by comparing resolved paths with
 * the bundle's directory.
 */
#include "base/Confinement.h"

#include "base/Bundle.h"

#include <QDir>
#include <QFileInfo>

namespace confinement {

bool isInsideBundle(const QUrl& url) {
    return isInsideBundle(url, Bundle::main().directory());
}

bool isInsideBundle(const QUrl& url, const QString& bundleDirectory) {
    if (!url.isLocalFile() || bundleDirectory.isEmpty()) return false;
    const QString bundle = QDir(bundleDirectory).canonicalPath();
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    // The added slash keeps "/x/App2/f" from counting as inside "/x/App". A file that does not
    // exist has an empty canonical path and is refused.
    return !bundle.isEmpty() && !file.isEmpty() && file.startsWith(bundle + QLatin1Char('/'));
}

bool mayRead(const QUrl& url) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("data")) return true;
    return scheme == QLatin1String("file") && isInsideBundle(url);
}

} // namespace confinement
