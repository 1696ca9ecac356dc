#pragma once

#include "platform/UrlOpener.h"

#include <QStringList>

/// The other apps of a simulated device: the phone's own (dialler, messages, mail, settings,
/// store), those whose schemes the profile's "apps" names, and a browser for http and https.
/// What the app opens goes to the journal, never to the desktop.
class SimulatedUrlOpener : public platform::UrlOpener {
public:
    explicit SimulatedUrlOpener(QStringList apps);

    /// The schemes of the apps every phone has, whatever else is installed.
    static const QStringList& systemSchemes();

    bool canOpen(const QUrl& url) const override;
    bool open(const QUrl& url) override;
    bool openAddress(const QString& address) override;
    bool openSettings() override;

private:
    QStringList m_apps;
};
