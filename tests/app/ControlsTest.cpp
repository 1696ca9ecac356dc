// Native controls under a person's finger in the real app on the X display: the guide pages,
// the video player's seek bar, the left menu and the floating button, driven by xdotool at a
// hand's pace and read back from the window's pixels.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/TestImages.h"
#include "support/Wait.h"
#include "support/XHand.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

QByteArray pngOf(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return encodedImage(image);
}

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

std::string name(QColor colour) {
    return colour.name().toStdString();
}

/// The app on a 375 × 667 phone at scale 2, its window on the display.
class NativeControls : public testing::Test {
protected:
    void SetUp() override {
        if (const QString why = XHand::unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        server.route("/", [this](const HttpRequest&) {
            HttpResponse response;
            response.body = "<html><head><meta name='viewport' content='width=device-width'>"
                            "</head><body style='margin:0;background:#ff0000;height:3000px'>"
                            "<script>" +
                            script +
                            "addEventListener('load',()=>requestAnimationFrame(()=>"
                            "requestAnimationFrame(()=>fetch('/ready'))));</script></body></html>";
            return response;
        });
        server.route("/ready", [](const HttpRequest&) { return HttpResponse{}; });
    }

    void start(QVariantMap settings, QMap<QString, QByteArray> files = {}) {
        settings.insert(QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString());
        RunningApp::Config config;
        config.settings = settings;
        config.files = files;
        config.environment = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}};
        config.device =
            QJsonObject{{QStringLiteral("network"), QStringLiteral("wifi")},
                        {QStringLiteral("screen"), QJsonObject{{QStringLiteral("width"), 375},
                                                               {QStringLiteral("height"), 667},
                                                               {QStringLiteral("scale"), 2}}}};
        app = std::make_unique<RunningApp>(config);
        ASSERT_TRUE(app->start()) << app->standardError().constData();
        hand = XHand::find(app->processId());
        ASSERT_TRUE(hand) << "the app's window never showed on the display";
    }

    void waitForPage() {
        ASSERT_TRUE(waitUntil([&] { return server.requestCount("/ready") > 0; }, 60000))
            << app->standardError().constData();
    }

    /// The colour at a point of the window's real pixels, in points.
    QColor colourAt(QPoint point) const {
        const QImage shot = hand->grab();
        if (shot.isNull()) return {};
        const double ratio = shot.width() / double(hand->size().width());
        return shot.pixelColor((QPointF(point) * ratio).toPoint());
    }

    /// Waits until every point shows `colour`.
    bool showsEverywhere(QColor colour, const QList<QPoint>& points, int milliseconds = 10000) {
        return waitUntil(
            [&] {
                const QImage shot = hand->grab();
                if (shot.isNull()) return false;
                const double ratio = shot.width() / double(hand->size().width());
                for (const QPoint& point : points)
                    if (!near(shot.pixelColor((QPointF(point) * ratio).toPoint()), colour))
                        return false;
                return true;
            },
            milliseconds);
    }

    LoopbackServer server;
    QByteArray script;
    std::unique_ptr<RunningApp> app;
    std::optional<XHand> hand;
};

} // namespace

// A paging row turns on a quick flick as on a phone, not only past half the page; a slow drag
// short of half the page springs back.
TEST_F(NativeControls, AGuidePageTurnsOnAShortFlickAndSpringsBackFromASlowDrag) {
    const QColor pages[] = {QColor(250, 120, 0), QColor(0, 160, 80), QColor(120, 0, 200)};
    start({{QStringLiteral("is_guid_images"), QStringLiteral("1")},
           {QStringLiteral("Guide_images"), QStringList{"g1.png", "g2.png", "g3.png"}}},
          {{QStringLiteral("g1.png"), pngOf({375, 667}, pages[0])},
           {QStringLiteral("g2.png"), pngOf({375, 667}, pages[1])},
           {QStringLiteral("g3.png"), pngOf({375, 667}, pages[2])}});
    const QList<QPoint> wholePage{{10, 300}, {187, 300}, {365, 300}};
    ASSERT_TRUE(showsEverywhere(pages[0], wholePage, 30000)) << name(colourAt({187, 300}));

    // A fifth of the width in a twentieth of a second.
    ASSERT_TRUE(hand->drag({{300, 300}, {225, 300}}, 50, 5));
    EXPECT_TRUE(showsEverywhere(pages[1], wholePage)) << name(colourAt({187, 300}));

    // Less than half the width, slowly, and the finger rests before it lifts.
    ASSERT_TRUE(hand->dragAndHold({{300, 300}, {140, 300}}, 900, 300, 20));
    EXPECT_TRUE(showsEverywhere(pages[1], wholePage)) << name(colourAt({187, 300}));

    // A flick back turns back.
    ASSERT_TRUE(hand->drag({{100, 300}, {175, 300}}, 50, 5));
    EXPECT_TRUE(showsEverywhere(pages[0], wholePage)) << name(colourAt({187, 300}));
}

