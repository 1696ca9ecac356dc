#include "web/commands/CommandDispatcher.h"

#include "web/bridge/JSSDKManager.h"
#include "web/bridge/WebImgBrowse.h"
#include "web/commands/CommandMessage.h"
#include "web/commands/CommandTable.h"
#include "web/commands/PhotoCommands.h"
#include "web/commands/VideoCommands.h"

namespace commands {

void dispatch(CommandHost& host, const QString& handlerName, const QVariant& body) {
    // "VideoIsPlaying" goes to the native video player, "browseImg" to the photo browser;
    // "ATagNewWindows" is only accepted.
    if (handlerName == JSSDKManager::videoHandler) {
        videoIsPlaying(host, body);
        return;
    }
    if (handlerName == WebImgBrowse::handlerName) {
        browseImg(host, body);
        return;
    }
    if (handlerName != JSSDKManager::commandHandler) return;
    const std::optional<CommandMessage> message = CommandMessage::fromBody(body);
    if (!message) return;
    const std::optional<QString> name = message->methodName();
    if (!name) return;
    const Command* command = findCommand(*name);
    if (!command) return;
    // A handler-checked row whose handler is not there yet still shows its alert.
    const bool dispatcherChecks =
        command->gate.kind != Gate::Kind::CheckedByHandler || !command->handler;
    if (dispatcherChecks && !passesGate(command->gate)) return;
    if (command->handler) command->handler(host, *message);
}

} // namespace commands
