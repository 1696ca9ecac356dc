#include "web/commands/VideoCommands.h"

#include "base/Confinement.h"
#include "platform/WebView.h"
#include "services/media/PlayerVC.h"
#include "ui/PhoneWindow.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"

#include <QPointer>
#include <QUrl>

namespace commands {

namespace {

// The player goes over the window's top screen, whatever the page sits under.
void presentPlayer(PlayerVC* player) {
    auto* window = ui::PhoneWindow::current();
    ui::Screen* over = window ? window->visibleScreen() : nullptr;
    if (over)
        over->present(player, true);
    else
        delete player;
}

// The player reads only what the app may read of a page's address: a video elsewhere on the
// disk opens no player, and nothing of it is read.
bool mayPlay(const QString& address) {
    return confinement::mayRead(QUrl(address));
}

} // namespace

void videoIsPlaying(CommandHost& host, const QVariant& body) {
    if (body.typeId() != QMetaType::QVariantMap) return;
    const QVariant url = body.toMap().value(QStringLiteral("url"));
    if (url.typeId() != QMetaType::QString || !mayPlay(url.toString())) return;
    platform::WebView* webView = host.currentWebView();
    if (!webView) return;
    QPointer<QObject> lifetime(host.lifetime());
    const QString address = url.toString();
    webView->runJavaScript(QStringLiteral("document.title"),
                           [lifetime, address](const QVariant& title) {
                               if (!lifetime || !ui::PhoneWindow::current()) return;
                               auto* player = new PlayerVC();
                               player->setVideoUrl(address);
                               player->setVideoTitle(title.toString());
                               presentPlayer(player);
                           });
}

void playVideo(CommandHost& host, const CommandMessage& message) {
    Q_UNUSED(host)
    const QString address = message.text(QStringLiteral("videoUrl")).value_or(QString());
    if (!ui::PhoneWindow::current() || !mayPlay(address)) return;
    auto* player = new PlayerVC();
    player->setVideoUrl(address);
    player->setVideoTitle(message.text(QStringLiteral("title")).value_or(QString()));
    presentPlayer(player);
}

} // namespace commands
