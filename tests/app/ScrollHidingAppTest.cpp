// The bars that give way while the page scrolls, in the running app on the X display: a hand
// drags real pages, and the bars are read back from the window's pixels.

#include "BarsOnScreen.h"
#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"
#include "support/XHand.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

constexpr int kHeight = 667;
// The bar's height on a screen without a notch, and the status bar's that stays when it hides.
constexpr int kBar = 64;
constexpr int kStatus = 20;
constexpr int kTabTop = kHeight - 49;

QJsonObject plainPhone() {
    return {{QStringLiteral("network"), QStringLiteral("wifi")},
            {QStringLiteral("screen"), QJsonObject{{QStringLiteral("width"), 375},
                                                   {QStringLiteral("height"), kHeight},
                                                   {QStringLiteral("scale"), 2}}}};
}

QVariantMap webTab(const QString& address) {
    return {{QStringLiteral("btn_url"), address},
            {QStringLiteral("btn_function"), QStringLiteral("\"\"")},
            {QStringLiteral("btn_txt"), QStringLiteral("首页")},
            {QStringLiteral("refreshMode"), QStringLiteral("0")}};
}

/// The app in tab mode on a plain phone, its first tab on `address`, red bar and blue tab bar.
RunningApp::Config tabApp(const QString& address, const QString& tabAlpha) {
    RunningApp::Config config;
    config.device = plainPhone();
    config.settings = redBarSettings();
    config.settings.insert(QStringLiteral("is_bottom_menu"), QStringLiteral("1"));
    config.settings.insert(QStringLiteral("HomePage"), QStringLiteral("0"));
    config.settings.insert(QStringLiteral("Tabbar"),
                           QVariantList{webTab(address), webTab(address + QStringLiteral("?2"))});
    config.settings.insert(QStringLiteral("tabBackgroundType"), QStringLiteral("0"));
    config.settings.insert(QStringLiteral("TabbarBgColor"), QStringLiteral("0000ff"));
    config.settings.insert(QStringLiteral("TabbarAlpha"), tabAlpha);
    config.environment = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}};
    return config;
}

class ScrollHidingApp : public testing::Test {
protected:
    void SetUp() override {
        if (const QString why = XHand::unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        server.route("/", [this](const HttpRequest&) { return longGreenPage(pageScript); });
        routeReports(server, {"/scrolled", "/ready", "/end"});
    }

    /// Starts the app and waits for its first page and window.
    void start(const RunningApp::Config& config) {
        app = std::make_unique<RunningApp>(config);
        ASSERT_TRUE(app->start()) << app->standardError().constData();
        ASSERT_TRUE(waitUntil([&] { return server.requestCount("/ready") > 0; }, 60000))
            << app->standardError().constData();
        hand = XHand::find(app->processId());
        ASSERT_TRUE(hand) << "the app's window never showed on the display";
    }

    /// Drags the page by a finger that rests at the end, so that nothing flings on. The engine
    /// may drop the touches of the first moments after the page is drawn: a drag that did not
    /// scroll the page is made again.
    void restingDrag(QPoint from, QPoint to) {
        const int before = server.requestCount("/scrolled");
        for (int attempt = 0; attempt < 4; ++attempt) {
            ASSERT_TRUE(hand->dragAndHold({from, to}, 900, 300, 30));
            if (waitUntil([&] { return server.requestCount("/scrolled") > before; }, 3000)) return;
        }
        FAIL() << "the page never scrolled under the finger";
    }

    LoopbackServer server;
    QByteArray pageScript;
    std::unique_ptr<RunningApp> app;
    std::optional<XHand> hand;
};

} // namespace

// The tab's first page is the first web view of its screen, made before the window shows.
TEST_F(ScrollHidingApp, BothBarsFollowASlowDragOnTheFirstPageAndSnap) {
    RunningApp::Config config = tabApp(server.url(QStringLiteral("/")).toString(), "1");
    config.settings.insert(QStringLiteral("SlideHideNavLayout"), QStringLiteral("1"));
    config.settings.insert(QStringLiteral("SlideHideTabLayout"), QStringLiteral("1"));
    start(config);
    ASSERT_TRUE(waitUntil([&] {
        const QImage shot = hand->grab();
        return pageTop(shot) == kBar && pageBottom(shot) == kTabTop;
    })) << "the bars are not where they start";

    // Up, a few points at a time: somewhere on the way both bars stand half gone.
    bool halfway = false;
    bool scrolled = false;
    for (int attempt = 0; attempt < 4 && !scrolled; ++attempt) {
        ASSERT_TRUE(hand->press({200, 520}));
        for (int y = 516; y >= 440 && !halfway; y -= 4) {
            ASSERT_TRUE(hand->moveTo({200, y}));
            const QImage shot = hand->grab();
            const int top = pageTop(shot);
            const int bottom = pageBottom(shot);
            halfway = top > kStatus && top < kBar && bottom > kTabTop && bottom < kHeight;
        }
        // On well past both bars' height, so that touches a busy engine drops on the way
        // still leave more than enough behind.
        for (int y = 436; y >= 300; y -= 4)
            ASSERT_TRUE(hand->moveTo({200, y}));
        ASSERT_TRUE(hand->release());
        scrolled = waitUntil(
            [&] { return lastReport(server, "/scrolled", QStringLiteral("y")).value_or(0) > 60; },
            3000);
    }
    ASSERT_TRUE(scrolled) << "the page did not scroll under the finger";
    EXPECT_TRUE(halfway) << "the bars did not move with the finger";
    // The finger has taken more than a bar's height: both snap out of the way.
    EXPECT_TRUE(waitUntil([&] {
        const QImage shot = hand->grab();
        return pageTop(shot) == kStatus && pageBottom(shot) == kHeight;
    })) << "the bars did not snap hidden";

    // Down again: both come back whole.
    restingDrag({200, 200}, {200, 380});
    EXPECT_TRUE(waitUntil([&] {
        const QImage shot = hand->grab();
        return pageTop(shot) == kBar && pageBottom(shot) == kTabTop;
    })) << "the bars did not come back";
}

