// Photos and videos that pages open, with the real engine on the phone window: a tap on a
// marked image, the "OpenImages" and "playVideo" commands.

#include "ContainerFixture.h"
#include "EngineFixture.h"
#include "base/Journal.h"
#include "base/Plist.h"
#include "base/Settings.h"
#include "services/media/PlayerVC.h"
#include "services/media/QevPhotoBrowser.h"
#include "support/FakeDevice.h"
#include "support/TestBundle.h"
#include "support/TouchScreen.h"
#include "ui/Alerts.h"
#include "ui/PhoneWindow.h"
#include "ui/Screen.h"
#include "ui/StatusBar.h"
#include "web/ChromeFlags.h"
#include "web/PWKWebView.h"
#include "web/WebWindowStack.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPointingDevice>
#include <QTest>

using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::LoopbackServer;
using testing_support::waitUntil;

namespace {

using Host = engine_test::ContainerHost;
using Flags = engine_test::ContainerFlags;

QByteArray png(QColor colour) {
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Three marked images with a marked DIV between the first two, and a plain image.
const QByteArray kGallery = R"(<html><head><title>gallery</title>
<style>img, div { display: block; width: 120px; height: 80px; margin: 8px; }</style></head><body>
<img id="one" class="zvtImgClick" src="/one.png">
<div id="box" class="zvtImgClick">box</div>
<img id="two" class="zvtImgClick" src="/two.png">
<img id="plain" src="/one.png">
<img id="three" class="zvtImgClick" src="/three.png">
</body></html>)";

class PhotoPagesTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

    void start(const QVariantMap& settings) {
        device.screen.size = {375, 667};
        device.screen.mode = {750, 1334};
        ASSERT_TRUE(Folders::setCurrent(data.path()));
        ASSERT_TRUE(testing_support::installBundle(bundle.path(), settings));
        journal::open(data.filePath(QStringLiteral("journal.jsonl")));
        ChromeFlags::setCurrent(&flags);
        engine = std::make_unique<webengine::Engine>(&reachability);
        PWKWebView::setEngine(engine.get());
        window = std::make_unique<ui::PhoneWindow>();
        root = new ui::Screen();
        window->setRootScreen(root);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        container = new PWKWebView(root);
        container->setGeometry(0, 0, 375, 667);
        container->setDelegate(&host);
        container->myWebView();
        container->show();
        server.route("/gallery", [](const HttpRequest&) {
            HttpResponse r;
            r.body = kGallery;
            return r;
        });
        for (auto [path, colour] :
             {std::pair{"/one.png", Qt::red}, std::pair{"/two.png", Qt::green},
              std::pair{"/three.png", Qt::blue}})
            server.route(path, [colour = colour](const HttpRequest&) {
                HttpResponse r;
                r.contentType = "image/png";
                r.body = png(colour);
                return r;
            });
    }
    void TearDown() override {
        window.reset();
        PWKWebView::setEngine(nullptr);
        engine.reset();
        ChromeFlags::setCurrent(nullptr);
        GetPlist::resetForTesting();
    }

    platform::WebView* top() { return container->windowStack().top(); }
    QVariant evaluate(const QString& script) { return engine_test::evaluate(top(), script); }
    // Loaded, its images decoded, and a few frames drawn so that the engine takes input.
    bool ready() {
        return waitUntil(
                   [&] {
                       return !top()->isLoading() &&
                              evaluate(QStringLiteral("document.images.length == 4 && "
                                                      "Array.from(document.images).every("
                                                      "i => i.complete && i.naturalWidth > 0)"))
                                  .toBool();
                   },
                   20000) &&
               frames();
    }
    bool frames() {
        top()->runJavaScript(QStringLiteral(
            "window.framesDrawn = 0; (function count() { if (++window.framesDrawn < 4) "
            "requestAnimationFrame(count); })();"));
        return waitUntil(
            [&] { return evaluate(QStringLiteral("window.framesDrawn")).toInt() >= 4; });
    }
    QPoint centreOf(const char* id) {
        const QVariantMap box =
            evaluate(QStringLiteral("(() => { const r = document.getElementById('%1')"
                                    ".getBoundingClientRect(); return {x: r.x + r.width / 2, "
                                    "y: r.y + r.height / 2}; })()")
                         .arg(QLatin1String(id)))
                .toMap();
        return top()->widget()->mapTo(window.get(),
                                      QPoint(box.value("x").toInt(), box.value("y").toInt()));
    }
    void tap(QPoint at) {
        QWindow* handle = window->windowHandle();
        QTest::touchEvent(handle, touch).press(0, at, handle);
        QTest::touchEvent(handle, touch).release(0, at, handle);
    }
    QevPhotoPageController* shownPages() {
        return qobject_cast<QevPhotoPageController*>(window->visibleScreen());
    }

