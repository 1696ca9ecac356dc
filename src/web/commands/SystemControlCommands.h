#pragma once

namespace commands {

class CommandHost;
class CommandMessage;

// What pages read and change of the device: clipboard, brightness, volume, sounds, screen
// lock, background audio, screenshots, notifications, push tags and device facts.

void copyUrlToClipboard(CommandHost& host, const CommandMessage& message);
void copyText(CommandHost& host, const CommandMessage& message);
void getClipboardTxt(CommandHost& host, const CommandMessage& message);
void setBrightness(CommandHost& host, const CommandMessage& message);
void getBrightness(CommandHost& host, const CommandMessage& message);
void setSysVolum(CommandHost& host, const CommandMessage& message);
void getVolume(CommandHost& host, const CommandMessage& message);
void msgRing(CommandHost& host, const CommandMessage& message);
void vibration(CommandHost& host, const CommandMessage& message);
void unlockScreen(CommandHost& host, const CommandMessage& message);
void audioPlayBG(CommandHost& host, const CommandMessage& message);
/// Answers "" to the callback on every screenshot while `open` is on.
void monitorScreenshot(CommandHost& host, const CommandMessage& message);
/// Lets the page open other apps, unless the app's code version is "3".
void controlOpenApp(CommandHost& host, const CommandMessage& message);
void pushMsg(CommandHost& host, const CommandMessage& message);
/// Adds the comma-separated `tag` to the device's push tags.
void registerPushTag(CommandHost& host, const CommandMessage& message);
/// Makes the comma-separated `tag` the device's whole push tag set (not a removal).
void deletePushTags(CommandHost& host, const CommandMessage& message);
void getPhoneInfo(CommandHost& host, const CommandMessage& message);
void checkWX(CommandHost& host, const CommandMessage& message);
void checkZFB(CommandHost& host, const CommandMessage& message);
/// This device has no biometrics: "0".
void justSupportBiometricsType(CommandHost& host, const CommandMessage& message);
/// This device has no biometrics: a log line, and the page hears nothing.
void touchID(CommandHost& host, const CommandMessage& message);
/// The Wi-Fi name is not readable here: "".
void currentWifiSSID(CommandHost& host, const CommandMessage& message);

/// Whether this host's pages may send the user to other apps.
bool isOpenOtherApp(CommandHost& host);

} // namespace commands
