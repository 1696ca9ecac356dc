#include "web/commands/CacheCommands.h"

#include "platform/WebView.h"
#include "ui/Hud.h"
#include "web/PWKWebView.h"
#include "web/commands/CacheManager.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"
#include "web/commands/CommandTable.h"

#include <QCoreApplication>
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
    QPointer<QWidget> over(hudParent(host));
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
