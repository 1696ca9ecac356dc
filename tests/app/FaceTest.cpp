// The face features as the running app does them: the cloud token at launch and kept out of
// the log, registration through the camera, and a camera the user refused.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::LoopbackServer;
using testing_support::RunningApp;
using testing_support::waitUntil;

// Runs the real app against a loopback server with canned answers and judges it from outside: by
// the requests the server recorded, the journal, the error output, kept files and screenshots. The
// first test builds its own configuration, with strings distinctive enough to search a log for.
// The others share a fixture and must set `script` before calling `start()`, because the page is
// served with it. That page calls the bridge, its `cb` turns the answer into a request for `/got`,
// and `heard()` reads those requests back as text.
TEST(FaceCloudApp, LaunchFetchesTheTokenAndLogsNoneOfIt) {
    LoopbackServer cloud;
    cloud.route("/oauth/2.0/token", [](const HttpRequest&) {
        HttpResponse response;
        response.contentType = "application/json";
        response.body = R"({"access_token":"T-7f3e9a","expires_in":2592000})";
        return response;
    });
    RunningApp::Config config;
    config.settings = {{"isFaceLiveness", "1"},
                       {"baidu_face_api_key", "api-key"},
                       {"baidu_face_secret_key", "secret-key"}};
    config.info = {
        {"Services",
         QVariantMap{{"faceCloud", cloud.url(QString()).toString(QUrl::StripTrailingSlash)}}}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    // Also guards `first()` below, which needs a list that is not empty.
    ASSERT_TRUE(waitUntil([&] { return cloud.requestCount("/oauth/2.0/token") == 1; }, 20000));
    const HttpRequest request = cloud.requests().first();
    EXPECT_EQ(request.method, "POST");
    // A form body has the syntax of a URL query, so the same parser reads it, and the fields may
    // come in whatever order.
    const QUrlQuery form(QString::fromLatin1(request.body));
    EXPECT_EQ(form.queryItemValue("grant_type"), "client_credentials");
    EXPECT_EQ(form.queryItemValue("client_id"), "api-key");
    EXPECT_EQ(form.queryItemValue("client_secret"), "secret-key");

    // The answer is read, as the log says; then the app is stopped and its output searched.
    QByteArray log;
    // Without this wait the searches below could pass merely because the token had not been
    // handled yet. Appending each read keeps the earlier output for them.
    EXPECT_TRUE(waitUntil([&] {
        log += app.standardError();
        return log.contains("token request end");
    }));
    app.stop();
    // One more read after the stop takes in what was written on the way out.
    log += app.standardError();
    EXPECT_FALSE(log.contains("T-7f3e9a"));
    EXPECT_FALSE(log.contains("secret-key"));
    for (const QJsonObject& entry : app.journal()) {
        // Serialising the whole entry lets one search cover its keys and nested values alike.
        const QByteArray line = QJsonDocument(entry).toJson();
        EXPECT_FALSE(line.contains("T-7f3e9a") || line.contains("secret-key"));
    }
}

namespace {

/// The running app with the face switch on, a camera that sees one picture and a loopback
/// server that is both the page's site and the face cloud.
class FaceApp : public testing::Test {
protected:
    void SetUp() override {
        // The handler reads `script` when the page is requested, not here, so a test can still set
        // it after SetUp.
        server.route("/", [this](const HttpRequest&) {
            HttpResponse response;
            response.body = "<html><body><h1>face</h1><script>"
                            "function cb(t) { fetch('/got?t=' + encodeURIComponent(t)); }" +
                            script + "</script></body></html>";
            return response;
        });
        server.route("/oauth/2.0/token", [](const HttpRequest&) {
            HttpResponse response;
            response.contentType = "application/json";
            // This token comes back as `access_token=T` in the registration request, which shows
            // that the app used the answer.
            response.body = R"({"access_token":"T"})";
            return response;
        });
        server.route("/rest/2.0/face/v3/faceset/user/add", [](const HttpRequest&) {
            HttpResponse response;
            response.contentType = "application/json";
            response.body = R"({"error_code":0,"error_msg":"SUCCESS"})";
            return response;
        });
    }

    // A test passes only what is special about its device. The camera, brightness and screen are
    // inserted here and replace those keys if given. The return type is void because the ASSERT
    // macros return from the function they stand in.
    void start(QJsonObject device) {
        QImage picture(480, 640, QImage::Format_RGB32);
        // The circle test looks for this very colour on the screen, so the two must change
        // together.
        picture.fill(QColor(214, 180, 150));
        const QString path = folder.filePath(QStringLiteral("face.png"));
        ASSERT_TRUE(picture.save(path));
        device.insert(QStringLiteral("camera"), path);
        // The value the brightness checks expect to see restored at the end.
        device.insert(QStringLiteral("brightness"), 0.4);
        // The circle test reads down column 187, the middle of this width: 375 / 2 in whole
        // numbers.
        device.insert(QStringLiteral("screen"), QJsonObject{{QStringLiteral("width"), 375},
                                                            {QStringLiteral("height"), 667},
                                                            {QStringLiteral("scale"), 2}});
        RunningApp::Config config;
        config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()},
                           {QStringLiteral("isFaceLiveness"), QStringLiteral("1")},
                           {QStringLiteral("baidu_face_api_key"), QStringLiteral("ak")},
                           {QStringLiteral("baidu_face_secret_key"), QStringLiteral("sk")}};
        config.info = {{QStringLiteral("Services"),
                        QVariantMap{{QStringLiteral("faceCloud"),
                                     server.url(QString()).toString(QUrl::StripTrailingSlash)}}}};
        config.device = device;
        app = std::make_unique<RunningApp>(config);
        ASSERT_TRUE(app->start()) << app->standardError().constData();
    }

    QStringList heard() const {
        QStringList texts;
        for (const HttpRequest& request : server.requests()) {
            if (request.path != "/got") continue;
            // Full decoding undoes the page's `encodeURIComponent`, so `0%2C` becomes `0,` again.
            texts << QUrlQuery(QUrl(QString::fromUtf8(request.target)))
                         .queryItemValue(QStringLiteral("t"), QUrl::FullyDecoded);
        }
        return texts;
    }
    /// The brightness values the app set, in order.
    QList<double> brightness() const {
        QList<double> values;
        for (const QJsonObject& line : app->journal())
            if (line.value(QStringLiteral("call")) == QLatin1String("setBrightness"))
                values << line.value(QStringLiteral("value")).toDouble();
        return values;
    }

    QTemporaryDir folder;
    LoopbackServer server;
    QByteArray script;
    // Declared last and so destroyed first: the server and the folder with the camera's picture
    // outlast the app.
    std::unique_ptr<RunningApp> app;
};

} // namespace

