#include "backends/simulator/SimulatedUrlOpener.h"

#include "base/Journal.h"

SimulatedUrlOpener::SimulatedUrlOpener(QStringList apps) : m_apps(std::move(apps)) {}

const QStringList& SimulatedUrlOpener::systemSchemes() {
    static const QStringList schemes{QStringLiteral("tel"),          QStringLiteral("telprompt"),
                                     QStringLiteral("sms"),          QStringLiteral("mailto"),
                                     QStringLiteral("app-settings"), QStringLiteral("itms-apps"),
                                     QStringLiteral("itms-services")};
    return schemes;
}

bool SimulatedUrlOpener::canOpen(const QUrl& url) const {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || scheme.isEmpty() || isRefusedScheme(scheme)) return false;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return systemSchemes().contains(scheme) || m_apps.contains(scheme, Qt::CaseInsensitive);
}

bool SimulatedUrlOpener::open(const QUrl& url) {
    if (!canOpen(url)) return false;
    journal::call(QStringLiteral("openUrl"),
                  {{QStringLiteral("url"), QString::fromUtf8(url.toEncoded())}});
    return true;
}

bool SimulatedUrlOpener::openAddress(const QString& address) {
    if (!canOpen(QUrl(address))) return false;
    journal::call(QStringLiteral("openUrl"), {{QStringLiteral("url"), address}});
    return true;
}

bool SimulatedUrlOpener::openSettings() {
    journal::call(QStringLiteral("openSettings"));
    return true;
}
