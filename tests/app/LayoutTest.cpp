// The chrome's layout in the running app on a real X display, driven by a hand and read back
// from the window's pixels: the bar after turns, the window after a page that forced landscape,
// a closed up-menu, presented screens over everything, and long titles.

#include "base/Plist.h"
#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/ScriptedPages.h"
#include "support/TestImages.h"
#include "support/Wait.h"
#include "support/XHand.h"

#include <QJsonArray>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const QColor kPage(0, 0, 255);
const QColor kCamera(0, 200, 0);
const QColor kButton(255, 0, 0);

QJsonObject profile(bool notched) {
    const QJsonObject screen = notched ? QJsonObject{{QStringLiteral("width"), 375},
                                                     {QStringLiteral("height"), 812},
                                                     {QStringLiteral("scale"), 3}}
                                       : QJsonObject{{QStringLiteral("width"), 375},
                                                     {QStringLiteral("height"), 667},
                                                     {QStringLiteral("scale"), 2}};
    return {{QStringLiteral("network"), QStringLiteral("wifi")},
            {QStringLiteral("screen"), screen}};
}

// A button picture that shows where its button sits: a dark square with a white cross.
QImage buttonPicture() {
    QImage image(44, 44, QImage::Format_ARGB32);
    image.fill(QColor(30, 30, 30));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 4));
    painter.drawLine(10, 22, 34, 22);
    painter.drawLine(22, 10, 22, 34);
    return image;
}

bool near(const QColor& a, const QColor& b, int tolerance = 40) {
    return qAbs(a.red() - b.red()) < tolerance && qAbs(a.green() - b.green()) < tolerance &&
           qAbs(a.blue() - b.blue()) < tolerance;
}

