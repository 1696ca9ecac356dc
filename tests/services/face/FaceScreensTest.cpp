// The face screens on a fake camera and the simulated kit: prompts, results, time-outs, and
// how a run ends.

#include "FaceFixtures.h"
#include "base/Notifications.h"
#include "screens/FaceSigninViewController.h"
#include "screens/LivingConfigViewController.h"
#include "services/face/LivingConfigModel.h"
#include "services/face/NetAccessModel.h"
#include "ui/Hud.h"
#include "ui/face/DetectionViewController.h"
#include "ui/face/FaceStatus.h"
#include "ui/face/ImageUtils.h"
#include "ui/face/LivenessViewController.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace face_testing;
using testing_support::HttpRequest;
using testing_support::waitUntil;

namespace {

class FaceScreens : public testing::Test {
protected:
    FaceApp app;

    void SetUp() override { app.showWindow(); }

    template <typename T>
    T* open(T* screen, bool inStack = false) {
        if (inStack) {
            auto* stack = new ui::NavigationStack;
            stack->setRoot(screen);
            app.root->present(stack, true);
        } else {
            app.root->present(screen, true);
        }
        EXPECT_TRUE(waitUntil([&] { return screen->isAppeared(); }));
        return screen;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            app.camera.deliver(testFrame());
            QCoreApplication::processEvents();
        }
    }
    bool closed() const { return !app.root->presentedScreen(); }
    QList<QJsonObject> alerts() const { return app.journalCalls("alert"); }
};

} // namespace

TEST(FaceGeometry, CoverWindowOnAClassicPhone) {
    const QRectF R = ImageUtils::convertRectFrom(QRectF(125, 334, 500, 500), QSizeF(750, 1334),
                                                 QRectF(0, 0, 375, 667));
    EXPECT_EQ(R, QRectF(62.5, 167, 250, 250));
    // A wider screen crops the cover's top and bottom.
    EXPECT_EQ(ImageUtils::convertPointFrom({0, 0}, {750, 1334}, {750, 1000}), QPointF(0, -167));
}

TEST(FaceStatusTables, DetectionAndLivenessReadCodesDifferently) {
    EXPECT_EQ(detectionStep(0).outcome, FaceStep::Outcome::Success);
    EXPECT_EQ(detectionStep(28).outcome, FaceStep::Outcome::Timeout);
    EXPECT_EQ(detectionStep(1).prompt, "建议略微抬头");
    EXPECT_EQ(detectionStep(1).style, 1);
    EXPECT_EQ(detectionStep(12).style, 2);
    // 20: a failure during detection, with the tick left as it is; 7 only resets the circle.
    EXPECT_EQ(detectionStep(20).prompt, "验证失败");
    EXPECT_FALSE(detectionStep(20).tick);
    EXPECT_FALSE(detectionStep(7).prompt);
    EXPECT_EQ(detectionStep(7).circle, false);
    EXPECT_EQ(detectionStep(29).circle, true);

    EXPECT_EQ(livenessStep(20).prompt, "眨眨眼");
    EXPECT_EQ(livenessStep(20).circle, true);
    EXPECT_EQ(livenessStep(27).tick, true);
    EXPECT_EQ(livenessStep(30).prompt, "验证失败");
    EXPECT_EQ(livenessStep(36).outcome, FaceStep::Outcome::Timeout);
    EXPECT_EQ(livenessStep(28).outcome, FaceStep::Outcome::Prompt);
    EXPECT_FALSE(livenessStep(40).prompt);
}

