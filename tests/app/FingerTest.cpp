// A person's finger on the real app's X window: a long press on a page, a pull held past a
// second, and a right swipe on a secondary page. What they do is read off the window's pixels,
// the journal and the loopback server. These run alone: a busy machine draws touch regions late.

#include "support/CodeImages.h"
#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"
#include "support/XHand.h"

#include <QBuffer>
#include <QJsonArray>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const QString kCode = QStringLiteral("https://site.test/from-the-code");
// The default phone is 375 × 812 and notched; without a bar in the settings the main page fills
// the window, under the status bar.
constexpr int kPageTop = 0;

// Reports what the page asks for on the server: `new Image().src`.
const QByteArray kReport = "<script>function report(p){new Image().src=p;}</script>";

HttpResponse page(const QByteArray& body) {
    HttpResponse response;
    response.body = "<html><head><meta name='viewport' content='width=device-width'>" + kReport +
                    "</head><body style='margin:0'>" + body + "</body></html>";
    return response;
}

// The queries of every request for `path`.
QList<QUrlQuery> queries(const LoopbackServer& server, const QByteArray& path) {
    QList<QUrlQuery> found;
    for (const HttpRequest& request : server.requests())
        if (request.path == path)
            found.append(QUrlQuery(QUrl(QString::fromLatin1(request.target))));
    return found;
}

bool near(QRgb pixel, QColor colour) {
    return std::abs(qRed(pixel) - colour.red()) < 24 &&
           std::abs(qGreen(pixel) - colour.green()) < 24 &&
           std::abs(qBlue(pixel) - colour.blue()) < 24;
}

// Waits until the window's pixel at `point` shows `colour`.
bool showsAt(const XHand& hand, QPoint point, QColor colour, int milliseconds = 15000) {
    return waitUntil(
        [&] {
            const QImage shot = hand.grab();
            return !shot.isNull() && near(shot.pixel(point), colour);
        },
        milliseconds);
}

// The app's visible top-level windows on the display.
int visibleWindows(qint64 processId) {
    const auto found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                QStringLiteral("--pid"), QString::number(processId)});
    return found ? int(found->trimmed().split('\n').size()) : 0;
}

int sheets(const RunningApp& app) {
    int count = 0;
    for (const QJsonObject& entry : app.journal())
        if (entry.value(QStringLiteral("call")) == QLatin1String("actionSheet")) ++count;
    return count;
}

class FingerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString why = XHand::unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }

    std::unique_ptr<RunningApp> start(QVariantMap settings, QVariantMap info = {}) {
        RunningApp::Config config;
        settings.insert(QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString());
        config.settings = settings;
        config.info = info;
        config.environment = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}};
        auto app = std::make_unique<RunningApp>(config);
        EXPECT_TRUE(app->start()) << app->standardError().constData();
        return app;
    }

    LoopbackServer server;
};

// A linked code in a frame 30 and 120 points into the page, with the page's answer reported.
class LongPressTest : public FingerTest {
protected:
    void SetUp() override {
        FingerTest::SetUp();
        if (IsSkipped()) return;
        QBuffer buffer(&qr);
        buffer.open(QIODevice::WriteOnly);
        codeImage(ZXing::BarcodeFormat::QRCode, kCode, {300, 300}).save(&buffer, "PNG");
        server.route("/", [](const HttpRequest&) {
            return page("<script>function qrResult(t){report('/got?t='+encodeURIComponent(t));}"
                        "</script><iframe src='/inner' style='position:absolute; left:30px;"
                        " top:120px; width:320px; height:320px; border:0'></iframe>");
        });
        server.route("/inner", [](const HttpRequest&) {
            return page("<a href='https://site.test/link'><img src='/qr.png'"
                        " onload='requestAnimationFrame(()=>requestAnimationFrame(()=>"
                        "report(\"/ready\")))' style='display:block; width:300px;"
                        " height:300px; margin:10px'></a>");
        });
        server.route("/qr.png", [this](const HttpRequest&) {
            HttpResponse r;
            r.contentType = "image/png";
            r.body = qr;
            return r;
        });
        for (const char* path : {"/ready", "/got"})
            server.route(path, [](const HttpRequest&) { return HttpResponse{}; });
    }

