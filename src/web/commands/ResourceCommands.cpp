/*
 * Forwards each command to the resource replacement module, ignoring host and body and giving the
 * page no answer.
 */
#include "web/commands/ResourceCommands.h"

#include "web/ResourceReplacement.h"

namespace commands {

void replacementResource(CommandHost&, const CommandMessage&) {
    resource_replacement::wkRegisterScheme();
}

void unReplacementResource(CommandHost&, const CommandMessage&) {
    resource_replacement::wkUNRegisterScheme();
}

} // namespace commands
