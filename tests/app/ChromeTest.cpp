// The chrome of a tabbed app in the running program, as its screenshots show it: per-page
// preferences, and the page commands that hide and colour the bars for a page or for good.

#include "base/Plist.h"
#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/ScriptedPages.h"
#include "support/Wait.h"

#include <QImage>
#include <QJsonObject>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const QColor kPage(0, 0, 255);
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

// Points in the 375 × 667 screen: the bar clear of its buttons and title, the tab bar's
// top row and an empty part of the only tab button.
const QPoint kNavBar(60, 56);
const QPoint kTabBarTop(30, 619);
const QPoint kTabBar(30, 660);
const QPoint kAboveTabBar(30, 616);

QVariantMap entry(const char* pattern, const QVariantMap& keys) {
    QVariantMap result = keys;
    result.insert(QStringLiteral("Url"), QString::fromLatin1(pattern));
    return result;
}

bool near(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 &&
           qAbs(a.blue() - b.blue()) < 24;
}

int darkPixels(const QImage& image, const QRect& area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 80) ++dark;
    return dark;
}

// A tabbed app on one web tab whose pages are blue and take their next script from the test:
// each page asks the server for a step, runs it, and asks again.
class ChromeTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const QByteArray path : {"/home", "/hide", "/next", "/after"})
            server.route(path, [](const HttpRequest&) {
                HttpResponse response;
                response.body = R"(<html><head><meta name=viewport content="width=device-width">
                    <style>html, body { margin: 0; background: #0000ff; height: 3000px }</style>
                    </head><body><script>
                    (function poll() {
                        fetch('/step?at=' + encodeURIComponent(location.pathname))
                            .then(function (r) { return r.text(); })
                            .then(function (s) { if (s) (0, eval)(s); })
                            .catch(function () {})
                            .then(function () { setTimeout(poll, 50); });
                    })();
                    </script></body></html>)";
                return response;
            });
    }

    void start(const QVariantList& preferences = {}) {
        RunningApp::Config config;
        config.device =
            QJsonObject{{QStringLiteral("network"), QStringLiteral("wifi")},
                        {QStringLiteral("screen"), QJsonObject{{QStringLiteral("width"), 375},
                                                               {QStringLiteral("height"), 667},
                                                               {QStringLiteral("scale"), 2}}}};
        config.settings = {
            {QStringLiteral("is_bottom_menu"), QStringLiteral("1")},
            {QStringLiteral("is_nav_menu"), QStringLiteral("1")},
            {QStringLiteral("isNavTitle"), QStringLiteral("0")},
            {QStringLiteral("controlHidenNavBar"), QStringLiteral("1")},
            {QStringLiteral("controlHidenTabBar"), QStringLiteral("1")},
            {QStringLiteral("JSControlTabBar"), QStringLiteral("1")},
            {QStringLiteral("navBackgroundType"), QStringLiteral("0")},
            {QStringLiteral("NavBarBgColor"), QStringLiteral("FFFFFF")},
            {QStringLiteral("NavBarAlpha"), QStringLiteral("1")},
            {QStringLiteral("tabBackgroundType"), QStringLiteral("0")},
            {QStringLiteral("TabbarBgColor"), QStringLiteral("FFFFFF")},
            {QStringLiteral("TabbarAlpha"), QStringLiteral("1")},
            {QStringLiteral("Tabbar"),
             QVariantList{QVariantMap{
                 {QStringLiteral("btn_url"), server.url(QStringLiteral("/home")).toString()},
                 {QStringLiteral("btn_function"), QStringLiteral("\"\"")}}}}};
        if (!preferences.isEmpty())
            config.files.insert(QStringLiteral("PreloadSetting.plist"), plist::toXml(preferences));
        app = std::make_unique<RunningApp>(config);
        ASSERT_TRUE(app->start()) << app->standardError().constData();
        ASSERT_TRUE(onPage(QStringLiteral("/home")));
        ASSERT_TRUE(shows([](const QImage& shot) {
            return near(shot.pixelColor(kNavBar), kWhite) && near(shot.pixelColor(kTabBar), kWhite);
        })) << "the app did not come up with its white bars";
    }

    bool run(const QByteArray& script) { return pages.run(script); }
    bool onPage(const QString& path) { return pages.onPage(path); }
    bool go(const char* path) { return pages.go(path); }
    QImage screenshot() {
        if (app->send(QStringLiteral("screenshot")) != QLatin1String("ok")) return {};
        const auto line = app->waitForJournal([this](const QJsonObject& entry) {
            return entry.value(QStringLiteral("call")).toString() == QLatin1String("screenshot") &&
                   !seenShots.contains(entry.value(QStringLiteral("file")).toString());
        });
        if (!line) return {};
        const QString file = line->value(QStringLiteral("file")).toString();
        seenShots << file;
        return QImage(app->dataDirectory() + QStringLiteral("/device/album/") + file);
    }
    /// Takes screenshots until one satisfies `look`; the bars move in animations.
    bool shows(const std::function<bool(const QImage&)>& look) {
        return waitUntil(
            [&] {
                const QImage shot = screenshot();
                return !shot.isNull() && look(shot);
            },
            20000);
    }
    bool tabBarShown() {
        return shows([](const QImage& shot) { return near(shot.pixelColor(kTabBar), kWhite); });
    }
    bool tabBarHidden() {
        return shows([](const QImage& shot) { return near(shot.pixelColor(kTabBar), kPage); });
    }
    /// The tab bar stays hidden: after the page has loaded, several screenshots agree.
    bool staysHidden() {
        for (int i = 0; i < 3; ++i)
            if (!near(screenshot().pixelColor(kTabBar), kPage)) return false;
        return true;
    }

    LoopbackServer server;
    ScriptedPages pages{server};
    QStringList seenShots;
    std::unique_ptr<RunningApp> app;
};

} // namespace

