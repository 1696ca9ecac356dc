#pragma once

namespace commands {

class CommandHost;
class CommandMessage;

// The stacked web windows of the container that got the message.

/// Opens `url` in a new window over the page.
void openWindow(CommandHost& host, const CommandMessage& message);
/// Closes the top window; the page below stays as it was.
void closeTopWindow(CommandHost& host, const CommandMessage& message);
/// Closes the top window and reloads the page below.
void closeTopWindowRefresh(CommandHost& host, const CommandMessage& message);

} // namespace commands
