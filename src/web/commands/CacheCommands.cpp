#include "web/commands/CacheCommands.h"

#include "base/Bundle.h"
#include "base/Journal.h"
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
#include <QTimer>
#include <QWidget>

namespace commands {

namespace {

QWidget* hudParent(CommandHost& host) {
    if (auto* container = dynamic_cast<PWKWebView*>(&host)) return container->window();
    return nullptr;
}

// Sweeps run one after the other: two at once would fight over the same folders. Made on the
// main thread; the application waits for the sweep under way when it goes.
QThreadPool& sweeps() {
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
    }
    return *pool;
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
    if (over)
        ui::Hud::showAnimation(over, Bundle::main().resourcePath(QStringLiteral("clean.gif")),
                               QStringLiteral("正在清缓存"));
    // The sweep takes the engine's HTTP cache with the rest of Library/Caches.
    sweeps().start([over] {
        CacheManager::cleanCache();
        // The HUD belongs to the main thread: its label changes there.
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) return;
        QMetaObject::invokeMethod(
            application,
            [over] {
                if (!over) return;
                // The box says it is done, long enough to be read, and goes.
                ui::Hud::setText(over, QStringLiteral("缓存已清除"));
                QTimer::singleShot(1000, over, [over] { ui::Hud::hide(over); });
            },
            Qt::QueuedConnection);
    });
}

} // namespace commands
