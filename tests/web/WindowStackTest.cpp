// Stacked windows, their swipes and the pull over a page, with the real engine and real
// touches on the phone window.

#include "ContainerFixture.h"
#include "EngineFixture.h"
#include "base/Bundle.h"
#include "base/Journal.h"
#include "base/Plist.h"
#include "base/Settings.h"
#include "base/SettingsCipher.h"
#include "support/TestBundle.h"
#include "support/TouchScreen.h"
#include "ui/GestureArbiter.h"
#include "ui/PhoneWindow.h"
#include "ui/Screen.h"
#include "web/ChromeFlags.h"
#include "web/PWKWebView.h"
#include "web/PageGestures.h"
#include "web/RefreshHeader.h"
#include "web/WebWindowStack.h"
#include "web/commands/CommandMessage.h"
#include "web/commands/WindowCommands.h"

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

class WindowStackTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

    void start(const QVariantMap& settings) {
        ASSERT_TRUE(Folders::setCurrent(data.path()));
        ASSERT_TRUE(testing_support::installBundle(bundle.path(), settings));
        journal::open(data.filePath(QStringLiteral("journal.jsonl")));
        ChromeFlags::setCurrent(&flags);
        engine = std::make_unique<webengine::Engine>(&reachability);
        PWKWebView::setEngine(engine.get());
        window = std::make_unique<ui::PhoneWindow>();
        auto* root = new ui::Screen();
        window->setRootScreen(root);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        container = new PWKWebView(root);
        container->setGeometry(0, 0, 375, 667);
        container->setDelegate(&host);
        container->myWebView();
        container->show();
        window->gestureArbiter()->setClock([this] { return now; });
        for (const char* path : {"/a", "/b", "/c", "/d"})
            server.route(QByteArray(path), [path](const HttpRequest&) {
                HttpResponse r;
                r.body = QByteArray("<title>") + path +
                         "</title><input id=f>"
                         "<div style='height:3000px'></div>";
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

    WebWindowStack& stack() { return container->windowStack(); }
    bool loaded(platform::WebView* webView) {
        return waitUntil([&] { return !webView->isLoading() && !webView->title().isEmpty(); },
                         20000);
    }
    QVariant evaluate(platform::WebView* webView, const QString& script) {
        return engine_test::evaluate(webView, script);
    }
    // One finger across the window: pressed at `from`, moved in `steps` equal steps `ms`
    // apart to `to`, then lifted after `restMs`.
    void stroke(QPointF from, QPointF to, int steps, qint64 ms, qint64 restMs) {
        QWindow* handle = window->windowHandle();
        QTest::touchEvent(handle, device).press(0, from.toPoint(), handle);
        for (int i = 1; i <= steps; ++i) {
            now += ms;
            QTest::touchEvent(handle, device)
                .move(0, (from + (to - from) * i / steps).toPoint(), handle);
        }
        now += restMs;
        QTest::touchEvent(handle, device).release(0, to.toPoint(), handle);
    }
    bool settled() {
        return waitUntil([&] {
            return !stack().isSliding() &&
                   stack().top()->widget()->geometry() == container->rect() &&
                   container->findChild<PageGestures*>()->mode() == PageGestures::Mode::None;
        });
    }

    QTemporaryDir data, bundle;
    engine_test::FakeReachability reachability;
    std::unique_ptr<webengine::Engine> engine;
    std::unique_ptr<ui::PhoneWindow> window;
    PWKWebView* container = nullptr;
    LoopbackServer server;
    Host host;
    Flags flags;
    testing_support::TouchScreen device;
    qint64 now = 1000;
};

} // namespace

TEST_F(WindowStackTest, WindowsStackAndGoHomeWithTheirTitles) {
    start({{QStringLiteral("apiNewWind"), QStringLiteral("1")}});
    platform::WebView* first = container->myWebView();
    first->load(server.url(QStringLiteral("/a")));
    ASSERT_TRUE(loaded(first));
    // Closing, backing out of or going home from the first window alone closes nothing.
    container->closeWindowWithRefresh(false);
    container->webviewBack();
    EXPECT_EQ(stack().topTag(), 0);

    QStringList titles{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    for (const QString& path : {QStringLiteral("/b"), QStringLiteral("/c"), QStringLiteral("/d")}) {
        host.title = titles.takeFirst();
        commands::openWindow(*container, commands::CommandMessage({{QStringLiteral("url"),
                                                                    server.url(path).toString()}}));
        EXPECT_TRUE(container->isNewWindows);
        ASSERT_TRUE(loaded(container->myWebView()));
    }
    EXPECT_EQ(stack().topTag(), 3);
    EXPECT_EQ(stack().tagOf(first), 0);
    // The window slid in over the whole container.
    ASSERT_TRUE(waitUntil([&] { return container->myWebView()->widget()->pos() == QPoint(0, 0); }));

    // One close: the title saved when the window below was covered comes back.
    commands::closeTopWindow(*container, commands::CommandMessage({}));
    commands::closeTopWindow(*container, commands::CommandMessage({})); // ignored while sliding
    ASSERT_TRUE(waitUntil([&] { return stack().topTag() == 2; }));
    EXPECT_FALSE(container->isNewWindows);
    EXPECT_EQ(host.title, QStringLiteral("C"));
    EXPECT_EQ(container->myWebView()->title(), QStringLiteral("/c"));

    host.title = QStringLiteral("C2");
    commands::openWindow(*container, commands::CommandMessage({{QStringLiteral("url"),
                                                                QStringLiteral("javascript:1")}}));
    // A script address opens no window and runs nowhere.
    EXPECT_EQ(stack().topTag(), 2);
    EXPECT_EQ(container->myWebView()->title(), QStringLiteral("/c"));

    const int homeLoads = server.requestCount("/a");
    container->backtToHome(server.url(QStringLiteral("/a")).toString());
    ASSERT_TRUE(waitUntil([&] { return stack().topTag() == 0; }));
    EXPECT_EQ(container->myWebView(), first);
    EXPECT_EQ(host.title, QStringLiteral("A"));
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/a") == homeLoads + 1; }));
}

TEST_F(WindowStackTest, ASwipeDragsAStackedWindowClosedOrBack) {
    start({{QStringLiteral("isCloseNewWindowRefresh"), QStringLiteral("1")}});
    platform::WebView* first = container->myWebView();
    first->load(server.url(QStringLiteral("/a")));
    ASSERT_TRUE(loaded(first));
    host.title = QStringLiteral("A");
    container->openNewWindowWithUrl(server.url(QStringLiteral("/b")).toString());
    ASSERT_TRUE(loaded(container->myWebView()));
    ASSERT_TRUE(settled());
    host.title = QStringLiteral("B");

    // A slow drag over 40% of the width springs back.
    stroke({20, 300}, {170, 300}, 10, 100, 200);
    ASSERT_TRUE(settled());
    EXPECT_EQ(stack().topTag(), 1);

    // A flick closes it; the page below reloads once.
    const int before = server.requestCount("/a");
    stroke({20, 300}, {60, 300}, 4, 10, 0);
    ASSERT_TRUE(waitUntil([&] { return stack().topTag() == 0; }));
    EXPECT_EQ(host.title, QStringLiteral("A"));
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/a") == before + 1; }));
    ASSERT_TRUE(loaded(first));

    // With history, the same swipe goes back in the window instead of closing it.
    container->openNewWindowWithUrl(server.url(QStringLiteral("/b")).toString());
    ASSERT_TRUE(loaded(container->myWebView()));
    container->myWebView()->load(server.url(QStringLiteral("/c")));
    ASSERT_TRUE(waitUntil([&] { return container->myWebView()->title() == QLatin1String("/c"); }));
    ASSERT_TRUE(settled());
    stroke({20, 300}, {60, 300}, 4, 10, 0);
    EXPECT_TRUE(waitUntil([&] { return container->myWebView()->title() == QLatin1String("/b"); }));
    EXPECT_EQ(stack().topTag(), 1);

    // With swipes off, nothing moves.
    flags.swipe = 2;
    ASSERT_TRUE(settled());
    stroke({20, 300}, {300, 300}, 4, 10, 0);
    QTest::qWait(400);
    EXPECT_EQ(stack().topTag(), 1);
}

TEST_F(WindowStackTest, APullPastTheHeaderReloadsOnce) {
    // The animation: 120 × 60 pixels, one frame.
    const QByteArray gif = QByteArray::fromHex("474946383961"
                                               "78003c00"
                                               "800000"
                                               "000000ffffff"
                                               "2c0000000001000100"
                                               "0002024401003b");
    QFile file(bundle.filePath(QStringLiteral("refresh.gif")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(gif);
    file.close();
    start({{QStringLiteral("is_Refresh"), QStringLiteral("1")},
           {QStringLiteral("refreshType"), QStringLiteral("0")}});
    platform::WebView* first = container->myWebView();
    first->load(server.url(QStringLiteral("/a")));
    ASSERT_TRUE(loaded(first));
    const int before = server.requestCount("/a");
    auto* gestures = container->findChild<PageGestures*>();

    QWindow* handle = window->windowHandle();
    QTest::touchEvent(handle, device).press(0, QPoint(180, 100), handle);
    QTest::touchEvent(handle, device).move(0, QPoint(180, 130), handle);
    MyDIYHeader* header = gestures->header();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->label()->text(), QStringLiteral("下拉可以刷新"));
    EXPECT_EQ(header->labelFrame().width(), 150);
    EXPECT_EQ(header->labelFrame().center().x(), 187.5);
    EXPECT_EQ(header->imageFrame().size(), QSizeF(60, 30));
    EXPECT_EQ(header->imageFrame().center().x(), 82.5);
    QTest::touchEvent(handle, device).move(0, QPoint(180, 170), handle);
    EXPECT_EQ(header->label()->text(), QStringLiteral("松开立即刷新"));
    now += 300;
    QTest::touchEvent(handle, device).release(0, QPoint(180, 170), handle);
    EXPECT_EQ(header->label()->text(), QStringLiteral("正在加载数据..."));
    ASSERT_TRUE(waitUntil([&] { return gestures->mode() == PageGestures::Mode::None; }, 20000));
    EXPECT_EQ(server.requestCount("/a"), before + 1);
    EXPECT_EQ(header->label()->text(), QStringLiteral("下拉可以刷新"));
}

TEST_F(WindowStackTest, WithoutRefreshAPageIsNotPulled) {
    start({{QStringLiteral("is_Refresh"), QStringLiteral("0")}});
    platform::WebView* first = container->myWebView();
    first->load(server.url(QStringLiteral("/a")));
    ASSERT_TRUE(loaded(first));
    stroke({180, 100}, {180, 300}, 5, 20, 100);
    EXPECT_FALSE(container->findChild<PageGestures*>()->header());
}
