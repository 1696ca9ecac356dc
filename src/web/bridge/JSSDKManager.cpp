#include "web/bridge/JSSDKManager.h"

#include "base/Bundle.h"
#include "base/Settings.h"
#include "platform/WebView.h"
#include "web/bridge/ScriptText.h"

#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <QStringDecoder>
#include <QThread>

namespace {

std::optional<QString> readScript(const char* name) {
    QFile file(Bundle::main().resourcePath(QLatin1String(name)));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(file.readAll());
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// Scripts come from files that do not change while the app runs.
template <const char* Name>
const std::optional<QString>& cachedScript() {
    static const std::optional<QString> text = readScript(Name);
    return text;
}

constexpr char plzName[] = "plz.js";
constexpr char videoName[] = "video_play_messenger.js";
constexpr char styleName[] = "add_js_css.js";
constexpr char bridgeName[] = "bridge.js";
constexpr char imgBrowseName[] = "img_browse.js";
constexpr char noSelectionName[] = "no_selection.js";

// Every page and frame calls its own appFinishiLoad each time it is shown, from the
// back-forward cache too.
const char pageShownScript[] =
    "window.onpageshow = function (e) {if(typeof(appFinishiLoad) == 'function')appFinishiLoad()}";

void addScript(platform::WebView* webView, const std::optional<QString>& source,
               platform::UserScript::Time time = platform::UserScript::Time::DocumentStart) {
    if (source) webView->addUserScript({*source, time, true});
}

} // namespace

std::optional<QString> JSSDKManager::getSDKStr() {
    return cachedScript<plzName>();
}
std::optional<QString> JSSDKManager::getVStr() {
    return cachedScript<videoName>();
}
std::optional<QString> JSSDKManager::getJCStr() {
    return cachedScript<styleName>();
}
std::optional<QString> JSSDKManager::bridgeFunction() {
    return cachedScript<bridgeName>();
}

std::optional<QString> JSSDKManager::getImgBrowseStr() {
    return cachedScript<imgBrowseName>();
}
std::optional<QString> JSSDKManager::noSelectionStyle() {
    return cachedScript<noSelectionName>();
}

void JSSDKManager::loadJSSDK(platform::WebView* webView) {
    if (!webView) return;
    addScript(webView, getSDKStr());
    addScript(webView, bridgeFunction());
    addScript(webView, QString::fromLatin1(pageShownScript),
              platform::UserScript::Time::DocumentEnd);
    if (settings::isOn(QStringLiteral("interceptVideo"))) addScript(webView, getVStr());
    addScript(webView, getJCStr());
    webView->addMessageHandler(commandHandler);
    webView->addMessageHandler(videoHandler);
    webView->addMessageHandler(linkWindowHandler);
}

std::optional<QString> JSSDKManager::callbackScript(const QString& jsMathodName,
                                                    const QString& param) {
    if (!script_text::isFunctionPath(jsMathodName)) return std::nullopt;
    const QString literal = script_text::jsStringLiteral(param);
    return QStringLiteral("if(self.iframeOJB!=null){self.iframeOJB.%1(%2)}else{%1(%2)}")
        .arg(jsMathodName, literal);
}

void JSSDKManager::callBackWebView(platform::WebView* webView, const QString& jsMathodName,
                                   const std::optional<QString>& param) {
    if (!webView) return;
    std::optional<QString> script = callbackScript(jsMathodName, param.value_or(missingResult));
    if (!script) return;
    // On the main thread the answer leaves at once: the page runs it as a task of its own,
    // after the call that asked has returned, however soon the handler answers. From other
    // threads it goes through the main thread's queue, in order; a web view closed in between
    // takes its queued answers with it.
    if (QThread::currentThread() == webView->thread()) {
        webView->runJavaScript(*script);
        return;
    }
    QPointer<platform::WebView> target(webView);
    QMetaObject::invokeMethod(
        webView,
        [target, script = std::move(*script)] {
            if (target) target->runJavaScript(script);
        },
        Qt::QueuedConnection);
}
