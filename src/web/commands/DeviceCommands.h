#pragma once

namespace commands {

class CommandHost;
class CommandMessage;

// Device and system facts a page may ask for.

/// The device identifier, which lives in the keychain.
void getDeviceIdentifier(CommandHost& host, const CommandMessage& message);
/// The setting `buildVersion`; no answer when the settings have none.
void getBuild(CommandHost& host, const CommandMessage& message);
/// "1" on the first launch after installation, else "0".
void checkFirstInstall(CommandHost& host, const CommandMessage& message);

} // namespace commands
