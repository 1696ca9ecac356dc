#pragma once

#include "web/commands/ShareCommands.h"

#include <functional>

class PWKWebView;

/// What a page screen shares of its page: the first "ZVTTitle", "ZVTimg" and "ZVTContent"
/// elements, else the page title and its description meta, and the page's address. `done`
/// runs once, after the page's answers, and only while `container` lives.
void gatherPageShareMsg(PWKWebView* container,
                        const std::function<void(const commands::ShareMsg&)>& done);
