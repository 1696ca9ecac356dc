// Sharing from real pages in the running app: the share panel tapped with a finger, the
// simulated vendors' clients, and what the page hears back.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"
#include "web/commands/ShareCommands.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace testing_support;

// Checks sharing from page to vendor and back: a table test calls the escape decoder directly, and
// the fixture tests drive a running app. Each fixture test sets `script` before calling start(),
// because the loopback server puts that field into the page when the app requests it. The page
// calls ZVTJSBridge, touches land at points worked out from the panel's layout, and the app's
// journal records the panel, the vendor calls and the alerts. The page reports what its callback
// received by fetching /heard, so the server's request list is the second source of evidence.
TEST(ShareText, EscapesDecodeOnlyWhenTheyFormText) {
    struct Case {
        const char* text;
        bool gbk;
        std::optional<QString> decoded;
    };
    // The flag decides how escaped bytes are read: D6 D0 CE C4 is 中文 in GBK, while UTF-8 needs the
    // six bytes E4 B8 AD E6 96 87 for it. Characters that already stand unescaped pass through
    // under either flag. The failing rows cover a percent sign without two hex digits after it,
    // and a UTF-8 character cut off after two of its three bytes.
    const Case cases[] = {
        {"%D6%D0%CE%C4", true, QStringLiteral("中文")},
        {"%E4%B8%AD%E6%96%87 ok", false, QStringLiteral("中文 ok")},
        {"中文 a%20b", false, QStringLiteral("中文 a b")},
        {"中文 a%20b", true, QStringLiteral("中文 a b")},
        // What does not decode is kept as the page gave it by the caller.
        {"50% off", false, std::nullopt},
        {"100%", true, std::nullopt},
        {"%E4%B8", false, std::nullopt},
        {"%zz", false, std::nullopt},
    };
    // std::nullopt and an empty string are different results, so a refusal to decode can't be
    // mistaken for empty text. fromUtf8 reads the literal itself, whichever charset the case names
    // for its escapes.
    for (const Case& c : cases)
        EXPECT_EQ(commands::percentDecoded(QString::fromUtf8(c.text), c.gbk), c.decoded) << c.text;
}

