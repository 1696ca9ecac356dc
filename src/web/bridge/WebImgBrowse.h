#pragma once

#include <QLatin1String>

namespace platform {
class WebView;
}

/// Image-click browsing: a tap on a page image of class "zvtImgClick" posts every such image's
/// address and the tapped one's place to the handler below, in each frame for its own images.
class WebImgBrowse {
public:
    static constexpr QLatin1String handlerName{"browseImg"};

    /// Adds the handler and the marking script (at document end, in every frame) to the web
    /// view's next pages. Nothing is added when the script cannot be read.
    static void registImgBrowse(platform::WebView* webView);
};
