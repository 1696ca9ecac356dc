#pragma once

#include <QString>

/// The function codes that every tappable piece of chrome carries, and what each reader of
/// them makes of a code. One table for all readers; where they differ, the table says so.
namespace function_codes {

/// A native action of the chrome.
enum class Action {
    None,
    Share,
    Scan,
    About,
    CleanCache,
    OpenInBrowser,
    Forward,
    Back,
    Reload,
    AskToClose,
    ShowLeftMenu,
    /// The page loads the address that came with the signal (`jumpUrl`).
    LoadJumpUrl,
    /// A navigation-bar button's drop-down list opens or closes.
    ToggleNavList,
    RedPacket,
    BackHome,
    CloseTop,
    CloseTopRefresh,
    WatchNetwork,
    /// The carried address loads when it is a "tel:", "mailto:" or "sms:" link and runs as a
    /// script otherwise.
    LinkOrScript,
    /// The item's own address opens.
    OpenItemAddress,
    /// The page screens hear the code as "functionPWKWebview".
    PostToPages,
};

/// Who reads a code.
enum class Reader {
    /// The navigation-bar buttons, their lists' rows and the floating menu.
    NavBar,
    /// "TabBarFunctionClick", from the tab buttons and their up-menus.
    TabBarFunctionClick,
    /// "functionPWKWebview", heard by every page screen.
    FunctionPWKWebview,
    LeftMenu,
};

/// What `reader` does for `code`. The navigation bar reads the code's integer value (text
/// without leading digits counts as 0); the others compare the text.
Action actionFor(Reader reader, const QString& code);

/// The integer value of a code: optional sign and leading digits; 0 without them.
int integerValue(const QString& code);

/// A navigation-bar button with this code has a function and shows.
bool hasFunction(const QString& code);

/// The web-tab marker of a `Tabbar` entry's `btn_function`: two double-quote characters.
inline constexpr char webTabMarker[] = "\"\"";

} // namespace function_codes