    // The middle of the image, in the window.
    static QPoint onTheCode() { return {30 + 10 + 150, kPageTop + 120 + 10 + 150}; }

    QByteArray qr;
};

} // namespace

// The engine's own desktop menu never opens: the sheet is all a long press shows, the next
// tap reaches the button it is aimed at, and nothing reloads the page.
TEST_F(LongPressTest, ALinkedCodeShowsTheSheetAloneAndTheNextTapReachesIt) {
    auto app = start({{QStringLiteral("is_qcode"), QStringLiteral("1")},
                      {QStringLiteral("longClickSaveImage"), QStringLiteral("1")},
                      {QStringLiteral("longClickCopyImageUrl"), QStringLiteral("1")},
                      {QStringLiteral("JSControlOpenUrl"), QStringLiteral("1")},
                      {QStringLiteral("longClickCopyUrl"), QStringLiteral("1")},
                      {QStringLiteral("qrCallbackType"), QStringLiteral("0")}});
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/ready") > 0; }, 60000))
        << app->standardError().constData();
    const auto hand = XHand::find(app->processId());
    ASSERT_TRUE(hand) << "the app's window never showed on the display";

    // The engine may drop touches in the first moments after the page is drawn, sooner than
    // any hand would come; a press that showed nothing is made again.
    for (int attempt = 0; attempt < 3 && sheets(*app) == 0; ++attempt) {
        ASSERT_TRUE(hand->longPress(onTheCode(), 1400));
        waitUntil([&] { return sheets(*app) > 0; }, 8000);
    }
    const auto sheet = app->waitForCall(QStringLiteral("actionSheet"), 1000);
    ASSERT_TRUE(sheet) << "no sheet after a long press";
    QStringList titles;
    for (const QJsonValue& title : sheet->value(QStringLiteral("buttons")).toArray())
        titles.append(title.toString());
    EXPECT_EQ(titles, QStringList({QStringLiteral("保存图片"), QStringLiteral("二维码识别"),
                                   QStringLiteral("复制图片网址"), QStringLiteral("浏览器打开"),
                                   QStringLiteral("复制网址"), QStringLiteral("取消")}));
    EXPECT_EQ(visibleWindows(app->processId()), 1) << "a second window opened over the page";

    // The sheet at rest: five rows of 57 points and the cancel button 8 below them, over the
    // 34-point bottom inset. The second row reads the code.
    const int sheetTop = 812 - 34 - (5 * 57 + 8 + 57);
    const QPoint decode(187, sheetTop + 57 + 28);
    // At rest, the sheet's white stands over the dimmed page.
    ASSERT_TRUE(waitUntil(
        [&] {
            const QImage shot = hand->grab();
            return !shot.isNull() && near(shot.pixel(187, sheetTop + 4), Qt::white) &&
                   !near(shot.pixel(187, sheetTop - 6), Qt::white);
        },
        15000))
        << "the sheet did not come to rest";
    ASSERT_TRUE(hand->tap(decode));
    ASSERT_TRUE(waitUntil([&] { return !queries(server, "/got").isEmpty(); }, 15000))
        << "the tap did not reach the sheet's button";
    EXPECT_EQ(
        queries(server, "/got").first().queryItemValue(QStringLiteral("t"), QUrl::FullyDecoded),
        kCode);
    EXPECT_EQ(server.requestCount("/"), 1) << "the page was loaded again";
    EXPECT_EQ(visibleWindows(app->processId()), 1);
}