namespace {

const QSize kScreen(375, 667);

/// The centre of button `index` of `count` on a 375 × 667 screen.
QPoint cell(int index, int count) {
    // Both layouts end at the same height: two rows give 403.56 + 2 × 106.72 = 617, one row gives
    // 510.28 + 106.72 = 617. Five or more buttons need the two-row top.
    const double top = count > 4 ? 403.56 : 510.28;
    const double height = 106.72;
    // index / 4 is integer division and picks the row; index % 4 picks the column, 375 / 4 = 93.75
    // points wide. For cell(1, 7), x = 93.75 + 46.875 = 140.6 and y = 403.56 + 53.36 = 456.9,
    // which round to (141, 457).
    return QPointF(93.75 * (index % 4) + 46.875, top + height * (index / 4) + height / 2).toPoint();
}

/// The colour of a screen picture at a point, whatever the picture's scale.
QColor colourAt(const QImage& shot, QPointF point) {
    // A shot 750 pixels wide gives a ratio of 2, so point (187, 400) is read at pixel (374, 800).
    // One ratio serves both axes, so the picture must keep the screen's proportions.
    const double ratio = shot.width() / double(kScreen.width());
    return shot.pixelColor((point * ratio).toPoint());
}

QString pointText(QPoint p) {
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

QByteArray pngOf(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to take a format from, so the format is named.
    image.save(&buffer, "PNG");
    return bytes;
}

class SharePanelApp : public testing::Test {
protected:
    void SetUp() override {
        // The handler builds the page from the fixture's fields at request time, so a test may
        // fill them in after SetUp but must do so before start(). `heard` is defined ahead of the
        // test's own script, which names it as a callback. The tall red body gives screenshots a
        // known colour and reports taps through /clicked.
        server.route("/", [this](const HttpRequest&) {
            HttpResponse response;
            response.contentType = contentType;
            response.body = "<html><head>" + head +
                            "</head><body style='margin:0;background:#ff0000;height:2000px'"
                            " onclick=\"fetch('/clicked')\"><script>"
                            "function heard(t) { fetch('/heard?' + encodeURIComponent(t)); }\n" +
                            script + "</script></body></html>";
            return response;
        });
        // These fetches need no content back; the requests themselves are the evidence that the
        // tests read.
        for (const char* path : {"/heard", "/clicked"})
            server.route(path, [](const HttpRequest&) { return HttpResponse{}; });
    }

    /// Starts the app with the vendors set up as `vendors` says.
    void start(bool allVendors, const QJsonObject& outcomes, bool openUrl = false) {
        RunningApp::Config config;
        // With all vendors set up, the panel has seven entries when JSControlOpenUrl is off and
        // eight when it is on.
        config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()},
                           {QStringLiteral("is_share"), QStringLiteral("1")},
                           {QStringLiteral("JSControlOpenUrl"), openUrl ? "1" : "0"},
                           {QStringLiteral("jsOpenXCX"), QStringLiteral("1")}};
        const auto type = [](const char* name, const char* scheme) {
            return QVariantMap{
                {QStringLiteral("CFBundleURLName"), QLatin1String(name)},
                {QStringLiteral("CFBundleURLSchemes"), QStringList{QLatin1String(scheme)}}};
        };
        // The URL types decide whether vendor buttons appear: left empty, the panel has none,
        // although the three vendor apps are listed as installed below in either case.
        QVariantList types;
        if (allVendors)
            types = {type("wxId", "wx3003"), type("tencentId", "tencent1001"),
                     type("weiboId", "wb2002")};
        config.info = {{QStringLiteral("CFBundleURLTypes"), types},
                       {QStringLiteral("CFBundleIcons"),
                        QVariantMap{{QStringLiteral("CFBundlePrimaryIcon"),
                                     QVariantMap{{QStringLiteral("CFBundleIconFiles"),
                                                  QStringList{QStringLiteral("AppIcon60x60")}}}}}}};
        config.files = {{QStringLiteral("AppIcon60x60@2x.png"), pngOf({120, 120}, Qt::green)}};
        config.device =
            QJsonObject{{QStringLiteral("network"), QStringLiteral("wifi")},
                        {QStringLiteral("screen"), QJsonObject{{QStringLiteral("width"), 375},
                                                               {QStringLiteral("height"), 667},
                                                               {QStringLiteral("scale"), 2}}},
                        {QStringLiteral("apps"), QJsonArray{"weixin", "mqq", "sinaweibo"}},
                        {QStringLiteral("vendors"), outcomes}};
        app = std::make_unique<RunningApp>(config);
        ASSERT_TRUE(app->start()) << app->standardError().constData();
    }

    // Empty when no panel is recorded within the limit, so tests check it before reading the
    // items.
    std::optional<QJsonObject> panel() const {
        return app->waitForCall(QStringLiteral("sharePanel"), 30000);
    }
    // Turns requests such as /heard?1 back into the callback's texts. mid(7) drops the seven
    // characters of "/heard?" and leaves "1", so it depends on the path used by the page's `heard`
    // function.
    QStringList heard() const {
        QStringList texts;
        for (const HttpRequest& request : server.requests())
            if (request.path == "/heard")
                texts.append(QUrl::fromPercentEncoding(request.target.mid(7)));
        return texts;
    }
    // Counts over the whole journal so far; to notice a new entry, compare with an earlier count.
    int count(const QString& call) const {
        int n = 0;
        for (const QJsonObject& line : app->journal())
            n += line.value(QStringLiteral("call")) == call;
        return n;
    }
    // One point is a tap, several make one drag: (141, 457), (153, 457), (161, 462) is sent as
    // "141,457 153,457 161,462". Tests don't take the "ok" as proof of an effect; they wait for
    // that separately.
    void touch(const QList<QPoint>& path) {
        QStringList points;
        for (const QPoint& p : path)
            points.append(pointText(p));
        EXPECT_EQ(app->send(QStringLiteral("touch"), points.join(QLatin1Char(' '))),
                  QStringLiteral("ok"));
    }
    QImage screenshot() {
        // Counting before the command keeps an older picture from being taken for the new one. The
        // loop below then ends on the last matching entry, which names the newest file. Each
        // picture stays in the device's album, which matters to tests that look there.
        const int before = count(QStringLiteral("screenshot"));
        EXPECT_EQ(app->send(QStringLiteral("screenshot")), QStringLiteral("ok"));
        EXPECT_TRUE(waitUntil([&] { return count(QStringLiteral("screenshot")) > before; }));
        QString file;
        for (const QJsonObject& line : app->journal())
            if (line.value(QStringLiteral("call")) == QLatin1String("screenshot"))
                file = line.value(QStringLiteral("file")).toString();
        return QImage(app->dataDirectory() + QStringLiteral("/device/album/") + file);
    }

