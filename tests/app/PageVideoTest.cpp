// A page's own video player in the running app on a real X display: a tap asks for full
// screen, the video fills the window over the bars, also turned, and leaving full screen
// gives the page back its place.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"
#include "support/XHand.h"

#include <QFile>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Beige: no colour of the test video's bars, its rainbow or the player's grey controls.
const QColor kPage(205, 170, 125);

// A small video above a large button that asks for it to go full screen; the page reports
// every change of full screen and leaves it when the server says so.
const char pageHtml[] = R"HTML(<html><head><meta name='viewport' content='width=device-width'>
</head><body style='margin:0;background:rgb(205,170,125)'>
<video id='film' src='/clip.mp4' muted playsinline preload='auto'
 style='display:block;width:160px;height:90px;margin:40px auto;background:#000'></video>
<button id='go' style='display:block;width:100%;height:300px;font-size:40px'>全屏</button>
<script>
function report(){new Image().src='/state?fs='+(document.fullscreenElement?
  document.fullscreenElement.id:'none')+'&enabled='+document.fullscreenEnabled+'&t='+Date.now();}
go.addEventListener('click',function(){film.requestFullscreen().catch(function(e){
  new Image().src='/refused?e='+encodeURIComponent(e.message);});});
document.addEventListener('fullscreenchange',report);
setInterval(function(){fetch('/next').then(function(r){return r.text();}).then(function(t){
  if(t==='exit'&&document.fullscreenElement)document.exitFullscreen();});},150);
addEventListener('load',function(){requestAnimationFrame(function(){
  requestAnimationFrame(function(){report();new Image().src='/ready';});});});
</script></body></html>)HTML";

std::optional<QUrlQuery> lastState(const LoopbackServer& server) {
    std::optional<QUrlQuery> last;
    for (const HttpRequest& request : server.requests())
        if (request.path == "/state") last = QUrlQuery(QUrl(QString::fromLatin1(request.target)));
    return last;
}

QString fullScreenElement(const LoopbackServer& server) {
    const auto state = lastState(server);
    return state ? state->queryItemValue(QStringLiteral("fs")) : QString();
}

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           40;
}

bool dark(const QColor& c) {
    return c.red() < 40 && c.green() < 40 && c.blue() < 40;
}

// How many points of a 15-point grid over the picture show the page's colour.
int pagePoints(const QImage& shot) {
    int count = 0;
    for (int y = 2; y < shot.height(); y += 15)
        for (int x = 2; x < shot.width(); x += 15)
            count += near(shot.pixelColor(x, y), kPage);
    return count;
}

// The video fills the window: nothing of the page, the bars or the status bar is left, and
// all four corners are the player's black.
bool fillsWindow(const QImage& shot, QSize size) {
    if (shot.isNull() || shot.size() != size || pagePoints(shot) > 0) return false;
    const int w = shot.width() - 3;
    const int h = shot.height() - 3;
    return dark(shot.pixelColor(2, 2)) && dark(shot.pixelColor(w, 2)) &&
           dark(shot.pixelColor(2, h)) && dark(shot.pixelColor(w, h));
}

// The page, its video, and what it reports; it leaves full screen once `leave` is set.
void servePage(LoopbackServer& server, const bool& leave) {
    QFile clip(QStringLiteral(APPSHELL_SOURCE_DIR "/tests/services/data/clip.mp4"));
    const QByteArray video = clip.open(QIODevice::ReadOnly) ? clip.readAll() : QByteArray();
    server.route("/", [](const HttpRequest&) {
        HttpResponse page;
        page.body = pageHtml;
        return page;
    });
    server.route("/clip.mp4", [video](const HttpRequest& request) {
        return HttpResponse::file(video, "video/mp4", request);
    });
    server.route("/next", [&leave](const HttpRequest&) {
        HttpResponse answer;
        answer.contentType = "text/plain";
        answer.body = leave ? "exit" : "stay";
        return answer;
    });
    for (const char* path : {"/state", "/refused", "/ready"})
        server.route(path, [](const HttpRequest&) { return HttpResponse{}; });
}

} // namespace

TEST(PageVideo, AVideoGoesFullScreenOverTheWholeWindowAndBack) {
    if (const QString why = XHand::unavailable(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();

    LoopbackServer server;
    bool leave = false;
    servePage(server, leave);

    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url().toString()}};
    config.environment = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/ready") > 0; }, 60000))
        << app.standardError().constData();
    ASSERT_EQ(lastState(server)->queryItemValue(QStringLiteral("enabled")), QStringLiteral("true"));
    const auto hand = XHand::find(app.processId());
    ASSERT_TRUE(hand) << "the app's window never showed on the display";
    const QSize portrait = hand->size();
    QImage before;
    ASSERT_TRUE(waitUntil(
        [&] {
            before = hand->grab();
            return pagePoints(before) > 100;
        },
        15000));

    // A busy machine may not have settled the page's input yet; a tap that reached nothing
    // is made again.
    ASSERT_TRUE(waitUntil(
        [&] {
            if (fullScreenElement(server) == QLatin1String("film")) return true;
            hand->tap({187, 420});
            return waitUntil([&] { return fullScreenElement(server) == QLatin1String("film"); },
                             3000);
        },
        30000))
        << "full screen never came; refused: " << server.requestCount("/refused");
    EXPECT_TRUE(waitUntil([&] { return fillsWindow(hand->grab(), portrait); }, 15000));

    // Turned, the video still fills the turned window; turned back, the upright one.
    const QSize landscape = portrait.transposed();
    ASSERT_EQ(app.send(QStringLiteral("rotate"), QStringLiteral("landscape-left")),
              QStringLiteral("ok"));
    EXPECT_TRUE(waitUntil([&] { return fillsWindow(hand->grab(), landscape); }, 15000));
    ASSERT_EQ(app.send(QStringLiteral("rotate"), QStringLiteral("portrait")), QStringLiteral("ok"));
    EXPECT_TRUE(waitUntil([&] { return fillsWindow(hand->grab(), portrait); }, 15000));

    // Leaving gives the page back its place: the same picture as before full screen.
    leave = true;
    ASSERT_TRUE(
        waitUntil([&] { return fullScreenElement(server) == QLatin1String("none"); }, 15000));
    QImage after;
    EXPECT_TRUE(waitUntil(
        [&] {
            after = hand->grab();
            return after.size() == portrait && std::abs(pagePoints(after) - pagePoints(before)) < 4;
        },
        15000))
        << pagePoints(after) << " points of the page, " << pagePoints(before) << " before";
    EXPECT_EQ(app.stop(), 0);
}

// With the shell's own player for the pages' videos, pages have no full screen to ask for.
TEST(PageVideo, WithTheShellsOwnPlayerPagesHaveNoFullScreen) {
    LoopbackServer server;
    const bool leave = false;
    servePage(server, leave);
    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url().toString()},
                       {QStringLiteral("interceptVideo"), QStringLiteral("1")}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/ready") > 0; }, 60000))
        << app.standardError().constData();
    EXPECT_EQ(lastState(server)->queryItemValue(QStringLiteral("enabled")),
              QStringLiteral("false"));
    EXPECT_EQ(app.stop(), 0);
}
