#pragma once

namespace commands {

class CommandHost;
class CommandMessage;

// Facts about the app itself that a page may ask for.

/// The app's version as the bundle's Info.plist gives it (CFBundleShortVersionString).
void getAppVersion(CommandHost& host, const CommandMessage& message);

} // namespace commands
