// What the running app hands to the phone's other apps and to the clipboard: a tapped phone
// link, the update alert's store address, and the address a page copies.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const QColor kPage(0, 120, 255);

QJsonObject phone() {
    return {{QStringLiteral("network"), QStringLiteral("wifi")},
            {QStringLiteral("screen"), QJsonObject{{QStringLiteral("width"), 375},
                                                   {QStringLiteral("height"), 667},
                                                   {QStringLiteral("scale"), 2}}}};
}

QList<QJsonObject> calls(const RunningApp& app, const QString& call) {
    QList<QJsonObject> lines;
    for (const QJsonObject& line : app.journal())
        if (line.value(QStringLiteral("call")) == call) lines.append(line);
    return lines;
}

// The screen as the app draws it, in points.
QImage screenshot(RunningApp& app) {
    const qsizetype before = calls(app, QStringLiteral("screenshot")).size();
    EXPECT_EQ(app.send(QStringLiteral("screenshot")), QStringLiteral("ok"));
    EXPECT_TRUE(
        waitUntil([&] { return calls(app, QStringLiteral("screenshot")).size() > before; }));
    const QList<QJsonObject> shots = calls(app, QStringLiteral("screenshot"));
    if (shots.isEmpty()) return {};
    const QImage shot(app.dataDirectory() + QStringLiteral("/device/album/") +
                      shots.last().value(QStringLiteral("file")).toString());
    return shot.scaled(375, 667);
}

bool touch(RunningApp& app, QPoint at) {
    return app.send(QStringLiteral("touch"), QStringLiteral("%1,%2").arg(at.x()).arg(at.y())) ==
           QLatin1String("ok");
}

bool showsPage(const QImage& shot) {
    return !shot.isNull() && shot.pixelColor(187, 400) == kPage;
}

} // namespace

// The link fills the page, so a finger anywhere on it taps the link. A second tap must reach
// the same page: a window stacked over it would take that tap and hand on nothing.
TEST(OutsideApps, ATappedPhoneLinkReachesTheDiallerOnceWithOrWithoutNewWindows) {
    for (const char* newWindows : {"0", "1"}) {
        SCOPED_TRACE(newWindows);
        LoopbackServer server;
        server.route("/", [](const HttpRequest&) {
            HttpResponse page;
            page.body = "<html><head><meta name='viewport' content='width=device-width'></head>"
                        "<body style='margin:0'><a href='tel:10086' style='display:block;"
                        "height:100vh;background:rgb(0,120,255)'>call</a></body></html>";
            return page;
        });
        RunningApp::Config config;
        config.device = phone();
        config.settings = {{QStringLiteral("MainUrl"), server.url().toString()},
                           {QStringLiteral("open_new_window"), QLatin1String(newWindows)}};
        RunningApp app(config);
        ASSERT_TRUE(app.start()) << app.standardError().constData();
        ASSERT_TRUE(waitUntil([&] { return showsPage(screenshot(app)); }, 60000));

        for (qsizetype taps = 1; taps <= 2; ++taps) {
            // A page that is drawn may still be settling its input; a tap that reached
            // nothing is made again.
            ASSERT_TRUE(waitUntil(
                [&] {
                    if (calls(app, QStringLiteral("openUrl")).size() >= taps) return true;
                    touch(app, {187, 400});
                    return waitUntil(
                        [&] { return calls(app, QStringLiteral("openUrl")).size() >= taps; }, 2000);
                },
                30000))
                << "tap " << taps << " handed nothing on";
        }
        EXPECT_EQ(app.send(QStringLiteral("ping")), QStringLiteral("ok"));
        const QList<QJsonObject> opened = calls(app, QStringLiteral("openUrl"));
        ASSERT_EQ(opened.size(), 2);
        for (const QJsonObject& line : opened)
            EXPECT_EQ(line.value(QStringLiteral("url")).toString(), QStringLiteral("tel:10086"));
        EXPECT_TRUE(waitUntil([&] { return showsPage(screenshot(app)); }, 15000));
        EXPECT_EQ(app.stop(), 0);
    }
}

