#pragma once

#include <QUrl>

namespace platform {

/// Hands addresses to other apps, as the phone's "open URL" does. Addresses of kinds that
/// must never leave the app (file:, javascript:, data:, about:, blob:) are refused.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    /// Whether an app that takes the address is there.
    virtual bool canOpen(const QUrl& url) const = 0;
    /// Opens the address in the app that takes it; false when none does.
    virtual bool open(const QUrl& url) = 0;
    /// open() for an address text that must reach the app exactly as written: QUrl would
    /// rewrite forms such as "googlechrome://https://…".
    virtual bool openAddress(const QString& address) { return open(QUrl(address)); }
    /// Opens this app's page in the device's settings; false when the device has none.
    virtual bool openSettings() = 0;

    /// The schemes that are never handed on, whatever is installed.
    static bool isRefusedScheme(const QString& scheme) {
        static const QStringList refused{QStringLiteral("file"), QStringLiteral("javascript"),
                                         QStringLiteral("data"), QStringLiteral("about"),
                                         QStringLiteral("blob")};
        return refused.contains(scheme.toLower());
    }
};

} // namespace platform
