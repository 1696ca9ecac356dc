// Opened addresses: what another app, a universal link or a push hands the running app. The
// bundle declares the app's own scheme and the web-payment return scheme, so both routes run.
#include "FuzzInput.h"
#include "base/Bundle.h"
#include "base/DataRequest.h"
#include "platform/WebView.h"
#include "screens/QRCodeResultController.h"
#include "shell/UrlRouter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

namespace {

/// The web view that started a web payment; it only notes what it is asked to load.
class PayingView : public platform::WebView {
public:
    QList<QUrl> loads;

    QWidget* widget() override { return nullptr; }
    void addUserScript(const platform::UserScript&) override {}
    void addMessageHandler(const QString&) override {}
    void setNavigationDecider(std::function<bool(const platform::NavigationAction&)>) override {}
    void setMediaPlaybackRequiresUserAction(bool) override {}
    void load(const QUrl& url) override { loads.append(url); }
    void loadHtml(const QString&, const QUrl&) override {}
    void reload() override {}
    void stop() override {}
    bool canGoBack() const override { return false; }
    bool canGoForward() const override { return false; }
    void goBack() override {}
    void goForward() override {}
    void goBackToFirst() override {}
    QUrl url() const override { return {}; }
    QUrl requestedUrl() const override { return {}; }
    QString title() const override { return {}; }
    double estimatedProgress() const override { return 0; }
    bool isLoading() const override { return false; }
    void runJavaScript(const QString&, std::function<void(const QVariant&)>) override {}
    QPointF scrollPosition() const override { return {}; }
    QSizeF contentsSize() const override { return {}; }
};

const char kInfo[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CFBundleIdentifier</key><string>org.example.fuzz</string>
<key>CFBundleURLTypes</key><array>
<dict><key>CFBundleURLName</key><string>ZVTUrlScheme</string>
<key>CFBundleURLSchemes</key><array><string>shellapp</string></array></dict>
<dict><key>CFBundleURLName</key><string>H5WXPayScheme</string>
<key>CFBundleURLSchemes</key><array><string>shellpay</string></array></dict>
</array></dict></plist>
)";

UrlRouter* router = nullptr;
PayingView* paying = nullptr;
QString bundlePath;

/// What the secondary page loads for an address another app or a push chose: a web address
/// with a host, a data address, or a file inside the bundle; anything else loads nothing.
void requireConfined(const QString& address) {
    const auto url = confinedOutsideUrl(address);
    if (!url) return;
    const QString scheme = url->scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        fuzz::require(url->isValid() && !url->host().isEmpty());
    } else if (scheme == QLatin1String("file")) {
        fuzz::require(
            QFileInfo(url->toLocalFile()).canonicalFilePath().startsWith(bundlePath + '/'));
    } else {
        fuzz::require(scheme == QLatin1String("data"));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::quiet();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    static QTemporaryDir bundle;
    QFile info(QDir(bundle.path()).filePath(QStringLiteral("Info.plist")));
    if (!info.open(QIODevice::WriteOnly) || info.write(kInfo) < 0) return 1;
    info.close();
    Bundle::setMain(bundle.path());
    bundlePath = QFileInfo(bundle.path()).canonicalFilePath();
    router = new UrlRouter({});
    paying = new PayingView;
    router->webview = paying;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const QString address = QString::fromUtf8(input);

    paying->loads.clear();
    (void)router->handleOpenURL(address);
    (void)router->handleOpenURL(QStringLiteral("shellapp://url=") + address);
    (void)router->handleOpenURL(QStringLiteral("shellpay://") + address);
    // The paying page is only ever sent to a web address.
    for (const QUrl& url : paying->loads)
        fuzz::require(url.isEmpty() || url.scheme() == QLatin1String("http") ||
                      url.scheme() == QLatin1String("https"));
    (void)router->continueUserActivity(address);
    // The app's own scheme opens the rest in a secondary page, which loads it when its view
    // loads; a screen without a stack never gets that far, so the address is read here.
    requireConfined(address);

    // A push payload, as the push client hands it on: opens a page in the background.
    if (const auto payload = DataRequest::parseReply(input)) {
        const QVariantMap map = payload->toMap();
        (void)url_router::pushAlert(map);
        requireConfined(map.value(QStringLiteral("url")).toString());
        router->active = false;
        router->didReceiveRemoteNotification(map);
        router->active = true;
    }
    // The screens the routes opened without a stack to go on go once a loop runs, as in the app.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    return 0;
}
