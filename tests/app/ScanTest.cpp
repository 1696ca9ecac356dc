// The code scanner in the running app: a simulated camera that sees real codes, and a real
// page that asks for a scan and hears the result.

#include "support/CodeImages.h"
#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace testing_support;
using ZXing::BarcodeFormat;

namespace {

const QSize kScreen(375, 667);

// A test fills `script`, then calls start(), and the app loads the page from `server`. The page's
// callbacks report back as requests to /got, so heard() and the app's journal are all a test
// reads. No route is set for /got here: heard() works from the recorded requests and needs no
// answer.
class ScanApp : public testing::Test {
protected:
    void SetUp() override {
        // The handler reads `script` when the page is asked for, so a test can set it after
        // SetUp() but must do so before start(). Each callback reports its own kind, which tells a
        // test which of them the app called.
        server.route("/", [this](const HttpRequest&) {
            HttpResponse response;
            response.body = "<html><body><h1>scan</h1><script>"
                            "function report(kind, text) {"
                            "  fetch('/got?kind=' + kind + '&t=' + encodeURIComponent(text)); }"
                            "function qrcodeCallback(t) { report('default', t); }"
                            "function cb(t) { report('cb', t); }"
                            "function appCb(t) { report('app', t); }" +
                            script + "</script></body></html>";
            return response;
        });
        server.route("/landed", [](const HttpRequest&) {
            HttpResponse response;
            response.body = "<html><body>landed</body></html>";
            return response;
        });
    }

    /// Starts the app with a camera that sees these pictures in turn; `device` and `settings`
    /// add to the profile and the settings.
    void start(const QList<QImage>& pictures, const QJsonObject& device = {},
               const QVariantMap& settings = {}) {
        QJsonArray camera;
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            const QString path = folder.filePath(QStringLiteral("frame%1.png").arg(i));
            // ASSERT_TRUE returns from the function it stands in, so start() has to stay void.
            ASSERT_TRUE(pictures.at(i).save(path));
            camera.append(path);
        }
        RunningApp::Config config;
        config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()},
                           {QStringLiteral("is_qcode"), QStringLiteral("1")},
                           {QStringLiteral("isCheckAppInstalled"), QStringLiteral("1")}};
        config.device =
            QJsonObject{{QStringLiteral("network"), QStringLiteral("wifi")},
                        {QStringLiteral("screen"), QJsonObject{{QStringLiteral("width"), 375},
                                                               {QStringLiteral("height"), 667},
                                                               {QStringLiteral("scale"), 2}}},
                        {QStringLiteral("apps"), QJsonArray{QStringLiteral("weixin")}},
                        {QStringLiteral("camera"), camera}};
        // Insertion replaces a key that is already there, one level deep: a `screen` passed in
        // `device` would replace the whole object, not only its width. `settings` below wins over
        // the defaults in the same way.
        for (auto it = device.begin(); it != device.end(); ++it)
            config.device->insert(it.key(), it.value());
        config.settings.insert(settings);
        app = std::make_unique<RunningApp>(config);
        ASSERT_TRUE(app->start()) << app->standardError().constData();
    }

    /// What the page's callbacks of `kind` heard, in order.
    QStringList heard(const QString& kind) const {
        QStringList texts;
        for (const HttpRequest& request : server.requests()) {
            if (request.path != "/got") continue;
            const QUrlQuery query(QUrl(QString::fromUtf8(request.target)));
            // FullyDecoded undoes the page's encodeURIComponent: ";//" travels as "%3B%2F%2F" and
            // comes back as ";//". An empty text still adds an entry, so an empty answer differs
            // from no answer.
            if (query.queryItemValue(QStringLiteral("kind")) == kind)
                texts.append(query.queryItemValue(QStringLiteral("t"), QUrl::FullyDecoded));
        }
        return texts;
    }

    // Members are destroyed in reverse order: the app goes first, then the script and the server
    // it loads from, and last the folder with its camera frames.
    QTemporaryDir folder;
    LoopbackServer server;
    QByteArray script;
    std::unique_ptr<RunningApp> app;
};

} // namespace

TEST_F(ScanApp, AScannedTextReachesTheDefaultCallbackAsItIsAndRunsNoScript) {
    // Pasted raw between single quotes in a call, this text would close the string after "a", run
    // alert(1) and comment out the rest.
    const QString code = QStringLiteral("a');alert(1);//");
    // The check answers to appCb, and "weixin" is among the apps start() installs, hence code 1.
    // The scan names no callback, so its text has to arrive at qrcodeCallback.
    script = "ZVTJSBridge({methodName:'checkAppInstalled', urlScheme:'weixin://',"
             " callbackMethod:'appCb'});"
             "ZVTJSBridge({methodName:'qrcoder', controlQRCodeResult:'0'});";
    start({pictureWith(codeImage(BarcodeFormat::QRCode, code, {200, 200}), kScreen, {187, 333})});
    EXPECT_TRUE(waitUntil([&] { return !heard(QStringLiteral("default")).isEmpty(); }, 20000));
    EXPECT_EQ(heard(QStringLiteral("default")), QStringList{code});
    EXPECT_EQ(heard(QStringLiteral("app")), QStringList{QStringLiteral("{code:1,app:weixin://}")});
    // The journal is read only after the camera has stopped, so that it covers the whole scan.
    ASSERT_TRUE(app->waitForCall(QStringLiteral("camera.stop")));
    for (const QJsonObject& line : app->journal())
        EXPECT_NE(line.value(QStringLiteral("call")), QStringLiteral("alert"))
            << "no script of the code ran";
    EXPECT_EQ(app->stop(), 0);
}

