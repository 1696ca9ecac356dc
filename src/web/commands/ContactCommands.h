#pragma once

namespace commands {

class CommandHost;
class CommandMessage;

// The device's contacts. Without permission nothing is answered.

/// One contact the user picks, as JSON text on one line.
void getContactCallBack(CommandHost& host, const CommandMessage& message);
/// Every contact, as a JSON array text.
void getAllContact(CommandHost& host, const CommandMessage& message);
/// Saves the body's `contact`; "1" when it was saved, else "0".
void addContact(CommandHost& host, const CommandMessage& message);

} // namespace commands
