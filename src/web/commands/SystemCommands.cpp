/*
 * Answers a page with the app's version text, looked up in the bundle's info dictionary at each
 * request.
 */
#include "web/commands/SystemCommands.h"

#include "base/Bundle.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"

namespace commands {

void getAppVersion(CommandHost& host, const CommandMessage& message) {
    const QVariant version =
        Bundle::main().infoDictionary().value(QStringLiteral("CFBundleShortVersionString"));
    // A missing key gives an invalid QVariant and is answered as nullopt, which keeps it distinct
    // from an empty version.
    host.answer(message.callbackMethod(),
                version.isValid() ? std::optional<QString>(version.toString()) : std::nullopt);
}

} // namespace commands
