// The launch screen in a window of this process, under a mouse acting as a finger: a tap on the
// advertisement opens its landing page over the main page, and the guide pages let the user in
// as the settings say.

#include "base/UserDefaults.h"
#include "screens/QRCodeResultController.h"
#include "screens/ScreenFixtures.h"
#include "screens/ViewController.h"
#include "shell/RootNavigationContoller.h"
#include "shell/launch/IntroductionView.h"
#include "shell/launch/LaunchLayers.h"
#include "shell/launch/LaunchScreen.h"
#include "shell/launch/SplashAdvertisement.h"
#include "support/FakeDevice.h"
#include "support/LoopbackServer.h"
#include "support/Wait.h"
#include "ui/PhoneWindow.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QTest>

using namespace screens_testing;
using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

QString key(const char* name) {
    return QString::fromUtf8(name);
}

QByteArray png(const QColor& colour) {
    QImage image(QSize(75, 133), QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The main page on fake web views under the root controller, in a 375 × 667 window; the launch
// screen starts when the root's view loads.
class LaunchInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        device.screen.size = QSize(375, 667);
        device.screen.mode = QSize(750, 1334);
    }
    void TearDown() override { window.reset(); }

    void start(QVariantMap settings) {
        // The fake pages never report progress: nobody waits for them.
        settings.insert(key("HiddeLunchImgProsess"), key("0"));
        settings.insert(key("isRemoveLaunchImg"), key("1"));
        settings.insert(key("startPageTime"), key("3"));
        settings.insert(key("splashWaitTime"), key("1"));
        settings.insert(key("jumpCanRedeploy"), key("跳过"));
        app.writeFile(key("MyNewlauchImg.png"), png(QColor(20, 60, 200)));
        app.setSettings(settings);
        UserDefaults::standard().setObject(key("firstOpen"), key("0"));
        window = std::make_unique<ui::PhoneWindow>();
        root = new RootNavigationContoller();
        main = new ViewController();
        main->setBeginUrl(server.url().toString());
        root->setRoot(main);
        window->setRootScreen(root);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(waitUntil([this] { return root->launchScreen() != nullptr; }));
    }

    launch::LaunchScreen* screen() const { return root->launchScreen(); }
    bool launchScreenGone() const { return !screen() || screen()->isHidden(); }

    void click(QPoint at) { QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at); }
    // One finger from (200, 300) by `dx` points, in steps of about ten.
    void drag(int dx) {
        QWindow* handle = window->windowHandle();
        const QPoint from(200, 300);
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        const int steps = std::max(1, std::abs(dx) / 10);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(handle, from + QPoint(dx * i / steps, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(dx, 0));
    }

    FakeDevice device;
    FakeEngine engine;
    TempApp app;
    testing_support::LoopbackServer server;
    std::unique_ptr<ui::PhoneWindow> window;
    RootNavigationContoller* root = nullptr;
    ViewController* main = nullptr;
};

class AdvertisementTapTest : public LaunchInputTest {
protected:
    // The feed of this launch describes the same advertisement as the one cached before.
    void startWith(const QVariantMap& cached) {
        const QVariantMap datas = cached;
        server.route("/feed", [datas](const HttpRequest&) {
            HttpResponse reply;
            reply.contentType = "application/json";
            reply.body = QJsonDocument::fromVariant(
                             QVariantMap{{key("code"), key("200")}, {key("datas"), datas}})
                             .toJson();
            return reply;
        });
        UserDefaults::standard().setObject(key("advdata"), cached);
        start({{key("is_adve"), key("1")},
               {key("api_adve"), server.url(QStringLiteral("/feed")).toString()}});
    }

    // The secondary page pushed over the main page, when one is.
    QRCodeResultController* landing() const {
        return qobject_cast<QRCodeResultController*>(root->top());
    }
};

} // namespace

TEST_F(AdvertisementTapTest, ATapOnThePictureOpensItsLandingPageAndEndsTheLaunchScreen) {
    const QString picture = server.url(QStringLiteral("/ad.png")).toString();
    const QString landingUrl = server.url(QStringLiteral("/landing?from=ad")).toString();
    QDir().mkpath(QFileInfo(launch::SplashAdvertisement::pictureFile()).absolutePath());
    QFile file(launch::SplashAdvertisement::pictureFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png(QColor(230, 30, 30)));
    file.close();
    UserDefaults::standard().setObject(key("localImgStr"), picture);
    startWith({{key("ad_type"), key("1")},
               {key("is_video"), false},
               {key("ad_pic"), picture},
               {key("ad_url"), landingUrl},
               {key("ad_delay_time"), key("8000")}});
    ASSERT_TRUE(waitUntil([this] {
        return screen()->sequence().advertisementOnScreen() == launch::Advertisement::Picture;
    }));

    // The skip button's corner is not the picture's.
    click(QPoint(187, 400));
    ASSERT_TRUE(waitUntil([this] { return landing() != nullptr; }));
    ASSERT_TRUE(waitUntil([this] { return landing()->isViewLoaded() && !root->isMoving(); }));
    ASSERT_FALSE(engine.views.isEmpty());
    EXPECT_EQ(engine.views.last()->loads.value(0).toString(), landingUrl);
    // The countdown ends with the tap, and the launch screen goes within the fallback wait.
    EXPECT_FALSE(screen()->sequence().countdownRunning());
    EXPECT_TRUE(waitUntil([this] { return launchScreenGone(); }, 5000));
    EXPECT_EQ(root->top(), landing());
}