TEST_F(FaceApp, RegisteringAFaceAnswersThePageAndKeepsThePicture) {
    script = "ZVTJSBridge({methodName:'FaceRegister', account:'alice', callbackMethod:'cb'});";
    start({{QStringLiteral("face"), QJsonObject{{QStringLiteral("detection"), QJsonArray{1, 0}}}}});
    ASSERT_TRUE(waitUntil([&] { return !heard().isEmpty(); }, 30000));
    EXPECT_EQ(heard(), QStringList{QStringLiteral("0,注册完毕!")});

    // Stays empty if no such request came, and the comparisons below then fail. With several, the
    // last one counts.
    HttpRequest added;
    for (const HttpRequest& request : server.requests())
        if (request.path == "/rest/2.0/face/v3/faceset/user/add") added = request;
    EXPECT_EQ(added.target, "/rest/2.0/face/v3/faceset/user/add?access_token=T");
    const QJsonObject body = QJsonDocument::fromJson(added.body).object();
    // The plain account travels as `user_info`, while `user_id` must be this fixed text.
    EXPECT_EQ(body.value(QStringLiteral("user_id")).toString(),
              QStringLiteral("6384e2b2184bcbf58eccf10ca7a6563c"));
    EXPECT_EQ(body.value(QStringLiteral("user_info")).toString(), QStringLiteral("alice"));
    EXPECT_FALSE(body.value(QStringLiteral("image")).toString().isEmpty());

    const QString kept = app->dataDirectory() + QStringLiteral("/Library/Caches/alice");
    // The file's name has no extension, so QImage tells the format from the content. It stays null
    // until the file can be decoded, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return !QImage(kept).isNull(); }));
    // Full brightness while the camera looks, the user's own once the screen has gone.
    EXPECT_TRUE(waitUntil([&] { return brightness().size() == 2; }));
    EXPECT_EQ(brightness(), (QList<double>{1.0, 0.4}));
    EXPECT_EQ(app->stop(), 0);
}

