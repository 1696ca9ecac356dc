#pragma once

#include <QString>

namespace commands {

class CommandHost;
class CommandMessage;

// Other apps and outside browsers.

/// "{code:1,app:SCHEME}" when the scheme's app can be opened, else code 0. Not JSON.
void jsCanOpenAppWithURLScheme(CommandHost& host, const CommandMessage& message);
/// Opens the scheme's app when the page may; answered like jsCanOpenAppWithURLScheme.
void jsOpenAppWithURLScheme(CommandHost& host, const CommandMessage& message);
/// Opens `url` in the browser named by `type`: "0" opened, "1" refused, "2" no such browser.
void openBrowser(CommandHost& host, const CommandMessage& message);
/// Opens `webviewUrl`, or the current page, in the browser of the setting `BrowserType`.
void openWithUrl(CommandHost& host, const CommandMessage& message);

/// Opens `address` in the browser of the setting `BrowserType` ("" counts as "0"); any value
/// but "0" to "3" opens nothing.
void openInSettingBrowser(const QString& address);

/// An address text made legal for a URL; an address that is already valid stays as it is.
QString escapedAddress(const QString& address);

} // namespace commands
