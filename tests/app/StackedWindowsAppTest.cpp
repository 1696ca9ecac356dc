// Stacked web windows swiped closed or back by a hand on the running app's X window; what the
// window below shows afterwards is read from the window's pixels and the page's answers.

#include "BarsOnScreen.h"
#include "base/Plist.h"
#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"
#include "support/XHand.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const QColor kStackedYellow(0xc0, 0xc0, 0x00);

class StackedWindowsApp : public testing::Test {
protected:
    void SetUp() override {
        if (const QString why = XHand::unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        const QByteArray b = server.url(QStringLiteral("/b.html")).toString().toUtf8();
        // The page below notes the load it comes from and opens the stacked window once; its
        // button tells which load the page on screen is.
        server.route("/a.html", [b](const HttpRequest&) {
            HttpResponse response;
            response.body =
                "<html><head><meta name='viewport' content='width=device-width'></head>"
                "<body style='margin:0;background:#00c000;height:2000px'>"
                "<button id=r style='position:fixed;left:120px;top:200px;width:140px;"
                "height:60px' onclick=\"new Image().src='/state?load='+load\">状态</button>"
                "<script>const load=Math.floor(Math.random()*1e9);"
                "new Image().src='/loaded?load='+load;"
                "addEventListener('load',()=>setTimeout(()=>ZVTJSBridge({methodName:"
                "'OpenWindow',url:'" +
                b + "'}),300));</script></body></html>";
            return response;
        });
        server.route("/b.html", [](const HttpRequest&) {
            HttpResponse response;
            response.body =
                "<html><head><meta name='viewport' content='width=device-width'></head>"
                "<body style='margin:0;background:#c0c000;height:2000px'><script>"
                "addEventListener('load',()=>requestAnimationFrame(()=>requestAnimationFrame("
                "()=>{new Image().src='/b-ready';})));</script></body></html>";
            return response;
        });
        routeReports(server, {"/state", "/loaded", "/b-ready"});
    }

    RunningApp::Config config(const QVariantList& preferences = {}) const {
        RunningApp::Config config;
        config.settings = redBarSettings();
        config.settings.insert(QStringLiteral("MainUrl"),
                               server.url(QStringLiteral("/a.html")).toString());
        config.settings.insert(QStringLiteral("apiNewWind"), QStringLiteral("1"));
        config.settings.insert(QStringLiteral("is_swipe"), QStringLiteral("1"));
        if (!preferences.isEmpty())
            config.files.insert(QStringLiteral("PreloadSetting.plist"), plist::toXml(preferences));
        config.environment = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}};
        return config;
    }

    void start(const RunningApp::Config& config) {
        app = std::make_unique<RunningApp>(config);
        ASSERT_TRUE(app->start()) << app->standardError().constData();
        ASSERT_TRUE(waitUntil([&] { return server.requestCount("/b-ready") > 0; }, 60000))
            << app->standardError().constData();
        hand = XHand::find(app->processId());
        ASSERT_TRUE(hand) << "the app's window never showed on the display";
    }

    bool shows(QPoint at, const QColor& colour) const {
        const QImage shot = hand->grab();
        return !shot.isNull() && looksLike(shot.pixel(at), colour);
    }

    LoopbackServer server;
    std::unique_ptr<RunningApp> app;
    std::optional<XHand> hand;
};

} // namespace

// The stacked page hides the bar; swiped away, the page below has its own bar again, and is
// the very page it was when it was covered.
TEST_F(StackedWindowsApp, ASwipedAwayWindowGivesThePageBelowItsBarBack) {
    start(config({QVariantMap{{QStringLiteral("Url"), QStringLiteral(".*/b\\.html")},
                              {QStringLiteral("NavBarShow"), QStringLiteral("0")}}}));
    ASSERT_TRUE(waitUntil([&] {
        const QImage shot = hand->grab();
        return looksLike(shot.pixel(10, 300), kStackedYellow) &&
               !looksLike(shot.pixel(10, 60), kBarRed);
    })) << "the stacked page does not hide the bar";

    // A quick flick to the right; the engine may miss the very first touches of a window.
    for (int attempt = 0; attempt < 4 && !shows({10, 300}, kPageGreen); ++attempt) {
        ASSERT_TRUE(hand->drag({{30, 400}, {260, 400}}, 200, 10));
        waitUntil([&] { return shows({10, 300}, kPageGreen); }, 3000);
    }
    ASSERT_TRUE(shows({10, 300}, kPageGreen)) << "the swipe did not close the window";
    EXPECT_TRUE(waitUntil([&] { return pageTop(hand->grab()) == 88; }))
        << "the page below is left without its bar";

    ASSERT_TRUE(hand->tap({190, 88 + 230}));
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/state") > 0; }));
    EXPECT_EQ(lastReport(server, "/state", QStringLiteral("load")),
              lastReport(server, "/loaded", QStringLiteral("load")))
        << "the page below was loaded again";
    EXPECT_EQ(server.requestCount("/a.html"), 1);
}

// Turned on a notched screen, windows keep clear of the sides; a short swipe lets the window
// spring back there, covering the page below to the inset's edge.
TEST_F(StackedWindowsApp, AShortSwipeSpringsBackInsideTheSideInsets) {
    start(config());
    // The window has slid in all the way.
    ASSERT_TRUE(waitUntil([&] { return shows({2, 300}, kStackedYellow); }));
    ASSERT_EQ(app->send(QStringLiteral("rotate"), QStringLiteral("landscape-left")),
              QStringLiteral("ok"));
    constexpr int kWidth = 812;
    constexpr int kInset = 44;
    const QPoint leftEdge(kInset + 6, 250);
    const QPoint rightEdge(kWidth - kInset - 6, 250);
    ASSERT_TRUE(waitUntil([&] {
        return hand->size().width() == kWidth && shows(leftEdge, kStackedYellow) &&
               shows(rightEdge, kStackedYellow);
    })) << "the stacked window is not in its place after the turn";

    // Slowly, a fifth of the way: while the finger holds it, the page below shows on the left.
    bool drawnAside = false;
    for (int attempt = 0; attempt < 4 && !drawnAside; ++attempt) {
        ASSERT_TRUE(hand->press({120, 250}));
        for (int x = 124; x <= 200; x += 4)
            ASSERT_TRUE(hand->moveTo({x, 250}));
        // The finger rests before it lifts, leaving no speed that would fling the window shut.
        ASSERT_TRUE(xdotool({QStringLiteral("sleep"), QStringLiteral("0.4")}));
        drawnAside = shows(leftEdge, kPageGreen);
        ASSERT_TRUE(hand->release());
        waitUntil([&] { return shows(leftEdge, kStackedYellow); }, 3000);
    }
    ASSERT_TRUE(drawnAside) << "the drag never drew the window aside";
    EXPECT_TRUE(waitUntil([&] {
        return shows(leftEdge, kStackedYellow) && shows(rightEdge, kStackedYellow);
    })) << "the window sprang back to the wrong place";
    const QImage shot = hand->grab();
    for (int x = kInset + 2; x < kWidth - kInset - 2; x += 20)
        EXPECT_FALSE(looksLike(shot.pixel(x, 250), kPageGreen)) << "the page below shows at " << x;
}