TEST_F(ChromeTest, PagePreferencesColourTheBarByAddressAndHideTheTabBarForOnePage) {
    ASSERT_NO_FATAL_FAILURE(
        start({entry(".*/a.*", {{QStringLiteral("NavBarShow"), QStringLiteral("1")},
                                {QStringLiteral("NavbarColor"), QStringLiteral("FF0000")}}),
               entry(".*/a?x=1", {{QStringLiteral("NavBarShow"), QStringLiteral("1")},
                                  {QStringLiteral("NavbarColor"), QStringLiteral("00FF00")}}),
               entry(".*/hide", {{QStringLiteral("TabBarShow"), QStringLiteral("0")}})}));
    // The bar sits on the bottom edge, 49 high, over the page.
    EXPECT_TRUE(shows([](const QImage& shot) {
        return near(shot.pixelColor(kAboveTabBar), kPage) &&
               near(shot.pixelColor(kTabBarTop), kWhite);
    }));

    // An address change takes the last entry that matches; "?" is a question mark.
    ASSERT_TRUE(run("history.pushState({}, '', '/a?x=1')"));
    EXPECT_TRUE(shows([](const QImage& shot) { return near(shot.pixelColor(kNavBar), kGreen); }));
    ASSERT_TRUE(run("history.pushState({}, '', '/ax=1')"));
    EXPECT_TRUE(shows([](const QImage& shot) { return near(shot.pixelColor(kNavBar), kRed); }));

    // An entry hides the tab bar; the next page without an entry brings it back, and the
    // bar's own colour too.
    ASSERT_TRUE(go("/hide"));
    EXPECT_TRUE(tabBarHidden());
    ASSERT_TRUE(go("/next"));
    EXPECT_TRUE(tabBarShown());
    EXPECT_TRUE(near(screenshot().pixelColor(kNavBar), kWhite));
    EXPECT_EQ(app->stop(), 0);
}

TEST_F(ChromeTest, HiddenTabBarsComeBackOnTheNextPageUnlessHiddenForGood) {
    ASSERT_NO_FATAL_FAILURE(start());
    // "forever" is not the key this command reads: the next page shows the bar again.
    ASSERT_TRUE(run("ZVTJSBridge({methodName: 'controlBottomTabLayout', show: 0, forever: 1})"));
    EXPECT_TRUE(tabBarHidden());
    ASSERT_TRUE(go("/next"));
    EXPECT_TRUE(tabBarShown());

    // Pages send "foreve": the bar stays hidden on later pages.
    ASSERT_TRUE(run("ZVTJSBridge({methodName: 'controlBottomTabLayout', show: 0, foreve: 1})"));
    EXPECT_TRUE(tabBarHidden());
    ASSERT_TRUE(go("/after"));
    EXPECT_TRUE(staysHidden());

    // Shown for good, then hidden for good by the command made for it.
    ASSERT_TRUE(run("ZVTJSBridge({methodName: 'controlBottomTabLayout', show: 1, foreve: 1})"));
    EXPECT_TRUE(tabBarShown());
    ASSERT_TRUE(run("ZVTJSBridge({methodName: 'tabbarForeverHidden'})"));
    EXPECT_TRUE(tabBarHidden());
    ASSERT_TRUE(go("/next"));
    EXPECT_TRUE(staysHidden());
    EXPECT_EQ(app->stop(), 0);
}

TEST_F(ChromeTest, BarColoursLastAsAskedAndTheStatusBarHides) {
    ASSERT_NO_FATAL_FAILURE(start());
    // Without "forever" the navigation bar's colour lasts.
    ASSERT_TRUE(run("ZVTJSBridge({methodName: 'navbarColor', color: 'FF0000'})"));
    EXPECT_TRUE(shows([](const QImage& shot) { return near(shot.pixelColor(kNavBar), kRed); }));
    // The tab bar's colour for this page only.
    ASSERT_TRUE(run("ZVTJSBridge({methodName: 'tabbarColor', color: 'FF0000', forever: false})"));
    EXPECT_TRUE(shows([](const QImage& shot) { return near(shot.pixelColor(kTabBar), kRed); }));

    ASSERT_TRUE(go("/next"));
    EXPECT_TRUE(tabBarShown());
    EXPECT_TRUE(near(screenshot().pixelColor(kNavBar), kRed));

    // "hidden: false" hides the status bar: its dark clock and signal leave the white bar.
    const QRect statusBar(0, 0, 375, 20);
    ASSERT_TRUE(run("ZVTJSBridge({methodName: 'navbarColor', color: 'FFFFFF'})"));
    EXPECT_TRUE(shows([&](const QImage& shot) { return darkPixels(shot, statusBar) > 20; }));
    ASSERT_TRUE(run("ZVTJSBridge({methodName: 'setStatusBarHidden', hidden: false})"));
    EXPECT_TRUE(shows([&](const QImage& shot) { return darkPixels(shot, statusBar) == 0; }));
    EXPECT_EQ(app->stop(), 0);
}
