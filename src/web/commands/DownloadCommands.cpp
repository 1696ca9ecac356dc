#include "web/commands/DownloadCommands.h"

#include "services/media/MediaSaving.h"
#include "web/bridge/JsonText.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"
#include "web/commands/CommandState.h"

#include <QStringList>

namespace commands {

void jsSaveImageAndVideoWithArray(CommandHost& host, const CommandMessage& message) {
    host.commandState().saveCallback = message.callbackMethod();
    const auto list = json_text::arrayWithJsonString(
        message.text(QStringLiteral("imageUrlArray")).value_or(QString()));
    if (!list || list->typeId() != QMetaType::QVariantList) return;
    QStringList addresses;
    for (const QVariant& entry : list->toList())
        if (entry.typeId() == QMetaType::QString) addresses << entry.toString();
    // Answers go to whatever callback the host holds when each download ends; they come only
    // while the host lives.
    media::saveImageAndVideoWithArray(addresses, host.lifetime(), [&host](const QString& answer) {
        host.answer(host.commandState().saveCallback, answer);
    });
}

} // namespace commands