// Under a translucent tab bar the page runs to the window's bottom and keeps room below its
// end, so that its last line can be read above the bar.
TEST_F(ScrollHidingApp, APageUnderATranslucentTabBarScrollsItsEndClearOfTheBar) {
    pageScript = "addEventListener('scroll',()=>{const e=document.documentElement;"
                 "if(scrollY+innerHeight>=e.scrollHeight-1)report('/end?bottom='+"
                 "Math.round(last.getBoundingClientRect().bottom)+'&height='+innerHeight);});";
    start(tabApp(server.url(QStringLiteral("/")).toString(), "0.5"));
    for (int fling = 0; fling < 12 && server.requestCount("/end") == 0; ++fling) {
        ASSERT_TRUE(hand->drag({{200, 560}, {200, 160}}, 150, 8));
        waitUntil([&] { return server.requestCount("/end") > 0; }, 2500);
    }
    ASSERT_GT(server.requestCount("/end"), 0) << "the page never reached its end";
    const int bottom = *lastReport(server, "/end", QStringLiteral("bottom"));
    const int height = *lastReport(server, "/end", QStringLiteral("height"));
    EXPECT_LE(bottom, height - 49) << "the last line stays under the tab bar";
}

// A sideways swipe is no scroll, even when the finger drifts up on its way: the bar that gives
// way to scrolling stays. The page is a stacked window, where a swipe to the left is no gesture
// of the app's.
TEST_F(ScrollHidingApp, ASidewaysSwipeLeavesTheBar) {
    const QByteArray page = server.url(QStringLiteral("/")).toString().toUtf8();
    server.route("/open", [page](const HttpRequest&) {
        HttpResponse response;
        response.body = "<body style='background:#00c000'><script>addEventListener('load',()=>"
                        "setTimeout(()=>ZVTJSBridge({methodName:'OpenWindow',url:'" +
                        page + "'}),200));</script></body>";
        return response;
    });
    RunningApp::Config config;
    config.device = plainPhone();
    config.settings = redBarSettings();
    config.settings.insert(QStringLiteral("MainUrl"),
                           server.url(QStringLiteral("/open")).toString());
    config.settings.insert(QStringLiteral("apiNewWind"), QStringLiteral("1"));
    config.settings.insert(QStringLiteral("SlideHideNavLayout"), QStringLiteral("1"));
    config.environment = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}};
    start(config);
    ASSERT_TRUE(waitUntil([&] { return pageTop(hand->grab()) == kBar; }));

    for (const auto& [from, to] : {std::pair{QPoint(290, 450), QPoint(220, 420)},
                                   std::pair{QPoint(290, 400), QPoint(220, 370)}}) {
        ASSERT_TRUE(hand->dragAndHold({from, to}, 700, 200, 20));
        EXPECT_FALSE(waitUntil([&] { return pageTop(hand->grab()) != kBar; }, 1500))
            << "a sideways swipe moved the bar";
    }
    // The same page does hide its bar for a drag upwards.
    restingDrag({200, 560}, {200, 360});
    EXPECT_TRUE(waitUntil([&] { return pageTop(hand->grab()) == kStatus; }));
}

// A page hides the status bar for itself only: the next page has it back, and its bar is laid
// out for it again rather than left under the clock.
TEST_F(ScrollHidingApp, TheBarMakesRoomForTheStatusBarWhenTheNextPageBringsItBack) {
    pageScript = "if(!location.search){addEventListener('load',()=>setTimeout(()=>"
                 "ZVTJSBridge({methodName:'setStatusBarHidden',hidden:false}),200));"
                 "addEventListener('click',()=>{location='/?next';});}";
    start(tabApp(server.url(QStringLiteral("/")).toString(), "1"));
    ASSERT_TRUE(waitUntil([&] { return pageTop(hand->grab()) == kBar - kStatus; }))
        << "the bar did not take the hidden status bar's room";

    ASSERT_TRUE(hand->tap({200, 300}));
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/ready") > 1; }, 20000))
        << "the next page never came";
    EXPECT_TRUE(waitUntil([&] { return pageTop(hand->grab()) == kBar; }))
        << "the bar stays laid out for a hidden status bar";
}