int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// An app whose pages are blue, titled, report their inner height, and take their next
// script from the test: each page asks the server for a step, runs it, and asks again.
class LayoutApp : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString why = XHand::unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        server.route("/height", [this](const HttpRequest& request) {
            const QUrlQuery query(QUrl::fromEncoded(request.target).query());
            innerHeights.append(query.queryItemValue(QStringLiteral("h")).toInt());
            return HttpResponse{};
        });
        for (const QByteArray path : {"/page", "/other", "/landscape", "/jumped"})
            server.route(path, [this](const HttpRequest&) {
                HttpResponse response;
                response.body = "<html><head><meta name=viewport content='width=device-width'>"
                                "<title>" +
                                title.toUtf8() +
                                "</title><style>html, body { margin: 0; background: #0000ff;"
                                " height: 100% }</style></head><body><script>" +
                                ScriptedPages::pollScript() + "</script></body></html>";
                return response;
            });
    }

    /// Settings of a single-page app on /page with a white bar, its title in black and a left
    /// button; `more` adds to them.
    QVariantMap barSettings(const QVariantMap& more = {}) const {
        QVariantMap settings{
            {QStringLiteral("MainUrl"), server.url(QStringLiteral("/page")).toString()},
            {QStringLiteral("is_nav_menu"), QStringLiteral("1")},
            {QStringLiteral("isNavTitle"), QStringLiteral("1")},
            {QStringLiteral("navBackgroundType"), QStringLiteral("0")},
            {QStringLiteral("NavBarBgColor"), QStringLiteral("FFFFFF")},
            {QStringLiteral("NavBarTitleColor"), QStringLiteral("000000")},
            {QStringLiteral("NavBarAlpha"), QStringLiteral("1")},
            {QStringLiteral("NavBarLeftBtnFunction"), QStringLiteral("7")},
            {QStringLiteral("LeftBtn"), QStringLiteral("button.png")},
            {QStringLiteral("controlHidenNavBar"), QStringLiteral("1")}};
        settings.insert(more);
        return settings;
    }

    void start(const QVariantMap& settings, bool notched = false,
               const QVariantList& preferences = {}, const QJsonObject& device = {}) {
        RunningApp::Config config;
        config.info = info;
        config.device = profile(notched);
        for (auto it = device.begin(); it != device.end(); ++it)
            config.device->insert(it.key(), it.value());
        config.settings = settings;
        config.environment = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}};
        config.files = files;
        config.files.insert(QStringLiteral("button.png"), encodedImage(buttonPicture()));
        if (!preferences.isEmpty())
            config.files.insert(QStringLiteral("PreloadSetting.plist"), plist::toXml(preferences));
        app = std::make_unique<RunningApp>(config);
        ASSERT_TRUE(app->start()) << app->standardError().constData();
        ASSERT_TRUE(onPage(QStringLiteral("/page"))) << app->standardError().constData();
        hand = XHand::find(app->processId());
        ASSERT_TRUE(hand) << "the app's window never showed on the display";
        // The page asks for steps before the engine has drawn it.
        ASSERT_TRUE(waitUntil([&] {
            const QImage shot = hand->grab();
            return !shot.isNull() &&
                   near(shot.pixelColor(shot.width() / 2, shot.height() / 2), kPage);
        })) << "the page never showed";
    }

    bool run(const QByteArray& script) { return pages.run(script); }
    bool onPage(const QString& path) { return pages.onPage(path); }
    bool go(const char* path) { return pages.go(path); }

    /// The page's `innerHeight`, as it reports it when asked.
    std::optional<int> pageHeight() {
        const qsizetype before = innerHeights.size();
        if (!run("new Image().src = '/height?h=' + innerHeight") ||
            !waitUntil([&] { return innerHeights.size() > before; }))
            return std::nullopt;
        return innerHeights.last();
    }

    bool turn(const char* orientation, QSize size) {
        return app->send(QStringLiteral("rotate"), QString::fromLatin1(orientation)) ==
                   QLatin1String("ok") &&
               waitUntil([&] { return hand->size() == size; }, 15000);
    }

    /// The window's pixels in `area` once two grabs in a row agree.
    QImage settled(const QRect& area) {
        QImage last;
        QImage now;
        waitUntil(
            [&] {
                last = std::exchange(now, hand->grab().copy(area));
                return !now.isNull() && now == last;
            },
            20000);
        return now;
    }

    /// Waits until something dark is drawn in `area`, such as the bar's black title.
    bool waitForInk(const QRect& area) {
        return waitUntil([&] {
            const QImage shot = hand->grab().copy(area);
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (qGray(shot.pixel(x, y)) < 80) return true;
            return false;
        });
    }

    /// Waits until the window's pixels in `area` are `expected`; the pixels that differ.
    int differenceAfterWait(const QRect& area, const QImage& expected) {
        int differing = 0;
        waitUntil(
            [&] {
                differing = differingPixels(hand->grab().copy(area), expected);
                return differing == 0;
            },
            15000);
        return differing;
    }

    std::optional<QJsonObject> lastCall(const QString& call) const {
        std::optional<QJsonObject> found;
        for (const QJsonObject& line : app->journal())
            if (line.value(QStringLiteral("call")).toString() == call) found = line;
        return found;
    }
    int calls(const QString& call) const {
        int count = 0;
        for (const QJsonObject& line : app->journal())
            count += line.value(QStringLiteral("call")).toString() == call;
        return count;
    }

    LoopbackServer server;
    /// Extra files of the bundle, and entries of its Info.plist.
    QMap<QString, QByteArray> files;
    QVariantMap info;
    QString title = QStringLiteral("Layout");
    ScriptedPages pages{server};
    QList<int> innerHeights;
    std::unique_ptr<RunningApp> app;
    std::optional<XHand> hand;
};

class BarAfterTurns : public LayoutApp, public ::testing::WithParamInterface<bool> {};

} // namespace