// A finger that pulls the page down and rests there past a second is still pulling: it shows
// no sheet and no menu, and its lift reloads the page once.
TEST_F(LongPressTest, APullHeldPastASecondStaysAPull) {
    auto app = start({{QStringLiteral("is_Refresh"), QStringLiteral("1")},
                      {QStringLiteral("JSControlOpenUrl"), QStringLiteral("1")},
                      {QStringLiteral("longClickCopyUrl"), QStringLiteral("1")}});
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/ready") > 0; }, 60000))
        << app->standardError().constData();
    const auto hand = XHand::find(app->processId());
    ASSERT_TRUE(hand);

    const QPoint from = onTheCode() - QPoint(0, 100);
    for (int attempt = 0; attempt < 3 && server.requestCount("/") < 2; ++attempt) {
        ASSERT_TRUE(hand->press(from));
        for (int step = 1; step <= 10; ++step)
            ASSERT_TRUE(hand->moveTo(from + QPoint(0, 15 * step)));
        // The finger rests on the link, well past a long press, and the page stays pulled.
        ASSERT_TRUE(xdotool({QStringLiteral("sleep"), QStringLiteral("1.5")}));
        const QImage held = hand->grab();
        ASSERT_TRUE(hand->release());
        EXPECT_EQ(sheets(*app), 0) << "a long press was seen in a pull";
        EXPECT_EQ(visibleWindows(app->processId()), 1);
        waitUntil([&] { return server.requestCount("/") >= 2; }, 8000);
        if (server.requestCount("/") >= 2) {
            // While held, the pulled page left the header's grey above it.
            ASSERT_FALSE(held.isNull());
            EXPECT_TRUE(near(held.pixel(187, kPageTop + 40), QColor(0xf2, 0xf2, 0xf2)));
        }
    }
    EXPECT_EQ(server.requestCount("/"), 2) << "the pull did not reload the page once";
}

// A secondary page has no other way back when its bar is hidden: a right swipe anywhere on
// it goes back in its history, one page a swipe, and with none left it leaves the screen.
// With edge swipes on, the page's own history swipe takes it, and the screen's must not step
// back a second time.
TEST_F(FingerTest, ARightSwipeOnASecondaryPageGoesBackAndThenLeaves) {
    const QColor red(0xd0, 0x20, 0x20), green(0x20, 0xa0, 0x40), blue(0x20, 0x40, 0xd0),
        yellow(0xe0, 0xc0, 0x20);
    auto coloured = [](QColor colour, QByteArray name, QByteArray next = {}) {
        return [=](const HttpRequest&) {
            const QByteArray link = next.isEmpty() ? QByteArray()
                                                   : "<a href='/" + next +
                                                         "' style='display:block; height:100%'>"
                                                         "&nbsp;</a>";
            return page("<div style='position:fixed; inset:0; background:" +
                        colour.name().toLatin1() + "'>" + link +
                        "</div><script>addEventListener('pageshow',()=>requestAnimationFrame("
                        "()=>requestAnimationFrame(()=>report('/shown?p=" +
                        name + "'))));</script>");
        };
    };
    server.route("/", coloured(red, "home"));
    server.route("/a", coloured(green, "a", "b"));
    server.route("/b", coloured(blue, "b", "c"));
    server.route("/c", coloured(yellow, "c"));
    server.route("/shown", [](const HttpRequest&) { return HttpResponse{}; });
    qsizetype since = 0;
    auto shown = [&](const QString& name) {
        int count = 0;
        for (const QUrlQuery& query : queries(server, "/shown").mid(since))
            if (query.queryItemValue(QStringLiteral("p")) == name) ++count;
        return count;
    };
    const QVariantMap scheme = {
        {QStringLiteral("CFBundleURLTypes"),
         QVariantList{QVariantMap{
             {QStringLiteral("CFBundleURLName"), QStringLiteral("ZVTUrlScheme")},
             {QStringLiteral("CFBundleURLSchemes"), QStringList{QStringLiteral("demo")}}}}}};
    const QPoint middle(187, 500);
    const QList<QPoint> swipe = {{4, 520}, {260, 530}};

    for (const char* edgeSwipes : {"0", "1"}) {
        SCOPED_TRACE(std::string("is_swipe ") + edgeSwipes);
        since = queries(server, "/shown").size();
        auto app = start({{QStringLiteral("is_swipe"), QString::fromLatin1(edgeSwipes)}}, scheme);
        ASSERT_TRUE(waitUntil([&] { return shown("home") > 0; }, 60000))
            << app->standardError().constData();
        const auto hand = XHand::find(app->processId());
        ASSERT_TRUE(hand);

        ASSERT_EQ(
            app->send(QStringLiteral("open-url"),
                      QStringLiteral("demo://url=") + server.url(QStringLiteral("/a")).toString()),
            QStringLiteral("ok"));
        ASSERT_TRUE(waitUntil([&] { return shown("a") > 0; }, 30000));
        ASSERT_TRUE(showsAt(*hand, middle, green));
        for (const char* next : {"b", "c"}) {
            for (int attempt = 0; attempt < 3 && shown(next) == 0; ++attempt) {
                ASSERT_TRUE(hand->tap(middle));
                waitUntil([&] { return shown(next) > 0; }, 8000);
            }
        }
        ASSERT_TRUE(showsAt(*hand, middle, yellow));

        ASSERT_TRUE(hand->drag(swipe, 250));
        EXPECT_TRUE(showsAt(*hand, middle, blue)) << "the swipe did not go back one page";
        EXPECT_TRUE(waitUntil([&] { return shown("b") >= 2; }));
        ASSERT_TRUE(hand->drag(swipe, 250));
        EXPECT_TRUE(showsAt(*hand, middle, green)) << "the swipe did not go back one page";
        EXPECT_TRUE(waitUntil([&] { return shown("a") >= 2; }));

        ASSERT_TRUE(hand->drag(swipe, 250));
        EXPECT_TRUE(showsAt(*hand, middle, red)) << "the swipe did not leave the secondary page";
        EXPECT_EQ(app->stop(), 0);
    }
}

