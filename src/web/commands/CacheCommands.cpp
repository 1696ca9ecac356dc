#include "web/commands/CacheCommands.h"

#include "base/Journal.h"
#include "platform/WebView.h"
#include "ui/Hud.h"
#include "web/PWKWebView.h"
#include "web/commands/CacheManager.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"
#include "web/commands/CommandTable.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>

namespace commands {

namespace {

QWidget* hudParent(CommandHost& host) {
    if (auto* container = dynamic_cast<PWKWebView*>(&host)) return container->window();
    return nullptr;
}

} // namespace

void getCacheSize(CommandHost& host, const CommandMessage& message) {
    host.answer(message.callbackMethod(), CacheManager::transformedValue(
                                              static_cast<double>(CacheManager::sizeOfAllCache())));
}

void jsCleanCache(CommandHost& host, const CommandMessage&) {
    if (!passesSwitchOf(u"cleanCache")) return;
    cleanCacheBehindHud(hudParent(host));
}

void cleanCacheBehindHud(QWidget* window) {
    QPointer<QWidget> over(window);
    // The journal shows the HUD too, so that a run without a screen can tell it was there.
    journal::call(QStringLiteral("hud"), {{QStringLiteral("text"), QStringLiteral("正在清缓存")}});
    if (over) ui::Hud::showSpinner(over, QStringLiteral("正在清缓存"));
    if (platform::WebEngine* engine = PWKWebView::engine()) engine->clearHttpCache();
    QThreadPool::globalInstance()->start([over] {
        CacheManager::cleanCache();
        // The HUD belongs to the main thread: its label changes there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [over] {
                if (over) ui::Hud::showText(over, QStringLiteral("缓存已清除"), 1000);
            },
            Qt::QueuedConnection);
    });
}

} // namespace commands
