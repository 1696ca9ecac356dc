// The mouse as a finger in the real app on a real X display, driven by xdotool as a person's
// hand would be: the pages get touches, not mouse drags that select their text.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"
#include "support/XHand.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Rows far taller than the window; the page reports its first touch, every scroll and, when
// the finger (or a plain mouse button) lifts, how much text the drag has selected; it is
// ready once it has been drawn.
HttpResponse longPage() {
    QByteArray rows;
    for (int i = 0; i < 200; ++i)
        rows += "<p style='height:60px;margin:0;border-bottom:1px solid #ccc'>第 " +
                QByteArray::number(i) + " 行：一行可以选中的文字，一行可以选中的文字</p>";
    HttpResponse response;
    response.body = "<html><head><meta name='viewport' content='width=device-width'></head>"
                    "<body style='margin:0'>" +
                    rows +
                    "<script>function report(p){new Image().src=p;}"
                    "addEventListener('touchstart',()=>report('/touch'),{passive:true});"
                    "function lift(){report('/lift?selected='+getSelection().toString().length);}"
                    "addEventListener('touchend',lift);addEventListener('mouseup',lift);"
                    "addEventListener('scroll',()=>report('/scrolled?y='+Math.round(scrollY)));"
                    "addEventListener('load',()=>requestAnimationFrame(()=>"
                    "requestAnimationFrame(()=>report('/ready'))));</script></body></html>";
    return response;
}

int furthestScroll(const LoopbackServer& server) {
    int furthest = 0;
    for (const HttpRequest& request : server.requests()) {
        if (request.path != "/scrolled") continue;
        const QUrlQuery query(QUrl(QString::fromLatin1(request.target)).query());
        furthest = std::max(furthest, query.queryItemValue(QStringLiteral("y")).toInt());
    }
    return furthest;
}

std::optional<int> selectedOnLift(const LoopbackServer& server) {
    for (const HttpRequest& request : server.requests()) {
        if (request.path != "/lift") continue;
        const QUrlQuery query(QUrl(QString::fromLatin1(request.target)).query());
        return query.queryItemValue(QStringLiteral("selected")).toInt();
    }
    return std::nullopt;
}

} // namespace

// Qt makes the window's native window anew once the page's view needs a GPU surface; the
// touch conversion has to follow it, which the offscreen platform never shows.
TEST(Pointer, MouseDragUnderXScrollsThePageAsAFinger) {
    if (const QString why = XHand::unavailable(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();

    LoopbackServer server;
    server.route("/", [](const HttpRequest&) { return longPage(); });
    for (const char* path : {"/touch", "/lift", "/scrolled", "/ready"})
        server.route(path, [](const HttpRequest&) { return HttpResponse{}; });
    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()}};
    config.environment = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/ready") > 0; }, 60000))
        << app.standardError().constData();

    const auto hand = XHand::find(app.processId());
    ASSERT_TRUE(hand) << "the app's window never showed on the display";

    // One finger from low on the page up towards the bar, in small steps as a hand moves.
    // The engine may still drop touches that come in the first moments after the page is
    // drawn, sooner than any hand; a drag that the page did not see is made again.
    for (int attempt = 0; attempt < 5 && !selectedOnLift(server); ++attempt) {
        ASSERT_TRUE(hand->drag({{180, 650}, {180, 250}}, 400, 20));
        waitUntil([&] { return selectedOnLift(server).has_value(); }, 5000);
    }
    ASSERT_TRUE(selectedOnLift(server)) << "the page saw no drag end";
    EXPECT_EQ(selectedOnLift(server), 0) << "the drag selected text";
    EXPECT_GT(server.requestCount("/touch"), 0) << "the page got no touch from the drag";
    EXPECT_TRUE(waitUntil([&] { return furthestScroll(server) >= 200; }, 15000))
        << "the page scrolled to " << furthestScroll(server);
}