// Text under a resting finger is selected as on a phone, unless long presses are shielded;
// either way no menu opens and the page sees the finger lift.
TEST_F(FingerTest, TextSelectionFollowsTheLongPressShield) {
    QByteArray text;
    for (int i = 0; i < 40; ++i)
        text += "一行可以选中的文字 words to select ";
    server.route("/", [&](const HttpRequest&) {
        return page("<p style='font-size:22px; margin:0; padding:8px'>" + text +
                    "</p><script>addEventListener('touchend',()=>report('/lift?selected='+"
                    "getSelection().toString().length));addEventListener('load',()=>"
                    "requestAnimationFrame(()=>requestAnimationFrame(()=>report('/ready'))));"
                    "</script>");
    });
    for (const char* path : {"/ready", "/lift"})
        server.route(path, [](const HttpRequest&) { return HttpResponse{}; });

    for (const bool shielded : {true, false}) {
        SCOPED_TRACE(shielded ? "shielded" : "not shielded");
        const int lifts = int(queries(server, "/lift").size());
        auto app = start({{QStringLiteral("ShieldLongPress"),
                           shielded ? QStringLiteral("1") : QStringLiteral("0")},
                          {QStringLiteral("longClickCopyUrl"), QStringLiteral("1")}});
        ASSERT_TRUE(
            waitUntil([&] { return server.requestCount("/ready") > (shielded ? 0 : 1); }, 60000))
            << app->standardError().constData();
        const auto hand = XHand::find(app->processId());
        ASSERT_TRUE(hand);
        // A press that the engine dropped in its first moments is made again.
        for (int attempt = 0; attempt < 3 && queries(server, "/lift").size() == lifts; ++attempt) {
            ASSERT_TRUE(hand->longPress({150, kPageTop + 120}, 1400));
            waitUntil([&] { return queries(server, "/lift").size() > lifts; }, 8000);
            // A menu of the engine's would stand over the page now, and take the next press.
            ASSERT_EQ(visibleWindows(app->processId()), 1) << "a menu opened over the page";
        }
        ASSERT_GT(queries(server, "/lift").size(), lifts) << "the page never saw the finger lift";
        const int selected =
            queries(server, "/lift").last().queryItemValue(QStringLiteral("selected")).toInt();
        if (shielded)
            EXPECT_EQ(selected, 0);
        else
            EXPECT_GT(selected, 0);
        EXPECT_EQ(sheets(*app), 0);
        EXPECT_EQ(app->stop(), 0);
    }
}
