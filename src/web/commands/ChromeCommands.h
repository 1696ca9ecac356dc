/*
 * Declares the handlers behind the page commands for bars and other chrome, all with the signature
 * by which the dispatcher calls a command's handler, so some take a host they do not use.
 */
#pragma once

namespace commands {

// Names suffice here, since both classes are passed by reference only.
class CommandHost;
class CommandMessage;

// The chrome around the page: bars, buttons, colours, status bar, orientation, pull and swipe.
// None of them answers the page.

void controlBottomTabLayout(CommandHost& host, const CommandMessage& message);
void controllNavigateLayout(CommandHost& host, const CommandMessage& message);
void controlLeftMenuLayout(CommandHost& host, const CommandMessage& message);
void setScreenOrientation(CommandHost& host, const CommandMessage& message);
void ctrlNavLeftBtnFun(CommandHost& host, const CommandMessage& message);
void ctrlNavRightBtnFun(CommandHost& host, const CommandMessage& message);
void setStatusBarHidden(CommandHost& host, const CommandMessage& message);
void tabbarColor(CommandHost& host, const CommandMessage& message);
// Sends an alpha without a colour, by the notification that tabbarColor uses.
void tabbarAlpha(CommandHost& host, const CommandMessage& message);
void navbarColor(CommandHost& host, const CommandMessage& message);
void downRefresh(CommandHost& host, const CommandMessage& message);
void changeTabbar(CommandHost& host, const CommandMessage& message);
// Reads nothing from the message: the bar is hidden whatever the page sends.
void tabbarForeverHidden(CommandHost& host, const CommandMessage& message);
void navbarForeverHidden(CommandHost& host, const CommandMessage& message);
// Builds on the colour navbarColor last kept, or on the configured one.
void navbarAlpha(CommandHost& host, const CommandMessage& message);
void navbarTitle(CommandHost& host, const CommandMessage& message);
void slideHideTab(CommandHost& host, const CommandMessage& message);
void slideHideNav(CommandHost& host, const CommandMessage& message);
void controlSlide(CommandHost& host, const CommandMessage& message);
void statusBarTextColor(CommandHost& host, const CommandMessage& message);

} // namespace commands
