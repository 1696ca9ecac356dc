// The shell's own pictures and motions as the running program shows them: the pull-to-refresh
// animation, the cleaning box, the guide fading into the app, the photo browser pushing in and
// out, and the left menu's background while the pane slides. Everything is read from the
// window's pixels over time.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/TestImages.h"
#include "support/Wait.h"
#include "support/XHand.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

QJsonObject phone() {
    return {{QStringLiteral("network"), QStringLiteral("wifi")},
            {QStringLiteral("screen"), QJsonObject{{QStringLiteral("width"), 375},
                                                   {QStringLiteral("height"), 667},
                                                   {QStringLiteral("scale"), 2}}}};
}

QByteArray png(const QColor& colour, QSize size = QSize(375, 667)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return encodedImage(image);
}

bool near(const QColor& a, const QColor& b, int tolerance = 24) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

/// The colour at a point; the app's screenshots are in points.
QColor at(const QImage& shot, double x, double y) {
    return shot.pixelColor(int(x), int(y));
}

/// Where two shots differ inside `area` (points), in points; empty when nowhere.
QRect differences(const QImage& a, const QImage& b, const QRect& area) {
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!near(a.pixelColor(x, y), b.pixelColor(x, y), 12)) found |= QRect(x, y, 1, 1);
    return found;
}

/// A page of one colour that reports once it has been drawn, and runs `onTap` on a tap.
HttpResponse plainPage(const char* colour, const QByteArray& onTap = {}) {
    HttpResponse response;
    response.body = "<html><head><meta name='viewport' content='width=device-width'></head>"
                    "<body style='margin:0;height:100vh;background:" +
                    QByteArray(colour) +
                    "'><script>"
                    "addEventListener('click', () => { fetch('/clicked');" +
                    onTap +
                    "});"
                    "addEventListener('load', () => requestAnimationFrame(() =>"
                    " requestAnimationFrame(() => fetch('/ready'))));"
                    "</script></body></html>";
    return response;
}

class Animations : public testing::Test {
protected:
    void SetUp() override {
        for (const char* path : {"/ready", "/clicked"})
            server.route(path, [](const HttpRequest&) { return HttpResponse{}; });
    }

    void start(QVariantMap settings, QMap<QString, QByteArray> files = {},
               QMap<QString, QString> environment = {}) {
        RunningApp::Config config;
        settings.insert(QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString());
        config.settings = settings;
        config.files = files;
        config.device = phone();
        config.environment = environment;
        app = std::make_unique<RunningApp>(config);
        ASSERT_TRUE(app->start()) << app->standardError().constData();
    }

    bool pageDrawn(int count = 1) {
        return waitUntil([&] { return server.requestCount("/ready") >= count; }, 60000);
    }

    /// Taps the page until it hears the tap: the engine drops touches in the first moments
    /// after a load.
    bool tapPage(const QString& point) {
        const int before = server.requestCount("/clicked");
        return waitUntil(
            [&] {
                app->send(QStringLiteral("touch"), point);
                return waitUntil([&] { return server.requestCount("/clicked") > before; }, 500);
            },
            20000);
    }

    /// Screenshots for up to `milliseconds`, until `look` holds for one; whether it did.
    bool seen(const std::function<bool(const QImage&)>& look, int milliseconds = 4000) {
        QDeadlineTimer deadline(milliseconds);
        while (!deadline.hasExpired()) {
            const QImage shot = app->screenshot();
            if (!shot.isNull() && look(shot)) return true;
        }
        return false;
    }

    LoopbackServer server;
    std::unique_ptr<RunningApp> app;
};

} // namespace

// The shell's own animation plays in the header of a pulled page when the bundle has none.
TEST_F(Animations, APullShowsAMovingAnimationInTheHeader) {
    int loads = 0;
    server.route("/", [&loads](const HttpRequest&) {
        // The reload never ends, so the header stays while the shots are taken.
        HttpResponse response = plainPage("white");
        response.neverAnswer = ++loads > 1;
        return response;
    });
    start({{QStringLiteral("is_Refresh"), QStringLiteral("1")}});
    ASSERT_TRUE(pageDrawn());
    ASSERT_EQ(app->send(QStringLiteral("touch"),
                        QStringLiteral("187,150 187,210 187,270 187,330 187,390 187,450")),
              QStringLiteral("ok"));
    ASSERT_TRUE(waitUntil([&] { return loads >= 2; })) << "the pull reloaded nothing";

    // Once the page has come to rest below the header, only the header's animation changes
    // from shot to shot: in a square about 30 points high in the middle.
    QImage before = app->screenshot();
    QImage settled;
    ASSERT_TRUE(seen([&](const QImage& shot) {
        const bool still = differences(before, shot, QRect(0, 60, 375, 300)).isEmpty();
        before = shot;
        if (still) settled = shot;
        return still;
    })) << "the page never came to rest";
    QRect moved;
    EXPECT_TRUE(seen([&](const QImage& shot) {
        moved = differences(settled, shot, QRect(100, 0, 175, 60));
        return moved.height() >= 15;
    })) << "the header shows no moving picture";
    EXPECT_LE(moved.height(), 32);
    EXPECT_LE(moved.width(), 32);
    EXPECT_NEAR(moved.center().x(), 187, 3);
}

