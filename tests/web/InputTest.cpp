// Real touches on real pages. These run alone: a machine busy with other engines draws a
// page's touch regions late.

#include "EngineFixture.h"
#include "ui/TouchInput.h"

using engine_test::EngineTest;
using testing_support::HttpRequest;
using testing_support::waitUntil;

TEST_F(EngineTest, TheMouseActsAsAFingerOnPages) {
    server.route("/", [](const HttpRequest&) {
        return html("<html><body style='margin:0'><div id='top' style='height:3000px'>tall"
                    "</div><script>window.touches = 0;"
                    "addEventListener('touchstart', () => ++window.touches);</script>"
                    "</body></html>");
    });
    ui::TouchInput finger(window.windowHandle());
    ASSERT_TRUE(loadAndWait(server.url("/")));
    ASSERT_TRUE(view->widget()->focusProxy());
    EXPECT_TRUE(view->widget()->focusProxy()->testAttribute(Qt::WA_AcceptTouchEvents));
    EXPECT_TRUE(waitUntil([&] { return view->contentsSize().height() >= 3000; }));
    waitForFrames();

    QWindow* handle = window.windowHandle();
    // A busy machine may draw the page's touch regions late; a drag that reached nothing is
    // made again.
    bool moved = false;
    for (int attempt = 0; attempt < 5 && !moved; ++attempt) {
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(180, 500));
        for (int y = 480; y >= 100; y -= 20)
            QTest::mouseMove(handle, QPoint(180, y));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(180, 100));
        moved = waitUntil(
            [&] {
                return evaluate(QStringLiteral("window.touches")).toInt() >= 1 &&
                       view->scrollPosition().y() > 100;
            },
            3000);
    }
    // The page got a touch, and the drag scrolled it as a finger would.
    EXPECT_TRUE(moved);
    ASSERT_FALSE(seen.scrolls.isEmpty());
    EXPECT_GT(seen.scrolls.last().y(), 100);
}