    LoopbackServer server;
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray head;
    QByteArray script;
    // Declared last and so destroyed first, while the server and the page fields still exist.
    std::unique_ptr<RunningApp> app;
};

// Error code 0 is a successful share, which the page's callback hears as "1".
const QJsonObject kWeChatShares{
    {QStringLiteral("wechat"),
     QJsonObject{{QStringLiteral("share"), QJsonObject{{QStringLiteral("errCode"), 0}}}}}};

} // namespace

TEST_F(SharePanelApp, APageShareWithoutAddressOrPictureSendsThePageAndTheAppIcon) {
    script = "ZVTJSBridge({methodName:'share', title:'T', content:'C', callbackMethod:'heard'});";
    start(true, kWeChatShares);
    const auto shown = panel();
    ASSERT_TRUE(shown);
    EXPECT_EQ(
        shown->value(QStringLiteral("items")).toArray(),
        QJsonArray({"朋友圈", "微信好友", "QQ空间", "QQ好友", "微博", "系统分享", "复制链接"}));
    // Positions follow the item order checked above: 1 is 微信好友, sent with scene 0, while 0 is 朋友圈,
    // which the GBK test expects with scene 1.
    touch({cell(1, 7)});
    const auto sent = app->waitForCall(QStringLiteral("wechat.send"));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->value(QStringLiteral("kind")), QStringLiteral("webpage"));
    EXPECT_EQ(sent->value(QStringLiteral("scene")).toInt(), 0);
    EXPECT_EQ(sent->value(QStringLiteral("url")), server.url(QStringLiteral("/")).toString());
    EXPECT_EQ(sent->value(QStringLiteral("thumbnailSize")), QStringLiteral("120x120"))
        << "the app icon";
    // The answer still has to travel through the page and the server after the send is recorded,
    // so it gets a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return !heard().isEmpty(); }, 20000));
    EXPECT_EQ(heard(), QStringList{QStringLiteral("1")});
    EXPECT_EQ(app->stop(), 0);
}

TEST_F(SharePanelApp, AGbkPageSharesItsDecodedTitleToTheTimelineAndAPlatformShareAsGiven) {
    // The page source is plain ASCII, so declaring it GBK changes how its escapes are to be read
    // without altering the page.
    contentType = "text/html; charset=GBK";
    script = "ZVTJSBridge({methodName:'ShareImgWithTxt', platform:'WEIXIN', title:'%D6%D0%CE%C4',"
             " content:'50% off', targetUrl:'https://site.test/a'});\n"
             "ZVTJSBridge({methodName:'ShareImgByPlatfrom', platform:'weixin', imageurl:'x'});\n"
             "setTimeout(function () { ZVTJSBridge({methodName:'share', title:'%D6%D0%CE%C4',"
             " content:'50% off', callbackMethod:'heard'}); }, 300);";
    start(true, kWeChatShares);
    // This send needs no panel. Waiting for it before touching anything fixes the order of the two
    // sends, and the loop below relies on that order.
    const auto given = app->waitForCall(QStringLiteral("wechat.send"), 30000);
    ASSERT_TRUE(given);
    // The platform call passes its escapes on untouched, whereas the same title shared through the
    // panel arrives as 中文.
    EXPECT_EQ(given->value(QStringLiteral("title")), QStringLiteral("%D6%D0%CE%C4"));
    EXPECT_EQ(given->value(QStringLiteral("url")), QStringLiteral("https://site.test/a"));
    ASSERT_TRUE(panel());
    touch({cell(0, 7)});
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("wechat.send")) == 2; }));
    QJsonObject timeline;
    // Later entries overwrite earlier ones, which leaves the panel's send, the second of the two.
    for (const QJsonObject& line : app->journal())
        if (line.value(QStringLiteral("call")) == QLatin1String("wechat.send")) timeline = line;
    EXPECT_EQ(timeline.value(QStringLiteral("title")), QStringLiteral("中文"));
    // Each field is decoded by itself: this one can't be decoded and stays as it was, although the
    // title beside it was converted.
    EXPECT_EQ(timeline.value(QStringLiteral("description")), QStringLiteral("50% off"));
    EXPECT_EQ(timeline.value(QStringLiteral("scene")).toInt(), 1);
    ASSERT_TRUE(waitUntil([&] { return heard().contains(QStringLiteral("1")); }, 20000));
    EXPECT_EQ(count(QStringLiteral("wechat.send")), 2) << "\"weixin\" is no platform";
    EXPECT_EQ(app->stop(), 0);
}

