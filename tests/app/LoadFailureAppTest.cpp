// Loads that fail, or reload under a pull, in the running app on the X display: what stays on
// screen is read from the window's pixels, what the fail page says from the journal.

#include "BarsOnScreen.h"
#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"
#include "support/XHand.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

RunningApp::Config onDisplay(const QString& mainUrl) {
    RunningApp::Config config;
    config.settings = redBarSettings();
    config.settings.insert(QStringLiteral("MainUrl"), mainUrl);
    config.environment = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}};
    return config;
}

// The middle of the page under an 88-point bar on the default phone.
constexpr QPoint kMiddle(187, 88 + 362);

} // namespace

// A page whose connection drops after its title has come is kept as far as it came; a link to
// a server that is down fails before anything arrived, and the bundle's fail page shows, its
// alert as the app's own.
TEST(LoadFailureApp, APageCutShortStaysAndOnlyAPageThatNeverCameGivesTheFailPage) {
    if (const QString why = XHand::unavailable(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    LoopbackServer down;
    const QByteArray deadAddress = down.url(QStringLiteral("/")).toString().toUtf8();
    down.close();
    LoopbackServer server;
    server.route("/cut", [deadAddress](const HttpRequest&) {
        HttpResponse response;
        response.cutShort = true;
        response.body = "<html><head><title>截断的页面</title>"
                        "<meta name='viewport' content='width=device-width'></head>"
                        "<body style='margin:0;background:#00c000'>"
                        "<a href='" +
                        deadAddress +
                        "' style='display:block;height:200px'>down</a>"
                        "<div style='height:2000px'></div>";
        return response;
    });
    // A page that loads whole first: the app does not keep quiet about failures as on a first
    // launch before anything arrived.
    server.route("/start", [](const HttpRequest&) {
        HttpResponse response;
        response.body = "<script>addEventListener('load',()=>setTimeout(()=>{location='/cut';},"
                        "100));</script>";
        return response;
    });

    RunningApp::Config config = onDisplay(server.url(QStringLiteral("/start")).toString());
    config.files.insert(QStringLiteral("LoadFail/index.html"),
                        "<html><body style='background:#808080'><script>"
                        "function setErrorTitle(t){document.title=t;}function setErrorCode(c){}"
                        "alert('页面出错了');</script></body></html>");
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    const auto hand = XHand::find(app.processId());
    ASSERT_TRUE(hand) << "the app's window never showed on the display";

    ASSERT_TRUE(
        waitUntil([&] { return looksLike(hand->grab().pixel(kMiddle), kPageGreen); }, 30000))
        << "the page never showed";
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/cut") > 0; }));
    // The fail page tells of itself with its alert, which shows as the app's own.
    auto failPageAlert = [&](int milliseconds) {
        return app.waitForJournal(
            [](const QJsonObject& line) {
                return line.value(QStringLiteral("call")) == QLatin1String("alert") &&
                       line.value(QStringLiteral("title")) == QStringLiteral("页面出错了");
            },
            milliseconds);
    };
    EXPECT_FALSE(failPageAlert(3000)) << "a page cut short was thrown away for the fail page";
    EXPECT_TRUE(looksLike(hand->grab().pixel(kMiddle), kPageGreen));

    ASSERT_TRUE(hand->tap({100, 88 + 100}));
    const auto alert = failPageAlert(20000);
    ASSERT_TRUE(alert) << "the fail page and its alert did not show for a server that is down";
    EXPECT_EQ(alert->value(QStringLiteral("buttons")).toVariant().toStringList(),
              QStringList{QStringLiteral("确定")});
    EXPECT_TRUE(waitUntil([&] { return !looksLike(hand->grab().pixel(kMiddle), kPageGreen); }));
}

// A pull's reload shows the header turning, never the loading indicator over the page.
TEST(LoadFailureApp, APulledReloadShowsNoLoadingIndicator) {
    if (const QString why = XHand::unavailable(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    LoopbackServer server;
    int loads = 0;
    server.route("/", [&loads](const HttpRequest&) {
        HttpResponse response;
        // The reload never ends: the header stays, and so would an indicator.
        response.neverAnswer = ++loads > 1;
        response.body = "<html><head><meta name='viewport' content='width=device-width'></head>"
                        "<body style='margin:0;background:#00c000'><script>"
                        "addEventListener('load',()=>requestAnimationFrame(()=>"
                        "requestAnimationFrame(()=>{new Image().src='/ready';})));"
                        "</script></body></html>";
        return response;
    });
    server.route("/ready", [](const HttpRequest&) { return HttpResponse{}; });
    RunningApp::Config config = onDisplay(server.url(QStringLiteral("/")).toString());
    config.settings.insert(QStringLiteral("is_hud"), QStringLiteral("1"));
    config.settings.insert(QStringLiteral("LoadType"), QStringLiteral("1"));
    config.settings.insert(QStringLiteral("is_Refresh"), QStringLiteral("1"));
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/ready") > 0; }, 60000));
    const auto hand = XHand::find(app.processId());
    ASSERT_TRUE(hand) << "the app's window never showed on the display";
    ASSERT_TRUE(waitUntil([&] { return looksLike(hand->grab().pixel(kMiddle), kPageGreen); }))
        << "the first load's indicator did not go";

    for (int attempt = 0; attempt < 4 && server.requestCount("/") < 2; ++attempt) {
        ASSERT_TRUE(hand->dragAndHold({{187, 150}, {187, 420}}, 900, 200, 30));
        waitUntil([&] { return server.requestCount("/") >= 2; }, 3000);
    }
    ASSERT_GE(server.requestCount("/"), 2) << "the pull did not reload";
    EXPECT_FALSE(waitUntil(
        [&] {
            const QImage shot = hand->grab();
            return !looksLike(shot.pixel(kMiddle), kPageGreen) && qGray(shot.pixel(kMiddle)) < 60;
        },
        1500))
        << "the loading indicator shows over a pulled page";
}
