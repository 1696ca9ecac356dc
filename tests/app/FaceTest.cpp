// The face cloud as the running app reaches it: the token at launch, and kept out of the log.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QJsonDocument>
#include <QUrlQuery>
#include <gtest/gtest.h>

using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::LoopbackServer;
using testing_support::RunningApp;
using testing_support::waitUntil;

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
    ASSERT_TRUE(waitUntil([&] { return cloud.requestCount("/oauth/2.0/token") == 1; }, 20000));
    const HttpRequest request = cloud.requests().first();
    EXPECT_EQ(request.method, "POST");
    const QUrlQuery form(QString::fromLatin1(request.body));
    EXPECT_EQ(form.queryItemValue("grant_type"), "client_credentials");
    EXPECT_EQ(form.queryItemValue("client_id"), "api-key");
    EXPECT_EQ(form.queryItemValue("client_secret"), "secret-key");

    // The answer is read, as the log says; then the app is stopped and its output searched.
    QByteArray log;
    EXPECT_TRUE(waitUntil([&] {
        log += app.standardError();
        return log.contains("token request end");
    }));
    app.stop();
    log += app.standardError();
    EXPECT_FALSE(log.contains("T-7f3e9a"));
    EXPECT_FALSE(log.contains("secret-key"));
    for (const QJsonObject& entry : app.journal()) {
        const QByteArray line = QJsonDocument(entry).toJson();
        EXPECT_FALSE(line.contains("T-7f3e9a") || line.contains("secret-key"));
    }
}