TEST_F(AdvertisementTapTest, ATapOnTheVideoOpensItsLandingPageAndOneWithoutAnAddressDoesNothing) {
    struct Case {
        const char* name;
        QString landing;
    };
    const QString video = server.url(QStringLiteral("/ad.mp4")).toString();
    for (const Case& c :
         {Case{"with a landing address", server.url(QStringLiteral("/landing")).toString()},
          Case{"without", QString()}}) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(QFileInfo(launch::SplashAdvertisement::videoFile()).absolutePath());
        QFile::remove(launch::SplashAdvertisement::videoFile());
        ASSERT_TRUE(QFile::copy(QStringLiteral(APPSHELL_SOURCE_DIR "/tests/shell/data/loop.mp4"),
                                launch::SplashAdvertisement::videoFile()));
        UserDefaults::standard().setObject(key("videoADVUrl"), video);
        UserDefaults::standard().setObject(key("AdvVideoDownloadFinish"), true);
        startWith({{key("ad_type"), key("1")},
                   {key("is_video"), true},
                   {key("ad_pic"), video},
                   {key("ad_url"), c.landing},
                   {key("ad_delay_time"), key("8000")}});
        launch::VideoLayer* layer = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                layer = screen()->findChild<launch::VideoLayer*>();
                return layer && layer->isVisible() && layer->framesShown() > 0;
            },
            15000));

        click(QPoint(187, 400));
        if (c.landing.isEmpty()) {
            QCoreApplication::processEvents();
            EXPECT_EQ(root->top(), main);
            EXPECT_TRUE(layer->isVisible());
            EXPECT_EQ(screen()->sequence().advertisementOnScreen(), launch::Advertisement::Video);
        } else {
            ASSERT_TRUE(waitUntil([this] { return landing() != nullptr; }));
            ASSERT_TRUE(waitUntil([this] { return landing()->isViewLoaded(); }));
            EXPECT_EQ(engine.views.last()->loads.value(0).toString(), c.landing);
            // The video goes at once; its countdown still runs to its end.
            EXPECT_EQ(screen()->sequence().advertisementOnScreen(), launch::Advertisement::None);
            EXPECT_GT(screen()->sequence().count(), 0);
            EXPECT_TRUE(waitUntil([this] { return launchScreenGone(); }, 20000));
        }
        window.reset();
    }
}

namespace {

class GuideInputTest : public LaunchInputTest {
protected:
    void startGuide(const QString& enterType) {
        const QStringList names{key("g1.png"), key("g2.png"), key("g3.png")};
        app.writeFile(names[0], png(QColor(250, 120, 0)));
        app.writeFile(names[1], png(QColor(0, 160, 80)));
        app.writeFile(names[2], png(QColor(120, 0, 200)));
        start({{key("is_guid_images"), key("1")},
               {key("Guide_images"), names},
               {key("enterType"), enterType}});
        guide = screen()->findChild<IntroductionView*>();
        ASSERT_TRUE(guide);
        ASSERT_TRUE(screen()->showIntroductionView());
    }
    void toPage(int page) {
        drag(-300);
        ASSERT_TRUE(waitUntil([&] { return guide->contentOffset() == 375.0 * page; }));
    }
    // Taps reach the enter button only once it has faded in on the last page.
    void toLastPage() {
        toPage(1);
        toPage(2);
        ASSERT_TRUE(waitUntil([&] { return guide->buttonAlpha() == 1; }));
    }
    // Entering fades the pages out over a second, then the launch screen has gone.
    void expectFadeAndGone() {
        QElapsedTimer fading;
        fading.start();
        ASSERT_TRUE(waitUntil([&] { return guide.isNull(); }, 10000));
        EXPECT_GE(fading.elapsed(), 900);
        EXPECT_TRUE(waitUntil([this] { return launchScreenGone(); }));
        // Nothing of it is left over the page to catch the finger.
        ASSERT_FALSE(engine.views.isEmpty());
        PageWidget* page = engine.views.first()->page();
        const int before = page->presses;
        click(QPoint(180, 300));
        EXPECT_EQ(page->presses, before + 1);
    }

    QPointer<IntroductionView> guide;
};

} // namespace

TEST_F(GuideInputTest, TapsEnterOnlyOnTheLastOfThreePages) {
    startGuide(QString());
    EXPECT_FALSE(screen()->sequence().hasLaunchImage());
    click(QPoint(180, 300));
    toPage(1);
    click(QPoint(180, 300));
    EXPECT_FALSE(guide->isEntering());
    // On the last page the button takes taps while it is still fading in; the bottom 30
    // points are the page dots' place, not the button's.
    toPage(2);
    click(QPoint(180, 650));
    EXPECT_FALSE(guide->isEntering());
    click(QPoint(180, 300));
    EXPECT_TRUE(guide->isEntering());
    expectFadeAndGone();
}

TEST_F(GuideInputTest, WithEnterTypeTwoOnlyADragOfMoreThanThirtyPointsPastTheEndEnters) {
    startGuide(key("2"));
    toLastPage();
    click(QPoint(180, 300));
    EXPECT_FALSE(guide->isEntering());
    drag(-30);
    EXPECT_FALSE(guide->isEntering());
    ASSERT_TRUE(waitUntil([&] { return guide->contentOffset() == 750; }));
    drag(-32);
    EXPECT_TRUE(guide->isEntering());
    expectFadeAndGone();
}
