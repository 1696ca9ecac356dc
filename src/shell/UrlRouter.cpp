/*
 * Offers each opened address to its possible takers in a fixed order and stops at the first that
 * accepts it. Addresses in the app's own scheme and push payloads of type "2" both end in a page
 * pushed on the stack that m_rootStack supplies at that moment. A payment return loads into an
 * existing web view instead. Universal links take a separate path and reach only the QQ and WeChat
 * clients.
 */
#include "shell/UrlRouter.h"

#include "base/ReadUrlScheme.h"
#include "platform/Platform.h"
#include "platform/SocialClients.h"
#include "platform/WebView.h"
#include "screens/LocalPages.h"
#include "screens/QRCodeResultController.h"
#include "services/social/QQLoginAndShare.h"
#include "ui/Alerts.h"
#include "web/NavigationPolicy.h"

namespace url_router {

PushAlert pushAlert(const QVariantMap& payload) {
    const QVariant aps = payload.value(QStringLiteral("aps"));
    if (aps.metaType().id() != QMetaType::QVariantMap) return {};
    const QVariant alert = aps.toMap().value(QStringLiteral("alert"));
    // An alert given as plain text instead of a map yields an empty title and body.
    if (alert.metaType().id() != QMetaType::QVariantMap) return {};
    const QVariantMap fields = alert.toMap();
    auto text = [&](const QString& key) {
        const QVariant value = fields.value(key);
        return value.metaType().id() == QMetaType::QString ? value.toString() : QString();
    };
    return {text(QStringLiteral("title")), text(QStringLiteral("body"))};
}

} // namespace url_router

namespace {

// The type must be the text "2"; a number 2 does not count.
bool opensPage(const QVariantMap& payload) {
    const QVariant type = payload.value(QStringLiteral("type"));
    return type.metaType().id() == QMetaType::QString && type.toString() == QLatin1String("2");
}

} // namespace

UrlRouter::UrlRouter(std::function<ui::NavigationStack*()> rootStack, QObject* parent)
    : QObject(parent), m_rootStack(std::move(rootStack)) {}

bool UrlRouter::handleOpenURL(const QString& address) {
    platform::Platform& device = platform::Platform::current();
    // The sign-in clients take their own callbacks first, in this order. QQ's sign-in client
    // claims only its sign-in answers; its share answers go to the share interface below.
    if (device.qq && device.qq->handleOpenUrl(address)) return true;
    // An address the QQ client recognises but did not handle above still counts as taken, so no
    // later step sees it.
    if (device.qq && device.qq->canHandleOpenUrl(address)) return true;
    // Weibo is asked before WeChat, and a client that is not present is skipped.
    for (platform::SocialClient* client : {static_cast<platform::SocialClient*>(device.weibo),
                                           static_cast<platform::SocialClient*>(device.wechat)})
        if (client && client->handleOpenUrl(address)) return true;
    if (device.qq && QQLoginAndShare::loginAndShare().handleShareUrl(address)) return true;
    // The payment adapter takes no addresses here.
    if (zvtOpenUrl(address)) return true;
    return MYheCallbackULR(address);
}

bool UrlRouter::zvtOpenUrl(const QString& text) {
    const QString scheme = ReadUrlScheme::getZVTUrlScheme().value_or(QString());
    // Without a configured scheme the prefix would shrink to "://url=", so nothing is matched at
    // all.
    if (scheme.isEmpty()) return false;
    const QString prefix = scheme + QStringLiteral("://url=");
    if (!text.startsWith(prefix)) return false;
    const QString rest = text.mid(prefix.size());
    if (rest.isEmpty()) return true;
    QRCodeResultController::pushWithUrl(m_rootStack ? m_rootStack() : nullptr, rest);
    return true;
}

bool UrlRouter::MYheCallbackULR(const QString& address) {
    const QString scheme = ReadUrlScheme::getmyUrlScheme().value_or(QString());
    if (scheme.isEmpty()) return false;
    const QString prefix = scheme + QStringLiteral("://");
    if (!address.startsWith(prefix)) return false;
    QString target = address;
    target.remove(prefix);
    // Another app chose this address: the paying page gets a web address, never a script.
    // The address is judged as it will load, so "https" alone or "http:path" (no host) is none.
    const QUrl page = encodedStartUrl(target);
    const bool web =
        (page.scheme() == QLatin1String("http") || page.scheme() == QLatin1String("https")) &&
        !page.host().isEmpty();
    // When no web view was set, or the one set has been destroyed, the view that navigation
    // reports as paying is used.
    platform::WebView* paying = webview ? webview.data() : navigation::payingWebView();
    // With no view or an unsuitable address nothing loads, yet the address still counts as taken.
    if (paying && web) paying->load(page);
    return true;
}

void UrlRouter::didReceiveRemoteNotification(const QVariantMap& payload) {
    // The push client sees every payload, whatever its type and whether or not the app is active.
    if (platform::PushClient* push = platform::Platform::current().push)
        push->handleRemoteNotification(payload);
    // No question is asked here; the called method checks the type itself, so other types do
    // nothing.
    if (!active) {
        coustormAlertViewWithUserInfo(payload);
        return;
    }
    // Checked before the alert is built, so that nobody is asked about a payload that could open
    // no page.
    if (!opensPage(payload)) return;
    const url_router::PushAlert alert = url_router::pushAlert(payload);
    // The alert may be answered after the router has gone, so its action holds a guarded pointer
    // and its own copy of the payload.
    QPointer<UrlRouter> self(this);
    ui::showAlert({alert.title,
                   alert.body,
                   {{QStringLiteral("取消"), ui::AlertButton::Style::Cancel, {}},
                    {QStringLiteral("查看"), ui::AlertButton::Style::Default, [self, payload] {
                         if (self) self->coustormAlertViewWithUserInfo(payload);
                     }}}});
}

void UrlRouter::coustormAlertViewWithUserInfo(const QVariantMap& payload) {
    if (!opensPage(payload)) return;
    const QVariant url = payload.value(QStringLiteral("url"));
    // The alert is shown without looking at "url", so a payload lacking a usable one ends here,
    // even after the user agreed to view it.
    if (url.metaType().id() != QMetaType::QString || url.toString().isEmpty()) return;
    QRCodeResultController::pushWithUrl(m_rootStack ? m_rootStack() : nullptr, url.toString(),
                                        url_router::pushAlert(payload).title);
}

bool UrlRouter::continueUserActivity(const QString& address) {
    // Strict parsing rejects a malformed address instead of repairing it; such an address is
    // answered with true below, like any other that is not a web link.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return true; // not a web link: nothing to hand on
    platform::Platform& device = platform::Platform::current();
    if (device.qq && device.qq->handleUniversalLink(address)) return true;
    // Reached when QQ is absent or declines; without a WeChat client the answer is false.
    return device.wechat && device.wechat->handleUniversalLink(address);
}