// The bar, its button and title, and the top of the page look the same after the window turned
// away and back, twice, and still after the next page loads. The status bar's clock is left out.
TEST_P(BarAfterTurns, LooksAsBeforeAndStaysSoOnTheNextPage) {
    const bool notched = GetParam();
    start(barSettings(), notched);
    const QSize upright(375, notched ? 812 : 667);
    const int statusBar = notched ? 44 : 20;
    const QRect top(0, statusBar, 375, 120);
    // The title comes with the page's load; the picture to keep is the one that has it.
    ASSERT_TRUE(waitForInk(QRect(60, statusBar, 375 - 120, 44))) << "no title shows";
    const QImage before = settled(top);
    ASSERT_FALSE(before.isNull());
    const std::optional<int> heightBefore = pageHeight();
    ASSERT_TRUE(heightBefore);

    for (const char* side : {"landscape-left", "landscape-right"}) {
        ASSERT_TRUE(turn(side, upright.transposed())) << side;
        ASSERT_TRUE(turn("portrait", upright));
        EXPECT_EQ(differenceAfterWait(top, before), 0) << "after a turn " << side << " and back";
    }

    ASSERT_TRUE(go("/other"));
    EXPECT_EQ(differenceAfterWait(top, before), 0) << "on the next page";
    EXPECT_EQ(pageHeight(), heightBefore);
    EXPECT_EQ(app->stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, BarAfterTurns, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Notched" : "NotNotched"; });

// A phone held upright shows portrait again once the pages allow it: after a page whose
// preferences forced landscape, and after the page command widened the orientations.
TEST_F(LayoutApp, TheWindowFollowsTheUprightDeviceWhenLandscapeIsNoLongerForced) {
    start(barSettings({{QStringLiteral("JSControlOrientation"), QStringLiteral("1")}}), false,
          {QVariantMap{{QStringLiteral("Url"), QStringLiteral(".*/landscape")},
                       {QStringLiteral("ControlOrientation"), QStringLiteral("2")}}});
    const QSize upright(375, 667);
    ASSERT_EQ(hand->size(), upright);

    ASSERT_TRUE(go("/landscape"));
    EXPECT_TRUE(waitUntil([&] { return hand->size() == upright.transposed(); }, 15000));
    ASSERT_TRUE(go("/page"));
    EXPECT_TRUE(waitUntil([&] { return hand->size() == upright; }, 15000))
        << "the window stayed " << hand->size().width() << " × " << hand->size().height();

    ASSERT_TRUE(run("ZVTJSBridge({methodName: 'setScreenOrientation', orientation: '2'})"));
    EXPECT_TRUE(waitUntil([&] { return hand->size() == upright.transposed(); }, 15000));
    ASSERT_TRUE(run("ZVTJSBridge({methodName: 'setScreenOrientation', orientation: '0'})"));
    EXPECT_TRUE(waitUntil([&] { return hand->size() == upright; }, 15000))
        << "the window stayed " << hand->size().width() << " × " << hand->size().height();
    EXPECT_EQ(app->stop(), 0);
}

// A closed up-menu is out of view and takes no tap, however the window turned since it closed.
TEST_F(LayoutApp, AClosedUpMenuTakesNoTapAfterATurn) {
    const QString quotes = QStringLiteral("\"\"");
    const QVariantList tabs{
        QVariantMap{{QStringLiteral("btn_url"), server.url(QStringLiteral("/page")).toString()},
                    {QStringLiteral("btn_function"), quotes},
                    {QStringLiteral("btn_txt"), QStringLiteral("页")}},
        QVariantMap{
            {QStringLiteral("btn_url"), QString()},
            {QStringLiteral("btn_function"), QStringLiteral("10")},
            {QStringLiteral("btn_txt"), QStringLiteral("菜单")},
            {QStringLiteral("btn_upItems"),
             QVariantList{QVariantMap{{QStringLiteral("displayName"), QStringLiteral("第一行")},
                                      {QStringLiteral("jumpToUrl"),
                                       server.url(QStringLiteral("/jumped")).toString()}}}}}};
    start(barSettings({{QStringLiteral("is_bottom_menu"), QStringLiteral("1")},
                       {QStringLiteral("controlHidenTabBar"), QStringLiteral("1")},
                       {QStringLiteral("tabBackgroundType"), QStringLiteral("0")},
                       {QStringLiteral("TabbarBgColor"), QStringLiteral("FFFFFF")},
                       {QStringLiteral("TabbarAlpha"), QStringLiteral("1")},
                       {QStringLiteral("Tabbar"), tabs}}));
    const QSize upright(375, 667);
    const QSize turned = upright.transposed();

    // Opened and closed while turned, where the menu sits far to the right.
    ASSERT_TRUE(turn("landscape-left", turned));
    // The second of two tabs, and its menu's one row clear of the row's text.
    const QPoint menuTab(turned.width() * 3 / 4, turned.height() - 20);
    const QPoint firstRow(turned.width() / 2 + 10, turned.height() - 49 - 20);
    ASSERT_TRUE(hand->tap(menuTab));
    ASSERT_TRUE(waitUntil([&] { return near(hand->grab().pixelColor(firstRow), Qt::white); }))
        << "the menu did not open";
    ASSERT_TRUE(hand->tap(menuTab));
    ASSERT_TRUE(waitUntil([&] { return near(hand->grab().pixelColor(firstRow), kPage); }))
        << "the menu did not close";

    // Upright again, the page shows where the closed menu's old frame would reach in.
    ASSERT_TRUE(turn("portrait", upright));
    const QPoint oldFrame(upright.width() - 10, turned.height() + 20);
    const QImage shot = settled(QRect(QPoint(0, 0), upright));
    EXPECT_TRUE(near(shot.pixelColor(oldFrame), kPage)) << "a closed menu shows at the edge";
    ASSERT_TRUE(hand->tap(oldFrame));

    // Opened on purpose, its row runs once: the tap before ran nothing.
    const QPoint uprightTab(upright.width() * 3 / 4, upright.height() - 20);
    const QPoint uprightRow(upright.width() / 2 + 10, upright.height() - 49 - 20);
    ASSERT_TRUE(hand->tap(uprightTab));
    ASSERT_TRUE(waitUntil([&] { return near(hand->grab().pixelColor(uprightRow), Qt::white); }));
    ASSERT_TRUE(hand->tap(uprightRow));
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/jumped") > 0; }, 15000));
    EXPECT_EQ(server.requestCount("/jumped"), 1) << "the tap beside the page ran the menu's row";
    EXPECT_EQ(app->stop(), 0);
}

// A turn while a secondary page covers the tab bar leaves the tab bar as it was once the page
// goes back.
TEST_F(LayoutApp, TheTabBarIsAsBeforeAfterATurnUnderAPushedPage) {
    info.insert(
        QStringLiteral("CFBundleURLTypes"),
        QVariantList{QVariantMap{
            {QStringLiteral("CFBundleURLName"), QStringLiteral("ZVTUrlScheme")},
            {QStringLiteral("CFBundleURLSchemes"), QStringList{QStringLiteral("layout")}}}});
    const QString quotes = QStringLiteral("\"\"");
    const QVariantList tabs{
        QVariantMap{{QStringLiteral("btn_url"), server.url(QStringLiteral("/page")).toString()},
                    {QStringLiteral("btn_function"), quotes},
                    {QStringLiteral("btn_txt"), QStringLiteral("页")}},
        QVariantMap{{QStringLiteral("btn_url"), server.url(QStringLiteral("/other")).toString()},
                    {QStringLiteral("btn_function"), quotes},
                    {QStringLiteral("btn_txt"), QStringLiteral("另一页")}}};
    start(barSettings({{QStringLiteral("is_bottom_menu"), QStringLiteral("1")},
                       {QStringLiteral("controlHidenTabBar"), QStringLiteral("1")},
                       {QStringLiteral("tabBackgroundType"), QStringLiteral("0")},
                       {QStringLiteral("TabbarBgColor"), QStringLiteral("FFFFFF")},
                       {QStringLiteral("TabbarAlpha"), QStringLiteral("1")},
                       {QStringLiteral("BackBtn"), QStringLiteral("button.png")},
                       {QStringLiteral("Tabbar"), tabs}}),
          true);
    const QSize upright(375, 812);
    const QRect bottom(0, upright.height() - 140, upright.width(), 140);
    const QImage before = settled(bottom);
    ASSERT_FALSE(before.isNull());

    ASSERT_EQ(
        app->send(QStringLiteral("open-url"), QStringLiteral("layout://url=") +
                                                  server.url(QStringLiteral("/other")).toString()),
        QStringLiteral("ok"));
    ASSERT_TRUE(onPage(QStringLiteral("/other")));
    ASSERT_TRUE(turn("landscape-left", upright.transposed()));
    ASSERT_TRUE(turn("portrait", upright));
    // The secondary page's back button sits where the bar's left button does.
    ASSERT_TRUE(hand->tap(QPoint(30, 66)));
    EXPECT_EQ(differenceAfterWait(bottom, before), 0);
    EXPECT_EQ(app->stop(), 0);
}

namespace {

// A scanner presented from the floating menu, from a page command and from the left menu: the
// camera's green picture covers the whole window, floating button included, and a tap where
// the button sits reaches the scanner rather than opening the floating menu.
class PresentedScanner : public LayoutApp {
protected:
    void startWithScanner() {
        QImage green(375, 667, QImage::Format_RGB32);
        green.fill(kCamera);
        ASSERT_TRUE(green.save(folder.filePath(QStringLiteral("green.png"))));
        QImage red(50, 50, QImage::Format_RGB32);
        red.fill(kButton);
        files.insert(QStringLiteral("float_bt.png"), encodedImage(red));
        QVariantMap settings = barSettings(
            {{QStringLiteral("is_qcode"), QStringLiteral("1")},
             {QStringLiteral("isFloatMenu"), QStringLiteral("1")},
             {QStringLiteral("floatMenuList"),
              QVariantList{
                  QVariantMap{{QStringLiteral("floatMenuItemTitle"), QStringLiteral("扫一扫")},
                              {QStringLiteral("floatMenuItemFunction"), QStringLiteral("1")}}}},
             {QStringLiteral("is_left_menu"), QStringLiteral("1")},
             {QStringLiteral("Slidertype"), QStringLiteral("0")},
             {QStringLiteral("leftMenuTextColor"), QStringLiteral("FFFFFF")},
             {QStringLiteral("NavBarLeftBtnFunction"), QStringLiteral("9")},
             {QStringLiteral("leftMenu"),
              QVariantList{QVariantMap{{QStringLiteral("menuText"), QStringLiteral("扫一扫")},
                                       {QStringLiteral("menuType"), QStringLiteral("1")}}}}});
        start(settings, false, {},
              {{QStringLiteral("camera"), folder.filePath(QStringLiteral("green.png"))}});
        // The button's own picture shows before anything is presented.
        ASSERT_TRUE(waitUntil([&] { return near(hand->grab().pixelColor(kFloatButton), kButton); }))
            << "the floating button did not show";
    }

    /// Waits for the scanner's camera; then the window shows the camera everywhere the scanner
    /// draws no chrome of its own, and a tap on the button's place opens no floating menu.
    void expectScannerOnTop(const char* from) {
        ASSERT_TRUE(waitUntil([&] { return calls(QStringLiteral("camera.start")) > starts; }))
            << "no scanner from " << from;
        ++starts;
        const int menus = calls(QStringLiteral("floatMenu"));
        for (const QPoint point : {kFloatButton, QPoint(360, 400), QPoint(20, 600)})
            EXPECT_TRUE(waitUntil([&] {
                const QColor seen = hand->grab().pixelColor(point);
                return seen.green() > 2 * seen.red() && seen.green() > 2 * seen.blue();
            })) << "the scanner does not cover "
                << point.x() << "," << point.y() << " from " << from;
        ASSERT_TRUE(hand->tap(kFloatButton));
        // The scanner's back button closes it; the tap before it has been handled by then.
        ASSERT_TRUE(hand->tap(QPoint(25, 42)));
        ASSERT_TRUE(waitUntil([&] { return calls(QStringLiteral("camera.stop")) >= starts; }))
            << "the scanner's back button did not close it";
        EXPECT_EQ(calls(QStringLiteral("floatMenu")), menus)
            << "the tap on the scanner opened the floating menu";
        ASSERT_TRUE(waitUntil([&] { return near(hand->grab().pixelColor(kFloatButton), kButton); }))
            << "the floating button did not come back";
    }

    const QPoint kFloatButton{30, 125};
    QTemporaryDir folder;
    int starts = 0;
};

} // namespace

TEST_F(PresentedScanner, CoversTheWholeWindowFromEveryOpener) {
    startWithScanner();

    // From the floating menu: the button opens it, its only item scans.
    ASSERT_TRUE(hand->tap(kFloatButton));
    ASSERT_TRUE(waitUntil([&] { return lastCall(QStringLiteral("floatMenu")).has_value(); }));
    const QJsonObject menu = *lastCall(QStringLiteral("floatMenu"));
    const QJsonArray frame = menu.value(QStringLiteral("frame")).toArray();
    const QJsonArray item = menu.value(QStringLiteral("items")).toArray().at(0).toArray();
    const QPoint itemCentre(frame.at(0).toInt() + item.at(0).toInt() + item.at(2).toInt() / 2,
                            frame.at(1).toInt() + item.at(1).toInt() + item.at(3).toInt() / 2);
    ASSERT_TRUE(hand->tap(itemCentre));
    expectScannerOnTop("the floating menu");

    // From a page command.
    ASSERT_TRUE(run("ZVTJSBridge({methodName: 'qrcoder', callbackMethod: 'cb'})"));
    expectScannerOnTop("a page");

    // From the left menu, open beside the main pane's picture.
    ASSERT_TRUE(hand->tap(QPoint(30, 42)));
    ASSERT_TRUE(waitUntil([&] { return !near(hand->grab().pixelColor(20, 400), kPage); }))
        << "the left menu did not open";
    settled(QRect(0, 0, 375, 667));
    // The menu's table starts 20 points down, its first row after a header of 20.
    ASSERT_TRUE(hand->tap(QPoint(60, 20 + 20 + 25)));
    expectScannerOnTop("the left menu");
    EXPECT_EQ(app->stop(), 0);
}

// A title too long for the bar keeps its first letters and ends in "…"; the bar's title row
// is 60 points in from either side.
TEST_F(LayoutApp, ALongTitleEndsInAnEllipsisAndStartsAtItsFirstLetter) {
    title =
        QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    start(barSettings());
    const QRect row(60, 20, 375 - 120, 44);
    ASSERT_TRUE(waitForInk(row)) << "no title shows";
    const QImage shot = settled(row);
    ASSERT_FALSE(shot.isNull());
    auto inked = [&](int x, int y) { return qGray(shot.pixel(x, y)) < 128; };
    int first = -1, last = -1;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            if (inked(x, y)) {
                if (first < 0) first = x;
                last = x;
            }
    ASSERT_GE(first, 0) << "no title shows";
    EXPECT_GT(first, 1) << "the title is cut at its start";
    EXPECT_LT(last, shot.width() - 2) << "the title is cut at its end";

    // The ellipsis: the last three marks are dots on the baseline, lower than any letter.
    struct Mark {
        int top, bottom;
    };
    QList<Mark> marks;
    bool inMark = false;
    for (int x = last; x >= 0; --x) {
        int top = -1, bottom = -1;
        for (int y = 0; y < shot.height(); ++y)
            if (inked(x, y)) {
                if (top < 0) top = y;
                bottom = y;
            }
        if (top < 0) {
            inMark = false;
            continue;
        }
        if (!inMark) {
            if (marks.size() == 3) break;
            marks.append({top, bottom});
        }
        marks.last().top = std::min(marks.last().top, top);
        marks.last().bottom = std::max(marks.last().bottom, bottom);
        inMark = true;
    }
    ASSERT_EQ(marks.size(), 3);
    for (const Mark& mark : marks)
        EXPECT_LE(mark.bottom - mark.top, 4) << "the title ends in a letter, not in dots";
    EXPECT_EQ(app->stop(), 0);
}
