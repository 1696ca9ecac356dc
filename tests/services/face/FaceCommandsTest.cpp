// The face commands from the page's message to its answer: the real screens, the simulated
// kit and a loopback face cloud.

#include "FaceFixtures.h"
#include "services/face/LivingConfigModel.h"
#include "services/face/NetAccessModel.h"
#include "ui/face/DetectionViewController.h"
#include "ui/face/LivenessViewController.h"
#include "web/bridge/ScriptText.h"
#include "web/commands/CommandDispatcher.h"
#include "web/commands/CommandFixtures.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace face_testing;
using commands_testing::FakeHost;
using commands_testing::pageMessage;
using testing_support::HttpRequest;
using testing_support::waitUntil;

namespace {

class FaceCommands : public testing::Test {
protected:
    FaceApp app;
    FakeHost host;

    void SetUp() override {
        app.showWindow();
        NetAccessModel::sharedInstance().resetForTesting();
        LivingConfigModel::sharedInstance().resetState();
        app.cloud.route("/rest/2.0/face/v3/faceset/user/add", [](const HttpRequest&) {
            return jsonReply({{"error_code", 0}, {"error_msg", "SUCCESS"}});
        });
    }
    void send(const QString& name, QVariantMap keys = {}) {
        commands::dispatch(host, QStringLiteral("local_tarvix_obj"),
                           pageMessage(name, std::move(keys)));
    }
    bool answered(const QString& text) const {
        const QString call = QStringLiteral("cb(") + script_text::jsStringLiteral(text);
        for (const QString& script : host.view->scripts) {
            if (script.contains(call)) return true;
        }
        return false;
    }
    int answers() const { return host.view->scripts.filter(QStringLiteral("cb(")).size(); }
    /// Opens the face screen the command presented and shows it frames until it closes.
    void captureFace() {
        ASSERT_TRUE(waitUntil([&] {
            auto* screen = app.presented<ui::Screen>();
            return screen && screen->isAppeared();
        }));
        ASSERT_TRUE(waitUntil([&] {
            app.camera.deliver(testFrame());
            return !app.root->presentedScreen();
        }));
    }
    QStringList caches() const {
        return QDir(app.dataDir() + "/Library/Caches").entryList(QDir::Files | QDir::Hidden);
    }
};

} // namespace

TEST_F(FaceCommands, RegisterAnswersAndKeepsThePictureUnderTheAccount) {
    app.script({1, 0}, {});
    send("FaceRegister", {{"account", "al ice"}});
    captureFace();
    ASSERT_TRUE(waitUntil([&] { return answered("0,注册完毕!"); }, 10000));
    const QJsonObject body = QJsonDocument::fromJson(app.cloud.requests().last().body).object();
    EXPECT_EQ(body.value("user_id").toString(), "6384e2b2184bcbf58eccf10ca7a6563c");
    EXPECT_TRUE(waitUntil([&] { return caches().contains("alice"); }));

    // A name that looks like a path is still one file directly in the caches folder.
    app.script({0}, {});
    send("FaceRegister", {{"account", "../x"}});
    captureFace();
    ASSERT_TRUE(waitUntil([&] { return answers() == 2; }, 10000));
    EXPECT_TRUE(waitUntil([&] { return caches().size() == 2; }));
    EXPECT_TRUE(caches().contains("..%2Fx"));
    EXPECT_FALSE(QFile::exists(app.dataDir() + "/Library/x"));
}

TEST_F(FaceCommands, RefusedRegistrationKeepsNoPicture) {
    app.cloud.route("/rest/2.0/face/v3/faceset/user/add", [](const HttpRequest&) {
        return jsonReply({{"error_code", 223105}, {"error_msg", "face is already exist"}});
    });
    app.script({0}, {});
    send("FaceRegister", {{"account", "alice"}});
    captureFace();
    ASSERT_TRUE(waitUntil([&] { return answered("223105,face is already exist"); }, 10000));
    EXPECT_TRUE(caches().isEmpty());
}

TEST_F(FaceCommands, BlankAccountOpensNothingAndSwitchOffAlerts) {
    send("FaceRegister", {{"account", "   "}});
    send("FaceAccountVerify", {});
    QCoreApplication::processEvents();
    EXPECT_EQ(app.root->presentedScreen(), nullptr);
    EXPECT_EQ(app.cloud.requests().size(), 0);

    app.writeSettings({});
    send("FaceDetectLogin", {});
    QCoreApplication::processEvents();
    EXPECT_EQ(app.root->presentedScreen(), nullptr);
    const auto alerts = app.journalCalls("alert");
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().value("message").toString(), "没有开启人脸识别功能");
}

// Sign-in at the bar is refused, above it goes through; finding nobody stays silent.
TEST_F(FaceCommands, DetectLoginAnswersOnlyAStrongMatch) {
    QList<QJsonObject> replies = {matchReply(80), matchReply(80.5)};
    app.cloud.route("/rest/2.0/face/v3/search",
                    [&](const HttpRequest&) { return jsonReply(replies.takeFirst()); });
    for (int run = 0; run < 2; ++run) {
        app.script({0}, {});
        send("FaceDetectLogin", {});
        captureFace();
        ASSERT_TRUE(waitUntil([&] { return answers() == run + 1; }, 10000));
    }
    EXPECT_TRUE(answered("-1,识别失败，请重试(80.0)"));
    EXPECT_TRUE(answered("0,SUCCESS"));
}

TEST_F(FaceCommands, LivenessAnswersTheTimeOut) {
    app.script({}, {21, 36});
    send("FaceLiveness", {});
    ASSERT_TRUE(waitUntil([&] {
        auto* screen = app.presented<LivenessViewController>();
        return screen && screen->isAppeared();
    }));
    ASSERT_TRUE(waitUntil([&] {
        app.camera.deliver(testFrame());
        return answers() > 0;
    }));
    EXPECT_TRUE(answered("-1,检测超时"));
    EXPECT_TRUE(waitUntil([&] { return !app.root->presentedScreen(); }));
}