    FakeDevice device;
    QTemporaryDir data, bundle;
    engine_test::FakeReachability reachability;
    std::unique_ptr<webengine::Engine> engine;
    std::unique_ptr<ui::PhoneWindow> window;
    ui::Screen* root = nullptr;
    PWKWebView* container = nullptr;
    LoopbackServer server;
    Host host;
    Flags flags;
    testing_support::TouchScreen touch;
};

} // namespace

TEST_F(PhotoPagesTest, TappingAMarkedImageOpensTheBrowserAtItInAStackedWindowToo) {
    start({});
    top()->load(server.url(QStringLiteral("/gallery")));
    ASSERT_TRUE(ready());
    // The DIV of the class gets no number; the plain image opens nothing.
    tap(centreOf("plain"));
    tap(centreOf("two"));
    ASSERT_TRUE(waitUntil([&] { return shownPages() != nullptr; }, 15000));
    QevPhotoPageController* pages = shownPages();
    EXPECT_EQ(pages->pageText(), QStringLiteral("2/3"));
    QPointer<QevPhotoView> photo = pages->currentPhotoView();
    ASSERT_TRUE(waitUntil([&] { return photo && photo->hasImage(); }));
    EXPECT_EQ(photo->photo()->url(), server.url(QStringLiteral("/two.png")));
    EXPECT_TRUE(window->statusBar()->isBarHidden());
    pages->hidden();
    ASSERT_TRUE(waitUntil([&] { return window->visibleScreen() == root; }));

    container->openNewWindowWithUrl(server.url(QStringLiteral("/gallery")).toString());
    ASSERT_TRUE(waitUntil([&] { return container->windowStack().topTag() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !container->windowStack().isSliding(); }));
    ASSERT_TRUE(ready());
    tap(centreOf("three"));
    ASSERT_TRUE(waitUntil([&] { return shownPages() != nullptr; }, 15000));
    EXPECT_EQ(shownPages()->pageText(), QStringLiteral("3/3"));
}

TEST_F(PhotoPagesTest, OpenImagesShowsThePagesWithTheirTitles) {
    start({});
    top()->load(server.url(QStringLiteral("/gallery")));
    ASSERT_TRUE(ready());
    // An empty list opens nothing.
    evaluate(QStringLiteral("ZVTJSBridge({methodName: 'OpenImages', imgs: [], title: ['x']})"));
    evaluate(
        QStringLiteral(
            "ZVTJSBridge({methodName: 'OpenImages', imgs: ['/one.png', '%1', '%2'], title: ['A', "
            "'B'], orientation: '0'})")
            .arg(server.url(QStringLiteral("/two.png")).toString(),
                 server.url(QStringLiteral("/three.png")).toString()));
    ASSERT_TRUE(waitUntil([&] { return shownPages() != nullptr; }, 15000));
    QevPhotoPageController* pages = shownPages();
    EXPECT_EQ(pages->pageText(), QStringLiteral("1/3"));
    EXPECT_EQ(pages->titleText(), QStringLiteral("A"));
    EXPECT_EQ(pages->findChild<QLabel*>(QStringLiteral("imgTitleLabel"))->textFormat(),
              Qt::PlainText);
    // A relative address is no web address of the page's: the first page stays empty.
    QevPhotoView* first = pages->currentPhotoView();
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(first->hasImage());
}

TEST_F(PhotoPagesTest, PlayVideoOnCellularOpensTheLandscapePlayerAndAsks) {
    device.reachability.current = platform::NetworkStatus::ViaWWAN;
    start({{QStringLiteral("interceptVideo"), QStringLiteral("1")}});
    top()->load(server.url(QStringLiteral("/gallery")));
    ASSERT_TRUE(ready());
    // A video of the bundle's own, which the app may read.
    const QString shipped = bundle.filePath(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(APPSHELL_SOURCE_DIR "/tests/services/data/clip.mp4"), shipped));
    const QString clip = QUrl::fromLocalFile(shipped).toString();
    evaluate(QStringLiteral("ZVTJSBridge({methodName: 'playVideo', videoUrl: '%1', title: 'T'})")
                 .arg(clip));
    ASSERT_TRUE(waitUntil(
        [&] { return qobject_cast<PlayerVC*>(window->visibleScreen()) != nullptr; }, 15000));
    auto* player = qobject_cast<PlayerVC*>(window->visibleScreen());
    EXPECT_EQ(player->videoUrl(), clip);
    EXPECT_EQ(player->videoTitle(), QStringLiteral("T"));
    EXPECT_TRUE(ui::isLandscape(window->interfaceOrientation()));
    ASSERT_TRUE(waitUntil([] { return ui::shownAlert() != nullptr; }));
    auto* message = ui::shownAlert()->findChild<QLabel*>(QStringLiteral("message"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), QStringLiteral("您正在移动流量观看视频，是否继续？"));
}
