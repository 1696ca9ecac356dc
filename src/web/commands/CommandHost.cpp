#include "web/commands/CommandHost.h"

#include "web/bridge/JSSDKManager.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace commands {

void CommandHost::answer(const std::optional<QString>& callback,
                         const std::optional<QString>& text) {
    if (!callback) return;
    JSSDKManager::callBackWebView(currentWebView(), *callback, text);
}

std::function<void(const std::optional<QString>&)>
CommandHost::answerLater(const std::optional<QString>& callback) {
    QPointer<QObject> alive(lifetime());
    CommandHost* host = this;
    return [alive, host, callback](const std::optional<QString>& text) {
        // The host is only touched on the main thread, where it is also destroyed.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive, host, callback, text] {
                if (alive) host->answer(callback, text);
            },
            Qt::QueuedConnection);
    };
}

} // namespace commands