// Statuses 1, 12, 0: the pose prompt, the occlusion prompt, then success: tick, flash, close,
// and the result once, a second later; frames after that are ignored.
TEST_F(FaceScreens, DetectionPromptsThenHandsOverTheFaceOnce) {
    app.script({1, 12, 0, 0}, {});
    int results = 0;
    QStringList best;
    auto* screen = new DetectionViewController;
    screen->setCompletion([&](const platform::FaceImages& images, const QImage& frame) {
        ++results;
        best = images.bestImages;
        EXPECT_FALSE(frame.isNull());
    });
    open(screen);
    QPointer<DetectionViewController> alive(screen);
    EXPECT_EQ(app.screen.light, 1.0);
    EXPECT_EQ(screen->remindDetailLabel()->text(), "建议略微抬头"); // before any status
    EXPECT_EQ(screen->circleRect(), QRectF(62.5, 167, 250, 250));
    EXPECT_EQ(screen->previewRect(), QRectF(31.25, 75.75, 312.5, 312.5));
    EXPECT_EQ(screen->detectRect(), QRectF(37.5, 66.7, 300, 533.6));

    frames(1);
    ASSERT_TRUE(waitUntil([&] { return screen->remindView()->isVisible(); }));
    EXPECT_FALSE(screen->remindLabel()->isVisible());
    EXPECT_GE(screen->displayImageView()->imagesShown(), 1);

    frames(1);
    ASSERT_TRUE(waitUntil([&] { return screen->remindLabel()->text() == "脸部有遮挡"; }));
    EXPECT_EQ(screen->remindDetailLabel()->text(), "鼻子有遮挡");
    EXPECT_FALSE(screen->remindView()->isVisible());

    frames(2);
    ASSERT_TRUE(waitUntil([&] { return screen->successImage()->isVisible(); }));
    EXPECT_EQ(screen->remindLabel()->text(), "非常好");
    EXPECT_TRUE(screen->circleView()->conditionStatusFit());
    EXPECT_FALSE(app.camera.running);

    ASSERT_TRUE(waitUntil([&] { return results == 1 && !alive; }, 5000));
    EXPECT_EQ(best.size(), 1);
    frames(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(results, 1);
    EXPECT_EQ(app.screen.light, 0.4);

    const auto analysed = app.journalCalls("faceKit.analyse");
    ASSERT_FALSE(analysed.isEmpty());
    EXPECT_EQ(analysed.first().value("previewRect").toArray(),
              QJsonArray({31.25, 75.75, 312.5, 312.5}));
    const auto settings = app.journalCalls("faceKit.settings");
    ASSERT_FALSE(settings.isEmpty());
    EXPECT_EQ(settings.first().value("conditionTimeout").toDouble(), 10.0);
    EXPECT_EQ(settings.first().value("minFaceSize").toInt(), 200);
}

// The time-out ends the run: one alert over the page, no result, later statuses ignored.
TEST_F(FaceScreens, DetectionTimeOutAlertsOnceAndNeverCompletes) {
    app.script({28, 28, 0}, {});
    int results = 0;
    auto* screen = new DetectionViewController;
    screen->setCompletion([&](auto&&...) { ++results; });
    open(screen);
    frames(3);
    ASSERT_TRUE(waitUntil([&] { return closed() && !alerts().isEmpty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts().first().value("title").toString(), "remind");
    EXPECT_EQ(alerts().first().value("message").toString(), "超时");
    EXPECT_EQ(results, 0);
}

// Without a script the kit never passes: it waits out its condition time-out.
TEST_F(FaceScreens, UnscriptedKitTimesOut) {
    auto* screen = new LivenessViewController;
    QStringList answers;
    screen->setMysecondblock(
        [&](const QString& code, const QString& text) { answers << code + "," + text; });
    screen->livenesswithList({}, false, 0);
    open(screen, true);
    platform::FaceSettings quick = app.kit->settings();
    quick.conditionTimeout = 0.2;
    app.kit->setSettings(quick);
    ASSERT_TRUE(waitUntil([&] {
        frames(1);
        return !answers.isEmpty();
    }));
    EXPECT_EQ(answers, QStringList{"-1,检测超时"});
    const auto actions = app.journalCalls("faceKit.actions");
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_EQ(actions.first().value("actions").toArray(), QJsonArray());
    EXPECT_FALSE(actions.first().value("inOrder").toBool());
    EXPECT_EQ(actions.first().value("count").toInt(), 0);
}

TEST_F(FaceScreens, LivenessPassesOnceAndTimesOutOnce) {
    app.script({}, {20, 27, 0, 0});
    QStringList answers;
    int results = 0;
    auto* screen = new LivenessViewController;
    screen->setMysecondblock(
        [&](const QString& code, const QString& text) { answers << code + "," + text; });
    screen->setCompletion([&](auto&&...) { ++results; });
    screen->livenesswithList({0}, true, 1);
    open(screen, true);
    frames(1);
    ASSERT_TRUE(waitUntil([&] { return screen->remindLabel()->text() == "眨眨眼"; }));
    EXPECT_TRUE(screen->circleView()->conditionStatusFit());
    frames(3);
    ASSERT_TRUE(waitUntil([&] { return closed() && !answers.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, QStringList{"0,检测成功"});
    EXPECT_EQ(results, 1);

    app.script({}, {36, 36, 36});
    answers.clear();
    auto* second = new LivenessViewController;
    second->setMysecondblock(
        [&](const QString& code, const QString& text) { answers << code + "," + text; });
    open(second, true);
    frames(3);
    ASSERT_TRUE(waitUntil([&] { return closed() && !answers.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, QStringList{"-1,检测超时"});
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(FaceScreens, RefusedCameraClosesTheScreenThenSaysSo) {
    app.camera.authorization = platform::CameraAuthorization::Denied;
    app.root->present(new DetectionViewController, true);
    ASSERT_TRUE(waitUntil([&] { return closed() && !alerts().isEmpty(); }));
    EXPECT_EQ(alerts().first().value("message").toString(), "相机权限受限,请在设置中启用");
    EXPECT_EQ(alerts().first().value("buttons").toArray(), QJsonArray({"知道啦"}));
    EXPECT_TRUE(waitUntil([&] { return app.screen.light == 0.4; }));
}

// A screen covered and uncovered takes frames again; one back from the background too.
TEST_F(FaceScreens, ReappearingScreenGetsFramesAgain) {
    auto* screen = open(new DetectionViewController);
    auto* cover = new ui::Screen;
    screen->present(cover, false);
    ASSERT_TRUE(waitUntil([&] { return !screen->isAppeared(); }));
    EXPECT_FALSE(app.camera.running);
    cover->dismiss(false);
    ASSERT_TRUE(waitUntil([&] { return screen->isAppeared(); }));
    const int before = screen->displayImageView()->imagesShown();
    frames(1);
    ASSERT_TRUE(waitUntil([&] { return screen->displayImageView()->imagesShown() > before; }));

    Q_EMIT NotificationCenter::instance().applicationWillResignActive();
    frames(1);
    QCoreApplication::processEvents();
    const int inactive = screen->displayImageView()->imagesShown();
    Q_EMIT NotificationCenter::instance().applicationDidBecomeActive();
    frames(1);
    EXPECT_TRUE(waitUntil([&] { return screen->displayImageView()->imagesShown() > inactive; }));
}

// Sign-in: a match at exactly 80 shows why and searches again two seconds later; 80.5 signs in.
TEST_F(FaceScreens, SigninRetriesBelowTheBarAndSignsInAboveIt) {
    NetAccessModel::sharedInstance().resetForTesting();
    app.script({0, 0, 0, 0, 0, 0, 0, 0}, {}, 58);
    QList<double> scores = {80, 80.5};
    app.cloud.route("/rest/2.0/face/v3/search", [&](const HttpRequest&) {
        return jsonReply(matchReply(scores.isEmpty() ? 0 : scores.takeFirst()));
    });
    QStringList codes;
    QVariantMap info;
    auto* screen = new FaceSigninViewController;
    screen->setSigninCompletion([&](const QVariantMap& given, const QString& code) {
        codes << code;
        info = given;
    });
    open(screen);
    frames(1);
    ASSERT_TRUE(waitUntil([&] { return ui::Hud::shown(screen) != nullptr; }));
    // While the search runs, frames are not analysed: one request only.
    frames(2);
    EXPECT_EQ(app.cloud.requestCount("/rest/2.0/face/v3/search"), 1);
    const QJsonObject body = QJsonDocument::fromJson(app.cloud.requests().last().body).object();
    const QImage sent =
        QImage::fromData(QByteArray::fromBase64(body.value("image").toString().toLatin1()), "JPEG");
    EXPECT_EQ(sent.size(), QSize(200, 200));

    ASSERT_TRUE(waitUntil([&] {
        frames(1);
        return app.cloud.requestCount("/rest/2.0/face/v3/search") == 2;
    }));
    ASSERT_TRUE(waitUntil([&] { return !codes.isEmpty() && closed(); }, 5000));
    EXPECT_EQ(codes, QStringList{"Login2Success"});
    EXPECT_EQ(info.value("tip").toString(), "识别成功");
    EXPECT_EQ(info.value("name").toString(), "alice\n\n相似度分值:80.50");
    const auto settings = app.journalCalls("faceKit.settings");
    EXPECT_EQ(settings.last().value("conditionTimeout").toDouble(), 1000.0);
}

TEST(FaceSignin, RepliesGiveTheseTexts) {
    using V = FaceSigninViewController;
    const auto body = [](const QJsonObject& o) { return QJsonDocument(o).toJson(); };
    EXPECT_EQ(V::judge(std::nullopt, body(matchReply(80))).text, "识别失败，请重试(80.0)");
    EXPECT_TRUE(V::judge(std::nullopt, body(matchReply(80.5))).signIn);
    EXPECT_FALSE(V::judge(std::nullopt, body(matchReply(80.5))).text);
    EXPECT_EQ(V::judge(NetError{}, body(matchReply(99))).text, "网络请求错误");
    EXPECT_EQ(V::judge(std::nullopt, R"({"error_code":18,"error_msg":"qps"})").text, "qps");
    EXPECT_EQ(V::judge(std::nullopt, R"({"error_code":0})").text, "网络请求错误");
    EXPECT_EQ(V::judge(std::nullopt, "not json").text, "网络请求错误");
}

TEST(FaceSignin, FiftySevenLandmarksSendTheKitsPicture) {
    platform::FaceImages images;
    images.bestImages = {"best"};
    for (int i = 0; i < 57; ++i)
        images.landmarks.append(QPointF(10, 300));
    EXPECT_EQ(FaceSigninViewController::searchPicture(images, testFrame()), "best");
    images.landmarks.append(QPointF(10, 300));
    const QImage cut = QImage::fromData(QByteArray::fromBase64(
        FaceSigninViewController::searchPicture(images, testFrame()).toLatin1()));
    EXPECT_EQ(cut.size(), QSize(200, 200));
}

TEST_F(FaceScreens, ConfigurationStartsEmptyAndClampsTheCount) {
    LivingConfigModel& config = LivingConfigModel::sharedInstance();
    config.liveActionArray = {4};
    config.numOfLiveness = 2;
    auto* screen = open(new LivingConfigViewController);
    EXPECT_TRUE(config.liveActionArray.isEmpty());
    EXPECT_EQ(config.numOfLiveness, 0);

    screen->actionButton(0)->click();
    screen->actionButton(3)->click();
    screen->actionButton(0)->click();
    EXPECT_EQ(config.liveActionArray, QList<int>({3}));
    screen->orderButton()->click();
    EXPECT_TRUE(config.isByOrder);

    screen->numTextField()->setText("9");
    screen->textFieldDidEndEditing();
    EXPECT_EQ(screen->numTextField()->text(), "3");
    EXPECT_EQ(config.numOfLiveness, 3);
    screen->numTextField()->clear();
    screen->textFieldDidEndEditing();
    EXPECT_EQ(config.numOfLiveness, 3);
}
