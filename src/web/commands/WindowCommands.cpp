/*
 * Passes a page's window commands on to its host's WebWindowStack, and does nothing for a host
 * that has none.
 */
#include "web/commands/WindowCommands.h"

#include "web/WebWindowStack.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"

namespace commands {

void openWindow(CommandHost& host, const CommandMessage& message) {
    // Without `url` the stack is still asked for a new window, with an empty address.
    if (WebWindowStack* windows = host.windows())
        windows->openNewWindowWithUrl(message.text(QStringLiteral("url")).value_or(QString()));
}

void closeTopWindow(CommandHost& host, const CommandMessage&) {
    if (WebWindowStack* windows = host.windows()) windows->closeWindowWithRefresh(false);
}

void closeTopWindowRefresh(CommandHost& host, const CommandMessage&) {
    if (WebWindowStack* windows = host.windows()) windows->closeWindowWithRefresh(true);
}

} // namespace commands