TEST_F(SharePanelApp, WithoutVendorsThePanelOffersTheSheetAndTheCopyOnly) {
    script = "ZVTJSBridge({methodName:'share', targetUrl:'https://site.test/x',"
             " callbackMethod:'heard'});";
    start(false, {});
    const auto shown = panel();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->value(QStringLiteral("items")).toArray(),
              QJsonArray({"系统分享", "复制链接"}));
    // Two entries make one row, so the copy button's centre is at y = 510.28 + 53.36 = 563.64 and
    // the touch goes to (141, 564).
    touch({cell(1, 2)});
    const auto copied = app->waitForJournal([](const QJsonObject& line) {
        return line.value(QStringLiteral("call")) == QLatin1String("alert") &&
               line.value(QStringLiteral("title")) == QStringLiteral("复制成功");
    });
    EXPECT_TRUE(copied);
    // Copying ends in the alert; the callback the page named isn't called.
    EXPECT_TRUE(heard().isEmpty());
    EXPECT_EQ(app->stop(), 0);
}

TEST_F(SharePanelApp, ADismissedCutImageShareLeavesThePageInTheAlbum) {
    // The page asks once it shows, at a tap.
    script = "document.body.onclick = function () {"
             " ZVTJSBridge({methodName:'shareCutImage', callbackMethod:'heard'}); };";
    start(false, {});
    // Pure red at this point shows that the page has been painted and can be tapped and captured.
    ASSERT_TRUE(waitUntil([&] { return colourAt(screenshot(), {187, 400}) == QColor(Qt::red); }));
    std::optional<QJsonObject> shown;
    ASSERT_TRUE(waitUntil([&] {
        // A tap may come too early for the page to react, so it is repeated, with a short wait
        // each time, until a panel is recorded.
        touch({{187, 400}});
        shown = app->waitForCall(QStringLiteral("sharePanel"), 500);
        return shown.has_value();
    }));
    EXPECT_EQ(shown->value(QStringLiteral("items")).toArray(), QJsonArray({"系统分享"}));
    // A single entry means one row starting at 510.28, so y = 200 lies above the buttons and
    // dismisses the panel.
    touch({{187, 200}});
    ASSERT_TRUE(app->waitForCall(QStringLiteral("album.saveImage")));
    const QDir album(app->dataDirectory() + QStringLiteral("/device/album"));
    QStringList files = album.entryList(QDir::Files, QDir::Time);
    // screenshot() stored its own pictures in this album, so they are taken out before the count.
    files.removeIf(
        [](const QString& name) { return name.startsWith(QLatin1String("Screenshot")); });
    ASSERT_EQ(files.size(), 1);
    const QImage saved(album.filePath(files.first()));
    ASSERT_FALSE(saved.isNull());
    // Cross-multiplying compares the proportions exactly, without division: 750 × 667 and 1334 ×
    // 375 are both 500250.
    EXPECT_EQ(saved.width() * kScreen.height(), saved.height() * kScreen.width()) << "the screen";
    EXPECT_EQ(colourAt(saved, {187, 400}), QColor(Qt::red)) << "the page, before any panel";
    EXPECT_EQ(app->stop(), 0);
}

