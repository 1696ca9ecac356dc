// The slide container in the window, on the real engine, driven by real touches: which drags
// open the menu, what the open pane looks like, and what a page under it still gets. These run
// alone: a machine busy with other engines draws pages late.

#include "backends/webengine/Engine.h"
#include "base/Folders.h"
#include "base/UserDefaults.h"
#include "screens/SliderViewController.h"
#include "screens/ViewController.h"
#include "shell/RootNavigationContoller.h"
#include "shell/SlideSetup.h"
#include "support/FakeDevice.h"
#include "support/LoopbackServer.h"
#include "support/TestBundle.h"
#include "support/Wait.h"
#include "ui/PhoneWindow.h"
#include "web/PWKWebView.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

QString key(const char* name) {
    return QString::fromLatin1(name);
}

// A tall red page that counts what reaches it.
constexpr char kPage[] =
    "<html><head><meta name=viewport content='width=device-width'></head>"
    "<body style='margin:0;background:#ff0000'>"
    "<a id=link href='/other' style='display:block;height:300px;background:#ff0000'>link</a>"
    "<div style='height:3000px'></div><script>"
    "window.resizes = 0; window.clicks = 0; window.cancels = 0; window.starts = 0;"
    "addEventListener('touchstart', () => ++window.starts, {passive: true});"
    "addEventListener('resize', () => ++window.resizes);"
    "addEventListener('click', () => ++window.clicks);"
    "addEventListener('touchcancel', () => ++window.cancels);"
    "</script></body></html>";

bool near(const QColor& a, const QColor& b, int tolerance = 12) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor pixel(const QImage& shot, QPointF at) {
    return shot.pixelColor((at * shot.devicePixelRatio()).toPoint());
}

class SlideContainerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

    void SetUp() override {
        device.screen.size = QSize(375, 667);
        device.screen.mode = QSize(750, 1334);
        server.route("/", [](const HttpRequest&) {
            HttpResponse r;
            r.body = kPage;
            return r;
        });
        server.route("/other", [](const HttpRequest&) {
            HttpResponse r;
            r.body = "<html><body>other</body></html>";
            return r;
        });
    }

    void TearDown() override {
        window.reset();
        PWKWebView::setEngine(nullptr);
        engine.reset();
    }

    void start(const char* sliderType, const char* swipe) {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(Folders::setCurrent(dir.filePath(key("data"))));
        QDir().mkpath(dir.filePath(key("bundle")));
        ASSERT_TRUE(testing_support::installBundle(dir.filePath(key("bundle")),
                                                   {{key("is_left_menu"), key("1")},
                                                    {key("Slidertype"), key(sliderType)},
                                                    {key("is_swipe"), key(swipe)},
                                                    {key("is_nav_menu"), key("1")},
                                                    {key("controlHidenNavBar"), key("1")},
                                                    {key("NavBarAlpha"), key("1")}}));
        UserDefaults::standard().setObject(key("firstOpen"), key("0"));
        engine = std::make_unique<webengine::Engine>(&device.reachability);
        PWKWebView::setEngine(engine.get());
        window = std::make_unique<ui::PhoneWindow>();
        auto* root = new RootNavigationContoller();
        slider = SliderViewController::sharedSliderController();
        page = new ViewController();
        page->setBeginUrl(server.url().toString());
        slider->setCanShowLeft(true);
        slider->setMainVC(page);
        setUpSlideContainer(slider, window->size());
        root->setRoot(slider);
        window->setRootScreen(root);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(waitUntil([this] { return evaluate("document.readyState") == key("complete"); },
                              30000));
        ASSERT_TRUE(waitUntil([this] { return web()->contentsSize().height() >= 3000; }, 30000));
        ASSERT_TRUE(waitUntil(
            [this] {
                return near(pixel(window->grabScreen(), {320, 300}), QColor(255, 0, 0));
            },
            30000));
        initialPlace = page->myWebView()->geometry();
    }

    platform::WebView* web() const { return page->myWebView()->myWebView(); }

    QString evaluate(const char* script) {
        QString result;
        bool answered = false;
        web()->runJavaScript(QString::fromLatin1(script), [&](const QVariant& value) {
            result = value.toString();
            answered = true;
        });
        EXPECT_TRUE(waitUntil([&] { return answered; }, 10000));
        return result;
    }

    // One finger from `from` to `to` in steps of about ten points.
    void drag(QPoint from, QPoint to) {
        QWindow* handle = window->windowHandle();
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        const QPoint way = to - from;
        const int steps = std::max(1, int(std::max(std::abs(way.x()), std::abs(way.y())) / 10));
        for (int i = 1; i <= steps; ++i) {
            // As a hand moves: what each step set going is taken up before the next.
            QCoreApplication::processEvents();
            QTest::mouseMove(handle, from + way * i / steps);
        }
        QCoreApplication::processEvents();
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    }

    // The engine may drop a touch that comes just after the page has first drawn; the page
    // shows that touches reach it once one tap does.
    bool touchesReachThePage(QPoint at) {
        QWindow* handle = window->windowHandle();
        for (int attempt = 0; attempt < 50; ++attempt) {
            QTest::mouseClick(handle, Qt::LeftButton, {}, at);
            if (waitUntil([this] { return evaluate("window.starts").toInt() > 0; }, 200))
                return true;
        }
        return false;
    }

    bool settled() {
        return waitUntil([this] { return !slider->isMoving(); }, 5000);
    }

    FakeDevice device;
    QTemporaryDir dir;
    testing_support::LoopbackServer server;
    std::unique_ptr<webengine::Engine> engine;
    std::unique_ptr<ui::PhoneWindow> window;
    SliderViewController* slider = nullptr;
    ViewController* page = nullptr;
    QRect initialPlace;
};

} // namespace

