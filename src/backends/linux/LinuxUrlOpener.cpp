#include "backends/linux/LinuxUrlOpener.h"

#include <QDesktopServices>

bool LinuxUrlOpener::canOpen(const QUrl& url) const {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !isRefusedScheme(scheme) &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool LinuxUrlOpener::open(const QUrl& url) {
    // The desktop's handler is started directly, never through a shell.
    return canOpen(url) && QDesktopServices::openUrl(url);
}