// The seek bar follows the finger: the handle, dragged along the groove, stays under it.
TEST_F(NativeControls, TheSeekBarOfTheVideoPlayerFollowsADrag) {
    QFile video(QStringLiteral(APPSHELL_SOURCE_DIR "/example/demo.mp4"));
    ASSERT_TRUE(video.open(QIODevice::ReadOnly));
    const QByteArray clip = video.readAll();
    server.route("/demo.mp4", [clip](const HttpRequest&) {
        HttpResponse response;
        response.contentType = "video/mp4";
        response.body = clip;
        return response;
    });
    script = "addEventListener('load',()=>setTimeout(()=>ZVTJSBridge({methodName:'playVideo',"
             "videoUrl:location.origin+'/demo.mp4',title:'T'}),300));";
    start({{QStringLiteral("interceptVideo"), QStringLiteral("1")}});
    waitForPage();
    // The player turns the phone: 667 × 375, the groove from x 72 to 595 along the bottom bar.
    ASSERT_TRUE(waitUntil([&] { return hand->size().width() > hand->size().height(); }, 30000));
    const int y = 375 - 22;
    const auto handleAt = [&](int from, int to) {
        const QImage shot = hand->grab();
        if (shot.isNull()) return -1;
        const double ratio = shot.width() / double(hand->size().width());
        int whitest = -1;
        for (int x = from; x <= to; ++x) {
            // The handle is a white disc 14 points wide; the groove beside it is 3 points high.
            const QColor above = shot.pixelColor(QPointF(x * ratio, (y - 5) * ratio).toPoint());
            if (near(above, Qt::white)) {
                whitest = x;
                break;
            }
        }
        return whitest;
    };
    // Playing carries the handle to the right; the finger takes it back to the left, where
    // playing never brings it on its own.
    ASSERT_TRUE(waitUntil([&] { return handleAt(300, 600) > 0; }, 30000));
    const int from = handleAt(300, 600) + 7;
    const int to = 150;
    ASSERT_TRUE(hand->press({from, y}));
    for (int step = 1; step <= 20; ++step)
        ASSERT_TRUE(hand->moveTo({from + (to - from) * step / 20, y}));
    // Held there, the handle stays under the finger whatever the video does meanwhile.
    EXPECT_TRUE(waitUntil([&] { return std::abs(handleAt(72, 600) + 7 - to) < 12; }, 5000))
        << "the handle is at " << handleAt(72, 600) + 7 << ", the finger at " << to;
    ASSERT_TRUE(hand->release());
}

// A tap on the menu's empty area below its last row closes the pane, as one on its background.
TEST_F(NativeControls, ATapBelowTheLastRowOfTheLeftMenuClosesIt) {
    start({{QStringLiteral("is_left_menu"), QStringLiteral("1")},
           {QStringLiteral("is_swipe"), QStringLiteral("2")},
           {QStringLiteral("Slidertype"), QStringLiteral("2")},
           {QStringLiteral("leftMenu"),
            QVariantList{QVariantMap{{QStringLiteral("menuText"), QStringLiteral("首页")},
                                     {QStringLiteral("menuType"), QStringLiteral("99")}}}}});
    waitForPage();
    const QColor menu(0x2f, 0x33, 0x3a);
    const QColor page(255, 0, 0);
    ASSERT_TRUE(showsEverywhere(page, {{60, 500}}, 30000)) << name(colourAt({60, 500}));

    ASSERT_TRUE(hand->drag({{10, 400}, {200, 400}, {300, 400}}, 300, 20));
    ASSERT_TRUE(showsEverywhere(menu, {{60, 500}})) << name(colourAt({60, 500}));

    ASSERT_TRUE(hand->tap({60, 500}));
    EXPECT_TRUE(showsEverywhere(page, {{60, 500}})) << name(colourAt({60, 500}));
}

// A drag that the phone cancels (here the app stops being active under the finger) leaves the
// button where the finger left it; only a finished drag glides it to a side.
TEST_F(NativeControls, TheFloatingButtonStaysWhereACancelledDragLeftIt) {
    const QColor magenta(255, 0, 255);
    start({{QStringLiteral("isFloatMenu"), QStringLiteral("1")}},
          {{QStringLiteral("float_bt.png"), pngOf({100, 100}, magenta)}});
    waitForPage();
    // From (100, 100) it glides to the left side.
    ASSERT_TRUE(showsEverywhere(magenta, {{10, 105}, {50, 145}}, 30000))
        << name(colourAt({30, 125}));

    ASSERT_TRUE(hand->press({30, 125}));
    for (int step = 1; step <= 10; ++step)
        ASSERT_TRUE(hand->moveTo({30 + step * 16, 125 + step * 20}));
    ASSERT_TRUE(showsEverywhere(magenta, {{180, 315}, {200, 335}})) << name(colourAt({190, 325}));
    EXPECT_EQ(app->send(QStringLiteral("resign")), QStringLiteral("ok"));
    ASSERT_TRUE(hand->release());
    EXPECT_EQ(app->send(QStringLiteral("activate")), QStringLiteral("ok"));

    // A snap would take it to the right side within a fifth of a second.
    EXPECT_FALSE(showsEverywhere(magenta, {{335, 315}, {355, 335}}, 1500));
    EXPECT_TRUE(showsEverywhere(magenta, {{180, 315}, {200, 335}})) << name(colourAt({190, 325}));

    // A finished drag still glides it to the nearer side.
    ASSERT_TRUE(hand->drag({{190, 325}, {250, 400}}, 300, 10));
    EXPECT_TRUE(showsEverywhere(magenta, {{335, 390}, {355, 410}})) << name(colourAt({345, 400}));
}