TEST_F(SlideContainerTest, AShortDragSpringsBackALongerOneShowsTheShrunkPagePicture) {
    start("0", "2");
    ASSERT_TRUE(touchesReachThePage(QPoint(60, 400)));
    // Whatever the first layout and that tap told the page is past.
    evaluate("window.resizes = 0; window.clicks = 0");
    // 70 points over the page: released before the judge offset, the pane springs back.
    drag(QPoint(60, 400), QPoint(130, 400));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(slider->showingLeft());
    EXPECT_EQ(slider->mainPaneFrame(), QRectF(0, 0, 375, 667));
    // The cancel reaches the page on the engine's input path, which the script call that
    // reads it does not wait for.
    EXPECT_TRUE(waitUntil([&] { return evaluate("window.cancels").toInt() >= 1; }, 5000))
        << "the page's touch was not cancelled";

    drag(QPoint(60, 400), QPoint(150, 400));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(slider->showingLeft());
    const QRectF frame = slider->mainPaneFrame();
    EXPECT_DOUBLE_EQ(frame.x(), 247.5);
    EXPECT_NEAR(frame.y(), 75, 0.01);
    EXPECT_NEAR(frame.height(), 517, 0.01);
    EXPECT_NEAR(frame.width(), 375 * 517.0 / 667, 0.01);

    // The picture is drawn there; the menu shows beside and above it.
    const QImage shot = window->grabScreen();
    shot.save(dir.filePath(key("open.png")));
    if (!qEnvironmentVariableIsEmpty("APPSHELL_SHOTS"))
        shot.save(qEnvironmentVariable("APPSHELL_SHOTS") + key("/slide-open.png"));
    const QColor red(255, 0, 0);
    EXPECT_TRUE(near(pixel(shot, {300, 300}), red)) << pixel(shot, {300, 300}).name().toStdString();
    EXPECT_FALSE(near(pixel(shot, {200, 300}), red));
    EXPECT_FALSE(near(pixel(shot, {300, 73}), red));
    EXPECT_FALSE(near(pixel(shot, {300, 594}), red));

    // The page itself kept its place, size and width: nothing told it of a change.
    EXPECT_EQ(page->myWebView()->geometry(), initialPlace);
    EXPECT_TRUE(page->myWebView()->isVisible());
    EXPECT_EQ(evaluate("String(window.innerWidth)"), key("375"));
    EXPECT_EQ(evaluate("String(window.resizes)"), key("0"));

    // A click on the link's picture only closes the menu.
    const qsizetype before = server.requests().size();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      (frame.topLeft() + QPointF(100, 100)).toPoint());
    ASSERT_TRUE(settled());
    EXPECT_FALSE(slider->showingLeft());
    EXPECT_EQ(slider->mainPaneFrame(), QRectF(0, 0, 375, 667));
    EXPECT_EQ(evaluate("String(window.clicks)"), key("0"));
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(SlideContainerTest, VerticalDragsScrollThePageAndTheMenuStaysShut) {
    start("0", "2");
    // A busy machine may draw the page's touch regions late; a drag that reached nothing is
    // made again.
    bool scrolled = false;
    for (int attempt = 0; attempt < 5 && !scrolled; ++attempt) {
        drag(QPoint(180, 550), QPoint(185, 250));
        scrolled = waitUntil([this] { return web()->scrollPosition().y() > 100; }, 3000);
    }
    EXPECT_TRUE(scrolled);
    EXPECT_FALSE(slider->showingLeft());
    EXPECT_FALSE(slider->isMoving());
}

