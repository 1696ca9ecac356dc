#pragma once

#include <functional>

namespace platform {
class WebView;
}

/// A page's own full screen, as a video's player asks for it: while an element of the page is
/// full screen its web view leaves its place in the screen for the whole window, over the
/// bars, and goes back to that place when the page leaves full screen. With `interceptVideo`
/// on, the shell's own player shows the pages' videos and pages get no full screen.
namespace page_full_screen {

/// Decides the full-screen requests of `webView`'s pages from now on. `placeAgain` puts the
/// view where its screen wants it, once it is back from full screen.
void attach(platform::WebView* webView, const std::function<void()>& placeAgain);

} // namespace page_full_screen
