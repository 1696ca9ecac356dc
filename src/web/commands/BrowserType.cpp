/*
 * Hands web addresses to the platform's opener, in the plain form or in the form an outside
 * browser listens for. The instance methods go from a code to a browser and turn to the system
 * browser when the composed address cannot be opened, while the static route tries one form and
 * reports the outcome. Both look up the opener at each call, and a platform without one opens
 * nothing.
 */
#include "web/commands/BrowserType.h"

#include "platform/Platform.h"
#include "platform/UrlOpener.h"

#include <QUrl>

namespace {

// Composed addresses such as "googlechrome://https://…" must reach the opener as written.
QUrl address(const QString& text) {
    return QUrl::fromEncoded(text.toUtf8(), QUrl::TolerantMode);
}

// False when the opener declines and also when there is none, so callers need no null check.
bool canOpen(const QString& text) {
    const platform::UrlOpener* opener = platform::Platform::current().opener;
    return opener && opener->canOpen(address(text));
}

bool open(const QString& text) {
    platform::UrlOpener* opener = platform::Platform::current().opener;
    return opener && opener->openAddress(text);
}

} // namespace

void BrowserType::dealWithBrowserBType(int code) const {
    switch (code) {
    case 0:
        goToSystemBrowser();
        break;
    case 1:
        goToUCBrowser();
        break;
    case 2:
        goToQQBrowser();
        break;
    case 3:
        goToGoogleBrowser();
        break;
    default:
        break;
    }
}

void BrowserType::goToUCBrowser() const {
    const QString composed = QStringLiteral("ucbrowser://") + url;
    // The fallback hangs on canOpen alone: what open returns is dropped, and the cast gives both
    // branches the type void.
    canOpen(composed) ? void(open(composed)) : goToSystemBrowser();
}

void BrowserType::goToQQBrowser() const {
    const QString composed = QStringLiteral("mttbrowser://url=") + url;
    canOpen(composed) ? void(open(composed)) : goToSystemBrowser();
}

void BrowserType::goToGoogleBrowser() const {
    const qsizetype separator = url.lastIndexOf(QLatin1String("://"));
    const QString rest = separator < 0 ? url : url.mid(separator + 3);
    const QString composed = QStringLiteral("googlechrome://") + rest;
    canOpen(composed) ? void(open(composed)) : goToSystemBrowser();
}

void BrowserType::goToSystemBrowser() const {
    open(url);
}

BrowserType::Result BrowserType::openUrl(const std::optional<QString>& given, int code) {
    const QString text = given.value_or(QString());
    QString composed;
    switch (code) {
    case 0:
        composed = text;
        break;
    case 1:
        composed = QStringLiteral("ucbrowser://") + text;
        break;
    case 2:
        composed = QStringLiteral("mttbrowser://url=") + text;
        break;
    case 3:
        composed = QStringLiteral("googlechrome://") + text;
        break;
    default:
        break;
    }
    if (!canOpen(composed)) return CannotOpen;
    return open(composed) ? Opened : Refused;
}

// Case counts: "uc" gives 0, and so does an absent name, which equals none of the texts.
int BrowserType::codeOfName(const std::optional<QString>& name) {
    if (name == QLatin1String("UC")) return 1;
    if (name == QLatin1String("QQ")) return 2;
    if (name == QLatin1String("Google")) return 3;
    return 0;
}