TEST_F(SlideContainerTest, WithTheBackSwipeModeNoDragOpensTheMenu) {
    start("0", "1");
    drag(QPoint(40, 400), QPoint(300, 400));
    EXPECT_FALSE(slider->isMoving());
    EXPECT_FALSE(slider->showingLeft());
    // The call still opens it.
    slider->showLeftViewController();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(slider->showingLeft());
}

TEST_F(SlideContainerTest, TheOverlayMenuDimsThePageThatStaysWhereItIs) {
    start("2", "2");
    drag(QPoint(60, 400), QPoint(200, 400));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(slider->showingLeft());
    EXPECT_EQ(slider->mainPaneFrame(), QRectF(0, 0, 375, 667));
    EXPECT_EQ(page->myWebView()->geometry(), initialPlace);
    const QImage shot = window->grabScreen();
    // Right of the menu, the page shows under black at alpha 0.5.
    EXPECT_TRUE(near(pixel(shot, {320, 300}), QColor(128, 0, 0), 3))
        << pixel(shot, {320, 300}).name().toStdString();

    // A short drag back keeps it open; a tap beside the menu closes it, and the page got none
    // of it.
    drag(QPoint(200, 400), QPoint(150, 400));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(slider->showingLeft());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(320, 200));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(slider->showingLeft());
    EXPECT_EQ(evaluate("String(window.clicks)"), key("0"));
    // Closed, the overlay lets a click through to the page.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(320, 500));
    EXPECT_TRUE(waitUntil([this] { return evaluate("String(window.clicks)") == key("1"); }, 5000));
}

// Turning the phone resizes the shut menu while it is hidden, and the resize waits. A picture of
// the window (a screenshot) delivers it; the menu's scaled pose is drawn from a picture of its
// content, and taking that picture must not deliver the same resize once more, without end.
TEST_F(SlideContainerTest, AScreenshotAfterATurnWithTheMenuShut) {
    start("0", "2");
    for (ui::InterfaceOrientation turn :
         {ui::InterfaceOrientation::LandscapeRight, ui::InterfaceOrientation::Portrait}) {
        window->setInterfaceOrientation(turn);
        const bool wide = ui::isLandscape(turn);
        EXPECT_TRUE(waitUntil([&] { return (page->width() > page->height()) == wide; }));
        EXPECT_TRUE(settled());
        EXPECT_EQ(window->grab().size(), window->size());
    }
    EXPECT_EQ(evaluate("document.readyState"), key("complete"));
}