// The store's address is no web address, and still the one the update alert opens.
TEST(OutsideApps, TheUpdateAlertOpensAStoreAddress) {
    LoopbackServer server;
    server.route("/", [](const HttpRequest&) {
        HttpResponse page;
        page.body = "<html><body style='background:rgb(0,120,255)'>home</body></html>";
        return page;
    });
    const QString store = QStringLiteral("itms-apps://itunes.apple.com/app/id1234567?mt=8");
    server.route("/version", [&](const HttpRequest&) {
        const QJsonObject reply{
            {QStringLiteral("code"), QStringLiteral("200")},
            {QStringLiteral("msg"), QStringLiteral("有新版本")},
            {QStringLiteral("datas"), QJsonObject{{QStringLiteral("v_no"), QStringLiteral("12")},
                                                  {QStringLiteral("title"), QStringLiteral("更新")},
                                                  {QStringLiteral("force"), QStringLiteral("1")},
                                                  {QStringLiteral("path"), store}}}};
        HttpResponse response;
        response.contentType = "application/json";
        response.body = QJsonDocument(reply).toJson(QJsonDocument::Compact);
        return response;
    });
    RunningApp::Config config;
    config.device = phone();
    config.settings = {
        {QStringLiteral("MainUrl"), server.url().toString()},
        {QStringLiteral("CheckVersionURL"), server.url(QStringLiteral("/version")).toString()}};
    config.info = {{QStringLiteral("CFBundleVersion"), QStringLiteral("11")}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    const auto alert = app.waitForJournal(
        [](const QJsonObject& line) {
            return line.value(QStringLiteral("call")) == QLatin1String("alert") &&
                   line.value(QStringLiteral("title")) == QStringLiteral("更新");
        },
        30000);
    ASSERT_TRUE(alert) << server.requestCount("/version") << app.standardError().constData();
    ASSERT_EQ(alert->value(QStringLiteral("buttons")).toArray(), QJsonArray{"确定"});

    // The alert's one button is the lowest white row of its panel, over the dimmed page. The
    // panel may still be settling into place: a tap that missed the button is made again.
    const auto opened = [&] { return !calls(app, QStringLiteral("openUrl")).isEmpty(); };
    ASSERT_TRUE(waitUntil(
        [&] {
            if (opened()) return true;
            const QImage shot = screenshot(app);
            if (shot.isNull() || shot.pixelColor(20, 400) == kPage) return false;
            for (int y = shot.height() - 1; y > 20; --y) {
                if (shot.pixelColor(187, y) != QColor(Qt::white)) continue;
                touch(app, {187, y - 20});
                return waitUntil(opened, 2000);
            }
            return false;
        },
        30000))
        << "确定 opened nothing";
    const QList<QJsonObject> lines = calls(app, QStringLiteral("openUrl"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().value(QStringLiteral("url")).toString(), store);
    EXPECT_EQ(app.stop(), 0);
}

// The page copies its own address, reads the clipboard back and follows what it read: the
// text is the encoded address, which leads back to the same page and query.
TEST(OutsideApps, ACopiedAddressIsItsEncodedTextAndLeadsBack) {
    LoopbackServer server;
    server.route("/t", [](const HttpRequest& request) {
        HttpResponse page;
        if (!request.target.contains("again"))
            page.body = "<html><body><script>"
                        "window.read=function(t){new Image().src='/pasted?text='+"
                        "encodeURIComponent(t);location=t.replace('#','&again=1#');};"
                        "ZVTJSBridge({methodName:'copyUrlToClipboard'});"
                        "ZVTJSBridge({methodName:'getClipboardText',callbackMethod:'read'});"
                        "</script></body></html>";
        return page;
    });
    server.route("/pasted", [](const HttpRequest&) { return HttpResponse{}; });
    const QString address = server.url(QStringLiteral("/t")).toString() +
                            QStringLiteral("?q=%E4%B8%AD%20x&r=a%2Bb#h%20i");
    RunningApp::Config config;
    config.device = phone();
    config.settings = {{QStringLiteral("MainUrl"), address},
                       {QStringLiteral("JSControlCopy"), QStringLiteral("1")}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/pasted") > 0; }, 30000));
    QString pasted;
    for (const HttpRequest& request : server.requests())
        if (request.path == "/pasted")
            pasted = QUrlQuery(QUrl(QString::fromLatin1(request.target)).query())
                         .queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
    EXPECT_EQ(pasted, address);
    // The link works as pasted: the query reaches the server as it was sent.
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const HttpRequest& request : server.requests())
                if (request.target.contains("again")) return true;
            return false;
        },
        30000));
    for (const HttpRequest& request : server.requests()) {
        if (request.target.contains("again")) {
            EXPECT_EQ(request.target, QByteArray("/t?q=%E4%B8%AD%20x&r=a%2Bb&again=1"));
        }
    }
    EXPECT_EQ(app.stop(), 0);
}
