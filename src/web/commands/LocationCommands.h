#pragma once

namespace commands {

class CommandHost;
class CommandMessage;

// The device's position, from the provider the setting `loactionService_ios` names: "2" the
// system's, "1" the first vendor's, "0" the second vendor's; any other value, none.

/// One fix, or every fix while `keep` is on and a `distance` filter (metres) is given. The
/// provider keeps the answer block of the page that asked last.
void getLocation(CommandHost& host, const CommandMessage& message);
/// Stops the chosen provider; its answer block stays.
void stopLocation(CommandHost& host, const CommandMessage& message);

} // namespace commands