TEST_F(ScanApp, BlankFramesAndACodeOutsideTheWindowLeaveTheScannerOpen) {
    // The last digit is the EAN check digit: 6+0+2+4+6+8 = 26, 3 x (9+1+3+5+7+9) = 102, together
    // 128, and 2 more makes 130, a multiple of ten.
    const QImage ean = codeImage(BarcodeFormat::EAN13, QStringLiteral("6901234567892"), {220, 90});
    script = "ZVTJSBridge({methodName:'qrcoder', controlQRCodeResult:'0', callbackMethod:'cb'});";
    // A second of blank frames, a second with the code above the window, then inside it.
    start({pictureWith({}, kScreen, {}), pictureWith(ean, kScreen, {187, 100}),
           pictureWith(ean, kScreen, {187, 333})});
    ASSERT_TRUE(app->waitForCall(QStringLiteral("camera.stop"), 20000));
    // The report travels to the server apart from the journal, so the camera's stop does not yet
    // mean it has arrived.
    EXPECT_TRUE(waitUntil([&] { return !heard(QStringLiteral("cb")).isEmpty(); }));
    EXPECT_EQ(heard(QStringLiteral("cb")), QStringList{QStringLiteral("6901234567892")});
    // A single start shows that one scanner stayed open through all the frames. Each comparison
    // adds 0 or 1.
    int starts = 0;
    for (const QJsonObject& line : app->journal())
        starts += line.value(QStringLiteral("call")) == QLatin1String("camera.start");
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(app->stop(), 0);
}

TEST_F(ScanApp, AScannedAddressLoadsWhenThePageSetsNoMode) {
    // Without controlQRCodeResult the app opens the scanned address itself, and the named callback
    // must hear nothing.
    script = "ZVTJSBridge({methodName:'qrcoder', callbackMethod:'cb'});";
    const QString address = server.url(QStringLiteral("/landed")).toString();
    start(
        {pictureWith(codeImage(BarcodeFormat::QRCode, address, {200, 200}), kScreen, {187, 333})});
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const HttpRequest& request : server.requests())
                if (request.path == "/landed") return true;
            return false;
        },
        20000));
    EXPECT_TRUE(heard(QStringLiteral("cb")).isEmpty());
    EXPECT_EQ(app->stop(), 0);
}

TEST_F(ScanApp, ARefusedCameraAlertsWithTheAppsTextsAndOpensNoScanner) {
    script = "ZVTJSBridge({methodName:'qrcoder', controlQRCodeResult:'0', callbackMethod:'cb'});";
    // The picture holds a readable code, so the silence of the callback comes from the refusal and
    // not from an empty view.
    start({pictureWith(codeImage(BarcodeFormat::QRCode, QStringLiteral("x"), {200, 200}), kScreen,
                       {187, 333})},
          {{QStringLiteral("cameraGranted"), false}},
          {{QStringLiteral("cameraappname"), QStringLiteral("相机")},
           {QStringLiteral("cameramessage"), QStringLiteral("请允许使用相机")},
           {QStringLiteral("cameramessageyeah"), QStringLiteral("好")}});
    const auto alert = app->waitForCall(QStringLiteral("alert"), 20000);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->value(QStringLiteral("title")).toString(), QStringLiteral("相机"));
    EXPECT_EQ(alert->value(QStringLiteral("message")).toString(), QStringLiteral("请允许使用相机"));
    EXPECT_EQ(alert->value(QStringLiteral("buttons")).toArray(), QJsonArray{QStringLiteral("好")});
    for (const QJsonObject& line : app->journal())
        EXPECT_NE(line.value(QStringLiteral("call")), QStringLiteral("camera.start"));
    EXPECT_TRUE(heard(QStringLiteral("cb")).isEmpty());
    EXPECT_EQ(app->stop(), 0);
}

// A code in a picture the page names, fetched from the site; a picture that does not come
// answers the empty text.
TEST_F(ScanApp, ACodeInAnImageAddressIsAnswered) {
    // A quote, a backslash, a line break and a character outside ASCII: each has to survive the
    // way into the page's script unchanged.
    const QString code = QStringLiteral("a'b\\c\n中");
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        codeImage(BarcodeFormat::QRCode, code, {240, 240}).save(&buffer, "PNG");
    }
    // The picture is captured by value because the fixture's server outlives this test's local
    // variables.
    server.route("/code.png", [png](const HttpRequest& request) {
        return HttpResponse::file(png, "image/png", request);
    });
    // The second address is asked for once the first has answered.
    script = "function ask(name, callback) { ZVTJSBridge({methodName:'QRCodeImgUrl',"
             " controlQRCodeResult:'0', url: location.origin + name, callbackMethod:callback}); }"
             "function first(t) { report('cb', t); ask('/gone.png', 'cb'); }"
             "ask('/code.png', 'first');";
    // The camera sees only a blank frame, so the text can come only from the fetched picture.
    start({pictureWith({}, kScreen, {})});
    EXPECT_TRUE(waitUntil([&] { return heard(QStringLiteral("cb")).size() == 2; }, 20000));
    // The second question is asked inside the first callback, which fixes the order: the code,
    // then the empty text for the missing picture.
    EXPECT_EQ(heard(QStringLiteral("cb")), (QStringList{code, QString()}));
    EXPECT_EQ(server.requestCount("/code.png"), 1);
    EXPECT_EQ(app->stop(), 0);
}
