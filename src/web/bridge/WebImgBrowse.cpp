/*
 * Sets up image browsing only once both the web view and the script are present, adding the
 * message handler before the script.
 */
#include "web/bridge/WebImgBrowse.h"

#include "platform/WebView.h"
#include "web/bridge/JSSDKManager.h"

void WebImgBrowse::registImgBrowse(platform::WebView* webView) {
    const std::optional<QString>& script = JSSDKManager::getImgBrowseStr();
    if (!webView || !script) return;
    webView->addMessageHandler(handlerName);
    webView->addUserScript({*script, platform::UserScript::Time::DocumentEnd, true});
}