// The cache is cleaned behind a white box with its label in black and a moving picture.
TEST_F(Animations, CleaningTheCacheShowsTheWhiteBoxWithItsAnimation) {
    server.route("/", [](const HttpRequest&) {
        return plainPage("rgb(0,0,120)", "ZVTJSBridge({methodName: 'cleanCache'});");
    });
    start({{QStringLiteral("JSControlCleanCache"), QStringLiteral("1")}});
    ASSERT_TRUE(pageDrawn());
    ASSERT_TRUE(tapPage(QStringLiteral("187,500")));

    // The box lies in the middle of the window: white beside the picture and the label,
    // black letters in its lower part.
    const auto boxShown = [](const QImage& shot) {
        if (!near(at(shot, 187.5 - 45, 333.5), Qt::white)) return false;
        int ink = 0;
        for (int x = 150; x < 225; ++x)
            for (int y = 340; y < 380; ++y)
                if (at(shot, x, y).lightness() < 60) ++ink;
        return ink > 30;
    };
    QImage first;
    ASSERT_TRUE(seen([&](const QImage& shot) {
        first = shot;
        return boxShown(shot);
    })) << "no white box with a black label";
    // Its picture moves while it shows.
    const QRect picture(163, 280, 48, 52);
    EXPECT_TRUE(seen([&](const QImage& shot) {
        return boxShown(shot) && !differences(first, shot, picture).isEmpty();
    })) << "the box's picture stands still";
}

// Entering the app from the guide fades the guide into the page beneath, never into white.
TEST_F(Animations, TheGuideFadesIntoTheAppBeneath) {
    server.route("/", [](const HttpRequest&) { return plainPage("rgb(0,160,0)"); });
    start({{QStringLiteral("is_guid_images"), QStringLiteral("1")},
           {QStringLiteral("Guide_images"), QStringList{QStringLiteral("guide.png")}}},
          {{QStringLiteral("guide.png"), png(QColor(230, 0, 0))}});
    ASSERT_TRUE(pageDrawn());
    ASSERT_TRUE(seen([](const QImage& shot) {
        return near(at(shot, 187, 333), QColor(230, 0, 0));
    })) << "the guide never showed";

    // A single page enters at a tap.
    ASSERT_EQ(app->send(QStringLiteral("touch"), QStringLiteral("187,333")), QStringLiteral("ok"));
    QColor halfway;
    EXPECT_TRUE(seen([&](const QImage& shot) {
        const QColor c = at(shot, 187, 333);
        halfway = c;
        return c.red() > 50 && c.red() < 190 && c.green() > 30;
    })) << "no shot between the guide and the page";
    // Red over green, without white in it.
    EXPECT_LT(halfway.blue(), 40) << halfway.name().toStdString();
    EXPECT_TRUE(
        seen([](const QImage& shot) { return near(at(shot, 187, 333), QColor(0, 160, 0)); }));
}

// The photo browser pushes in from the right over the page, and out to the right again when
// its back button is tapped; its black comes over the page while it does.
TEST_F(Animations, ThePhotoBrowserPushesInAndOut) {
    const QByteArray open =
        "ZVTJSBridge({methodName: 'OpenImages', imgs: [location.origin + '/photo.png']});";
    server.route("/", [&open](const HttpRequest&) { return plainPage("rgb(0,160,0)", open); });
    server.route("/photo.png", [](const HttpRequest&) {
        HttpResponse response;
        response.contentType = "image/png";
        response.body = png(QColor(230, 0, 0), QSize(100, 100));
        return response;
    });
    start({});
    ASSERT_TRUE(pageDrawn());
    const QColor page(0, 160, 0);
    const auto isPage = [&page](const QColor& c) { return near(c, page); };

    ASSERT_TRUE(tapPage(QStringLiteral("187,500")));
    // Half way in: the page still on the left, the browser's dark on the right.
    EXPECT_TRUE(seen([&](const QImage& shot) {
        return isPage(at(shot, 20, 600)) && at(shot, 355, 600).lightness() < 100;
    })) << "the browser never stood beside the page";
    ASSERT_TRUE(seen([&](const QImage& shot) {
        return at(shot, 20, 600).lightness() < 30 && at(shot, 355, 600).lightness() < 30 &&
               near(at(shot, 187, 333), QColor(230, 0, 0));
    })) << "the browser never showed its photo on black";

    // The back button sits at the left of the top bar, 20 points down on this screen.
    ASSERT_EQ(app->send(QStringLiteral("touch"), QStringLiteral("25,42")), QStringLiteral("ok"));
    EXPECT_TRUE(seen([&](const QImage& shot) {
        return isPage(at(shot, 20, 600)) && at(shot, 355, 600).lightness() < 30;
    })) << "the page never came back beside the leaving browser";
    EXPECT_TRUE(seen([&](const QImage& shot) {
        return isPage(at(shot, 20, 600)) && isPage(at(shot, 355, 600));
    }));
}

