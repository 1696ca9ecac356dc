#pragma once

namespace commands {

class CommandHost;
class CommandMessage;

// Local-resource interception, on and off for every page of the app.

/// "ReplacementResource": listed addresses load from the bundle again.
void replacementResource(CommandHost& host, const CommandMessage& message);
/// "UNReplacementResource": everything loads from the network until the next page finishes or
/// the next navigation is decided.
void unReplacementResource(CommandHost& host, const CommandMessage& message);

} // namespace commands