TEST_F(SharePanelApp, EightTargetsTakeOnlyCleanTapsOverTheLivePage) {
    script = "ZVTJSBridge({methodName:'share', title:'T', callbackMethod:'heard'});";
    start(true, kWeChatShares, true);
    const auto shown = panel();
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->value(QStringLiteral("items")).toArray().size(), 8);

    // The page shows through the dim above the grid; the grid starts at 403.56.
    ASSERT_TRUE(waitUntil([&] {
        // One picture serves both checks, so the two points show the same moment. The wait ends
        // once red shows just above the grid's edge and white just below it.
        const QImage shot = screenshot();
        return colourAt(shot, {20, 401}).red() > 200 &&
               colourAt(shot, {20, 406}) == QColor(Qt::white);
    }));
    const QColor dimmed = colourAt(screenshot(), {187, 300});
    // The bare page would read 255 and 0 here, so both values show the dim lying over it.
    EXPECT_NEAR(dimmed.red(), 227, 3);
    EXPECT_NEAR(dimmed.green(), 23, 3);

    // Press, drag within the button, release: nothing. Then a double tap shares once.
    const QPoint session = cell(1, 8);
    // The drag ends at (161, 462), still inside the button's column, which runs from 93.75 to
    // 187.5.
    touch({session, session + QPoint(12, 0), session + QPoint(20, 5)});
    touch({session});
    touch({session});
    ASSERT_TRUE(app->waitForCall(QStringLiteral("wechat.send")));
    ASSERT_TRUE(waitUntil([&] { return heard().contains(QStringLiteral("1")); }, 20000));
    // Counted after the page has its answer, which gives a second send from the double tap time to
    // appear.
    EXPECT_EQ(count(QStringLiteral("wechat.send")), 1);

    // Once the panel has gone the page takes taps again.
    ASSERT_TRUE(waitUntil([&] {
        // The first taps may still meet the closing panel, so tapping goes on until the page's own
        // click handler reports one.
        touch({{187, 150}});
        return server.requestCount("/clicked") > 0;
    }));
    EXPECT_EQ(app->stop(), 0);
}

// One share at a time: a second media share would set the one result block when its own
// thumbnail arrives, and take the first one's answer if that came later.
TEST_F(SharePanelApp, MusicWithoutItsThumbnailAndAMiniProgramStillAnswer) {
    // The thumbnail can't be loaded with this answer; the music share must go out all the same,
    // with zero thumbnail bytes.
    server.route("/missing.png", [](const HttpRequest&) {
        HttpResponse response;
        response.status = 404;
        return response;
    });
    script = "ZVTJSBridge({methodName:'ShareMusic', platform:'WEIXIN', title:'M',"
             " musicUrl:'https://site.test/m', thumbImgUrl: location.origin + '/missing.png',"
             " callbackMethod:'heard'});\n"
             "ZVTJSBridge({methodName:'OpenMiniProgram', name:'gh_1', path:'p', type:'2',"
             " callbackMethod:'heard'});";
    const QJsonObject outcomes{
        {QStringLiteral("wechat"),
         QJsonObject{
             {QStringLiteral("share"), QJsonObject{{QStringLiteral("errCode"), 0}}},
             {QStringLiteral("miniProgram"), QJsonObject{{QStringLiteral("errCode"), -2}}}}}};
    start(true, outcomes);
    const auto music = app->waitForCall(QStringLiteral("wechat.send"), 30000);
    ASSERT_TRUE(music);
    EXPECT_EQ(music->value(QStringLiteral("kind")), QStringLiteral("music"));
    EXPECT_EQ(music->value(QStringLiteral("thumbnailBytes")).toInt(), 0);
    const auto launched = app->waitForCall(QStringLiteral("wechat.launchMiniProgram"));
    ASSERT_TRUE(launched);
    // The page gave the type as the text '2'; it reaches WeChat as a number.
    EXPECT_EQ(launched->value(QStringLiteral("type")).toInt(), 2);
    // WeChat's refusal of the mini program is "0", the music's success "1".
    ASSERT_TRUE(waitUntil([&] { return heard().size() == 2; }, 20000));
    // The two answers may arrive in either order, so the test looks for both texts and not for a
    // sequence.
    EXPECT_TRUE(heard().contains(QStringLiteral("1")));
    EXPECT_TRUE(heard().contains(QStringLiteral("0")));
    // The mini program is recorded under its own call name, which leaves the music as the single
    // wechat.send.
    EXPECT_EQ(count(QStringLiteral("wechat.send")), 1);
    EXPECT_EQ(app->stop(), 0);
}