TEST_F(FaceApp, ARefusedCameraClosesTheScreenAndSaysWhy) {
    script = "ZVTJSBridge({methodName:'FaceRegister', account:'alice', callbackMethod:'cb'});";
    // `start()` still supplies a picture, so the refusal is what keeps the camera from being used.
    start({{QStringLiteral("cameraGranted"), false},
           {QStringLiteral("face"), QJsonObject{{QStringLiteral("detection"), QJsonArray{0}}}}});
    const auto alert = app->waitForCall(QStringLiteral("alert"), 30000);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->value(QStringLiteral("message")).toString(),
              QStringLiteral("相机权限受限,请在设置中启用"));
    EXPECT_EQ(alert->value(QStringLiteral("buttons")).toArray(),
              QJsonArray{QStringLiteral("知道啦")});
    // The screen had gone, brightness given back, before the alert was asked for.
    QStringList order;
    // Other calls are left out, but each brightness change and alert is kept, so an extra one
    // fails the comparison as surely as a wrong order. 1.0 is written as "1".
    for (const QJsonObject& line : app->journal()) {
        const QString call = line.value(QStringLiteral("call")).toString();
        if (call == QLatin1String("setBrightness"))
            order << call + QLatin1Char(' ') +
                         QString::number(line.value(QStringLiteral("value")).toDouble());
        if (call == QLatin1String("alert")) order << call;
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("setBrightness 1"),
                                  QStringLiteral("setBrightness 0.4"), QStringLiteral("alert")}));
    // Checked after the alert, when the attempt is over; earlier, a count of zero would prove
    // little.
    EXPECT_EQ(server.requestCount("/rest/2.0/face/v3/faceset/user/add"), 0);
    EXPECT_TRUE(heard().isEmpty());
    EXPECT_EQ(app->stop(), 0);
}

// The waves belong to the sign-in search: the registration screen shows the camera's picture
// through the whole circle, its bottom included.
TEST_F(FaceApp, TheCircleShowsNoWavesWhileTheFaceIsSought) {
    script = "ZVTJSBridge({methodName:'FaceRegister', account:'alice', callbackMethod:'cb'});";
    start({{QStringLiteral("face"), QJsonObject{{QStringLiteral("detection"), QJsonArray{1}},
                                                {QStringLiteral("framesPerStatus"), 100}}}});
    ASSERT_TRUE(app->waitForCall(QStringLiteral("faceKit.analyse"), 30000));
    const QColor camera(214, 180, 150);
    // Each channel may be off by up to 15, so red 199 to 229 matches 214. White does not: its red
    // is 41 away.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) < 16 && std::abs(a.green() - b.green()) < 16 &&
               std::abs(a.blue() - b.blue()) < 16;
    };
    // Down the circle's middle the camera's picture runs from edge to edge, as far as across
    // it: waves would whiten its bottom.
    const auto run = [&](const QImage& shot, QPoint from, QPoint step) {
        int length = 0;
        // The bounds are tested before the pixel is read, so a run that reaches the edge of the
        // shot ends there.
        for (QPoint p = from; shot.rect().contains(p) && near(shot.pixelColor(p), camera);
             p += step)
            ++length;
        return length;
    };
    // The screen slides up as it opens: the circle is read once two shots agree.
    int down = 0, across = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            // The last shot's lengths are saved before being overwritten. Both start at 0 and
            // `down` must exceed 100, so the first shot can never pass.
            const int lastDown = down, lastAcross = across;
            const QImage shot = app->screenshot();
            if (shot.isNull()) return false;
            int top = 0;
            while (top < shot.height() && !near(shot.pixelColor(187, top), camera))
                ++top;
            down = run(shot, QPoint(187, top), QPoint(0, 1));
            // For a whole circle this row is the widest, so `across` is its diameter. Were the
            // lowest 60 of a 240-pixel circle whitened, `down` would be 180 and this row 30 above
            // the centre, still about 232 across, and the final check would fail.
            const int middle = top + down / 2;
            // Walks to the circle's left edge first, so that the run to the right measures the
            // full width.
            int left = 187;
            while (left > 0 && near(shot.pixelColor(left - 1, middle), camera))
                --left;
            across = run(shot, QPoint(left, middle), QPoint(1, 0));
            return down > 100 && down == lastDown && across == lastAcross;
        },
        20000))
        << "the camera's picture never showed in the circle";
    // Allows 8 pixels for uneven edges: 240 across needs at least 232 down.
    EXPECT_GE(down, across - 8) << down << " down, " << across << " across";
    // No answer yet means the shots were taken while registration was still under way.
    EXPECT_TRUE(heard().isEmpty());
    EXPECT_EQ(app->stop(), 0);
}
