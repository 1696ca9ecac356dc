/*
 * Carries out page commands that leave the app, either for another app by scheme or for an outside
 * browser. Commands with a callback send their result through host.answer; openWithUrl sends none.
 * The page's permission is checked for opening a scheme and for openBrowser, but not for the mere
 * query or for openWithUrl.
 */
#include "web/commands/AppCommands.h"

#include "base/Settings.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "platform/WebView.h"
#include "ui/Alerts.h"
#include "web/commands/BrowserType.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"
#include "web/commands/SystemControlCommands.h"

#include <QUrl>

namespace commands {

namespace {

// On refusal the user sees a notice and the command returns without an answer, so the page's
// callback does not run.
bool mayOpenOtherApps(CommandHost& host) {
    if (isOpenOtherApp(host)) return true;
    ui::showNotice(QStringLiteral("没有开启打开其他APP功能"));
    return false;
}

// Both values go in through one arg() call, so a "%1" inside the scheme is left as text and not
// replaced.
QString appAnswer(bool code, const QString& scheme) {
    return QStringLiteral("{code:%1,app:%2}")
        .arg(code ? QStringLiteral("1") : QStringLiteral("0"), scheme);
}

} // namespace

QString escapedAddress(const QString& address) {
    if (address.isEmpty()) return address;
    return QString::fromUtf8(QUrl(address, QUrl::TolerantMode).toEncoded());
}

void jsCanOpenAppWithURLScheme(CommandHost& host, const CommandMessage& message) {
    const QString scheme = message.text(QStringLiteral("urlScheme")).value_or(QString());
    const platform::UrlOpener* opener = platform::Platform::current().opener;
    const bool can = opener && opener->canOpen(QUrl(scheme));
    host.answer(message.callbackMethod(), appAnswer(can, scheme));
}

void jsOpenAppWithURLScheme(CommandHost& host, const CommandMessage& message) {
    if (!mayOpenOtherApps(host)) return;
    const QString scheme = message.text(QStringLiteral("urlScheme")).value_or(QString());
    platform::UrlOpener* opener = platform::Platform::current().opener;
    const QUrl url(scheme);
    // open() runs only when an opener exists and accepts the scheme; a failure at any of the three
    // steps is answered with code 0.
    const bool opened = opener && opener->canOpen(url) && opener->open(url);
    host.answer(message.callbackMethod(), appAnswer(opened, scheme));
}

void openBrowser(CommandHost& host, const CommandMessage& message) {
    if (!mayOpenOtherApps(host)) return;
    const int code = BrowserType::codeOfName(message.text(QStringLiteral("type")));
    const BrowserType::Result result =
        BrowserType::openUrl(message.text(QStringLiteral("url")), code);
    host.answer(message.callbackMethod(), QString::number(result));
}

void openWithUrl(CommandHost& host, const CommandMessage& message) {
    QString address = message.text(QStringLiteral("webviewUrl")).value_or(QString());
    // A missing and an empty webviewUrl are treated alike. Without a current view the address
    // stays empty and is still passed on.
    if (address.isEmpty()) {
        const platform::WebView* view = host.currentWebView();
        if (view) address = view->url().toString(QUrl::FullyEncoded);
    }
    openInSettingBrowser(address);
}

void openInSettingBrowser(const QString& address) {
    QString setting = settings::text(QStringLiteral("BrowserType"));
    if (setting.isEmpty()) setting = QStringLiteral("0");
    BrowserType browser;
    browser.url = escapedAddress(address);
    static const QStringList codes{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                   QStringLiteral("3")};
    // The position in the list is the code itself, so the order must stay 0 to 3. The match is on
    // exact text: "2" gives 2, while "02" gives -1 and opens nothing.
    const qsizetype code = codes.indexOf(setting);
    if (code >= 0) browser.dealWithBrowserBType(static_cast<int>(code));
}

} // namespace commands
