#include "web/PWKWebView.h"

#include "base/DataRequest.h"
#include "platform/Platform.h"
#include "platform/Reachability.h"
#include "ui/Hud.h"

#include <QStringDecoder>
#include <QVBoxLayout>

namespace {
platform::WebEngine* theEngine = nullptr;
} // namespace

void PWKWebView::setEngine(platform::WebEngine* engine) {
    theEngine = engine;
}
platform::WebEngine* PWKWebView::engine() {
    return theEngine;
}

PWKWebView::PWKWebView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

PWKWebView::~PWKWebView() = default;

platform::WebView* PWKWebView::myWebView() {
    if (m_webArray.empty()) m_webArray.push_back(makeWebView());
    return m_webArray.back().get();
}

std::unique_ptr<platform::WebView> PWKWebView::makeWebView() {
    Q_ASSERT(theEngine);
    auto webView = theEngine->createWebView(this);
    layout()->addWidget(webView->widget());
    connectLoadEvents(webView.get());
    return webView;
}

void PWKWebView::connectLoadEvents(platform::WebView* webView) {
    connect(webView, &platform::WebView::scriptMessage, this, &PWKWebView::scriptMessage);
    connect(webView, &platform::WebView::loadStarted, this, [this] {
        loadFail = false;
        if (m_delegate) m_delegate->webViewDidStartLoad(this);
    });
    connect(webView, &platform::WebView::progressChanged, this, [this] {
        if (m_delegate) m_delegate->webViewLoading(this);
    });
    connect(webView, &platform::WebView::loadFinished, this, [this] {
        if (m_delegate) m_delegate->webViewDidFinishLoad(this);
    });
    connect(webView, &platform::WebView::loadFailed, this,
            [this](const platform::LoadError& error) {
                if (error.code == 102 || error.code == -999) return;
                errorCode = error.code;
                loadFail = true;
                if (m_delegate) m_delegate->webViewDidFailLoad(this, error);
            });
}

void PWKWebView::creatUserAgent() {}

void PWKWebView::reload() {
    myWebView()->reload();
}

QPointF PWKWebView::contentOffset() const {
    return m_webArray.empty() ? QPointF() : m_webArray.back()->scrollPosition();
}

void PWKWebView::setContentOffset(const QPointF& offset) {
    if (m_webArray.empty()) return;
    m_webArray.back()->runJavaScript(
        QStringLiteral("window.scrollTo(%1,%2)").arg(offset.x()).arg(offset.y()));
}

bool PWKWebView::isExistenceNetwork() {
    return DataRequest::isExistenceNetwork();
}

std::optional<QString> PWKWebView::resultExistenceNetwork() {
    const auto* reachability = platform::Platform::current().reachability;
    if (!reachability) return std::nullopt;
    switch (reachability->status()) {
    case platform::NetworkStatus::ViaWWAN:
        return QStringLiteral("2G,3G,4G网络");
    case platform::NetworkStatus::ViaWiFi:
        return QStringLiteral("WiFi");
    case platform::NetworkStatus::NotReachable:
        return QStringLiteral("NotReachable");
    }
    return std::nullopt;
}

QString PWKWebView::stringFromGBK(const QString& text) {
    QStringDecoder decoder("GB18030");
    return decoder(QByteArray::fromPercentEncoding(text.toLatin1()));
}

void PWKWebView::showMessage(const QString& text) {
    ui::Hud::showText(this, text, 3000);
}