// The left menu's background picture stays behind its rows while the main pane slides aside.
TEST_F(Animations, TheLeftMenuKeepsItsPictureWhileThePaneSlides) {
    if (const QString why = XHand::unavailable(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    server.route("/", [](const HttpRequest&) { return plainPage("white"); });
    const QColor picture(200, 0, 200);
    start({{QStringLiteral("is_left_menu"), QStringLiteral("1")},
           {QStringLiteral("Slidertype"), QStringLiteral("0")},
           {QStringLiteral("is_swipe"), QStringLiteral("2")},
           {QStringLiteral("LeftBGImage"), QStringLiteral("menu_bg")},
           {QStringLiteral("leftMenuTextColor"), QStringLiteral("ffffff")},
           {QStringLiteral("leftMenu"),
            QVariantList{QVariantMap{{QStringLiteral("menuText"), QStringLiteral("刷新")},
                                     {QStringLiteral("menuType"), QStringLiteral("7")}}}}},
          {{QStringLiteral("menu_bg.png"), png(picture)}},
          {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}});
    ASSERT_TRUE(pageDrawn());
    const auto hand = XHand::find(app->processId());
    ASSERT_TRUE(hand) << "the app's window never showed on the display";

    // A finger drags the pane half way open and rests there.
    ASSERT_TRUE(hand->press(QPoint(30, 400)));
    for (int x = 40; x <= 180; x += 10)
        ASSERT_TRUE(hand->moveTo(QPoint(x, 400)));
    // Left of the sliding pane, where no row lies, the menu's picture shows.
    EXPECT_TRUE(seen([&](const QImage& shot) {
        return near(at(shot, 30, 550), picture) && near(at(shot, 80, 300), picture);
    })) << "the menu's background is covered while the pane slides";
    ASSERT_TRUE(hand->release());
}

// A title alone in the floating menu keeps a button's 15 points; a title under an icon is 12.
TEST_F(Animations, TheFloatingMenusTitlesAloneAreLargerThanUnderAnIcon) {
    server.route("/", [](const HttpRequest&) { return plainPage("rgb(0,0,120)"); });
    const auto entry = [](const char* image) {
        return QVariantMap{{QStringLiteral("floatMenuItemTitle"), QStringLiteral("分享")},
                           {QStringLiteral("floatMenuItemImage"), QString::fromLatin1(image)},
                           {QStringLiteral("floatMenuItemFunction"), QStringLiteral("0")}};
    };
    start({{QStringLiteral("isFloatMenu"), QStringLiteral("1")},
           {QStringLiteral("floatMenuList"), QVariantList{entry(""), entry("icon")}}},
          {{QStringLiteral("icon.png"), png(QColor(0, 90, 255), QSize(80, 80))}});
    ASSERT_TRUE(pageDrawn());
    // The button comes to rest at the left edge, 100 points down.
    std::optional<QJsonObject> opened;
    ASSERT_TRUE(waitUntil([&] {
        app->send(QStringLiteral("touch"), QStringLiteral("30,125"));
        opened = app->waitForCall(QStringLiteral("floatMenu"), 500);
        return opened.has_value();
    })) << "the floating menu never opened";
    const QJsonArray box = opened->value(QStringLiteral("frame")).toArray();
    const QJsonArray items = opened->value(QStringLiteral("items")).toArray();
    ASSERT_EQ(items.size(), 2);
    const auto frame = [&box](const QJsonArray& item) {
        return QRect(box[0].toInt() + item[0].toInt(), box[1].toInt() + item[1].toInt(),
                     item[2].toInt(), item[3].toInt());
    };
    const QRect alone = frame(items[0].toArray());
    const QRect under = frame(items[1].toArray());
    // How wide the white letters run: the same two characters, so in proportion to the size.
    const auto inkWidth = [](const QImage& shot, const QRect& area) {
        int left = -1, right = -1;
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y) {
                const QColor c = shot.pixelColor(x, y);
                if (c.lightness() > 170 && c.hslSaturation() < 60) {
                    if (left < 0) left = x;
                    right = x;
                    break;
                }
            }
        return left < 0 ? 0 : right - left + 1;
    };
    // Once the box has faded in, both titles stay as they are.
    int large = 0, small = 0;
    ASSERT_TRUE(seen([&](const QImage& shot) {
        const int l = inkWidth(shot, alone), s = inkWidth(shot, under);
        const bool still = l > 0 && s > 0 && l == large && s == small;
        large = l;
        small = s;
        return still;
    })) << "the box never came to rest";
    // 15 against 12 points.
    EXPECT_GE(large * 100, small * 115) << large << " against " << small;
}
