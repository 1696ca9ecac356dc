// The left menu in the window of a real slide container over a real page, driven by real taps:
// its layout in the three slide styles, its advertisement, red packet and cache rows, and the
// rows that hand work to the main page. These run alone: a busy machine draws pages late.

#include "backends/linux/FileKeychain.h"
#include "backends/simulator/SimulatedSocial.h"
#include "backends/webengine/Engine.h"
#include "base/Folders.h"
#include "base/Journal.h"
#include "base/UserDefaults.h"
#include "platform/UrlOpener.h"
#include "screens/LeftViewController.h"
#include "screens/QRCodeResultController.h"
#include "screens/SliderViewController.h"
#include "screens/ViewController.h"
#include "shell/RootNavigationContoller.h"
#include "shell/SlideSetup.h"
#include "support/FakeDevice.h"
#include "support/LoopbackServer.h"
#include "support/TestBundle.h"
#include "support/Wait.h"
#include "ui/Alerts.h"
#include "ui/NavigationStack.h"
#include "ui/PhoneWindow.h"
#include "ui/SharePanel.h"
#include "ui/TouchInput.h"
#include "web/PWKWebView.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// Decodes as UTF-8, which the Chinese titles and messages in this file need; it serves for values
// as well as for keys.
QString key(const char* name) {
    return QString::fromUtf8(name);
}

// Encodes a picture of one flat colour in memory. Because the colour is uniform, a test can sample
// any point well inside the drawn picture and know what to expect there.
QByteArray png(const QColor& colour, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Creates the parent folders first, since QFile does not. The result is true only if the file
// opened and the write took all the bytes, so a folder that could not be made shows up as a failed
// open.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Compares channel by channel and ignores alpha. With the default tolerance, (0, 200, 0) matches
// (16, 190, 5) but not (17, 200, 0), as one channel beyond the limit is enough to fail.
bool near(const QColor& a, const QColor& b, int tolerance = 16) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Takes a point in window coordinates and scales it to the pixels of the shot. At a ratio of 2,
// the point (120, 640) reads the pixel (240, 1280); without the scaling the samples would land in
// the wrong part of the menu.
QColor pixel(const QImage& shot, QPointF at) {
    return shot.pixelColor((at * shot.devicePixelRatio()).toPoint());
}

// The picture names carry no extension; they refer to menu_icon.png and menu_arrow.png, which
// start writes into the bundle. Rows without an address keep menuUrl as an empty text rather than
// leaving the entry out.
QVariantMap row(const char* text, const char* type, const char* url = "") {
    return {{key("menuText"), key(text)},
            {key("menuType"), key(type)},
            {key("menuUrl"), key(url)},
            {key("menuImage"), key("menu_icon")},
            {key("menuRightImage"), key("menu_arrow")},
            {key("menuLineColor"), key("3a3f47")}};
}

// Takes every address and keeps it.
class RecordingOpener : public platform::UrlOpener {
public:
    bool canOpen(const QUrl&) const override { return true; }
    // Goes through openAddress, so an address lands in the one list as text whichever way it was
    // opened.
    bool open(const QUrl& url) override { return openAddress(url.toString()); }
    bool openAddress(const QString& address) override {
        opened << address;
        return true;
    }
    bool openSettings() override { return false; }
    QStringList opened;
};

// Holds one running shell per test. SetUp prepares just the device and the server's routes; a test
// calls start itself, because its settings have to be installed before the screens are built.
// Changes to the device's size belong before that call too.
class LeftMenuTest : public ::testing::Test {
protected:
    // Chromium refuses to run as root with its sandbox on. The variable has to be in the
    // environment before the first engine starts, hence the suite's setup and not a single test's.
    static void SetUpTestSuite() {
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

    void SetUp() override {
        device.screen.size = QSize(375, 667);
        device.screen.mode = QSize(750, 1334);
        server.route("/", [](const HttpRequest&) {
            HttpResponse r;
            r.body = "<html><body style='background:#ff0000'>main</body></html>";
            return r;
        });
        server.route("/elsewhere", [](const HttpRequest&) {
            HttpResponse r;
            r.body = "<html><body>elsewhere</body></html>";
            return r;
        });
        // The reply names its picture by an address on this same server, so the menu makes two
        // requests before the strip can show anything: the feed, then the picture.
        server.route("/adv", [this](const HttpRequest&) {
            HttpResponse r;
            r.contentType = "application/json";
            r.body = QJsonDocument::fromVariant(
                         QVariantMap{
                             {key("code"), key("200")},
                             {key("datas"), QVariantMap{{key("ad_pic"), server.url(key("/ad.png"))},
                                                        {key("ad_type"), key("1")}}}})
                         .toJson();
            return r;
        });
        // Has the size that the layout test expects of the strip, and a green that differs clearly
        // from the menu's dark background and from the page's red.
        server.route("/ad.png", [](const HttpRequest& request) {
            return HttpResponse::file(png(QColor(0, 200, 0), QSize(247, 49)), "image/png", request);
        });
        // Answers any request to this path alike, whatever was posted. Tests therefore tell the
        // requests apart by their bodies, through packetRequests, and not by the reply.
        server.route("/public/adv/index/appcount", [this](const HttpRequest&) {
            HttpResponse r;
            r.contentType = "application/json";
            r.body =
                QJsonDocument::fromVariant(QVariantMap{{key("code"), key("200")},
                                                       {key("url"), server.url(key("/packet"))},
                                                       {key("title"), key("红包")},
                                                       {key("redpacket_id"), key("77")}})
                    .toJson();
            return r;
        });
        server.route("/packet", [](const HttpRequest&) {
            HttpResponse r;
            r.body = "<html><body>packet</body></html>";
            return r;
        });
    }

    // The window goes first, while the engine behind its pages still exists. The engine is unset
    // before it is destroyed, so that PWKWebView keeps no pointer to a dead object. The opener and
    // the WeChat client can be locals of a test body, so their pointers must not last into the
    // next test.
    void TearDown() override {
        window.reset();
        platform::Platform::current().keychain = nullptr;
        platform::Platform::current().wechat = nullptr;
        platform::Platform::current().opener = nullptr;
        PWKWebView::setEngine(nullptr);
        engine.reset();
    }

    // Tests tap rows by index, so the order at the end matters: 0 refreshes, 1 clears the cache, 2
    // is the red packet and 3 has an address. A test switches a feature off by removing its entry;
    // sharing is not switched on here, so tests that need it add is_share.
    QVariantMap baseSettings(const char* sliderType) const {
        QVariantMap elsewhere = row("别处", "9");
        elsewhere.insert(key("menuUrl"), server.url(key("/elsewhere")).toString());
        return {{key("is_left_menu"), key("1")},
                {key("Slidertype"), key(sliderType)},
                {key("is_nav_menu"), key("1")},
                {key("NavBarAlpha"), key("1")},
                {key("NavBarBgColor"), key("3478f6")},
                {key("LeftBGImage"), key("menu_bg")},
                {key("LeftAppNameColor"), key("ffffff")},
                {key("leftMenuTextColor"), key("ffffff")},
                {key("is_left_menu_top_image"), key("1")},
                {key("is_left_menu_top_image_circle"), key("1")},
                {key("is_leftAdve"), key("1")},
                {key("api_adve"), server.url(key("/adv")).toString()},
                {key("is_clear_cache"), key("1")},
                {key("leftMenu"), QVariantList{row("刷新", "7"), row("清除缓存", "3"),
                                               row("红包", "13"), elsewhere}}};
    }

    // Builds everything in the order in which the parts depend on one another: data folder,
    // bundle, keychain and engine, then the window and its screens. Both arguments are taken by
    // value, so the caller's maps stay as they were.
    void start(QVariantMap settings, QVariantMap extraInfo = {}) {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(Folders::setCurrent(dir.filePath(key("data"))));
        const QString bundle = dir.filePath(key("bundle"));
        QDir().mkpath(bundle);
        for (auto [name, colour, size] :
             {std::tuple{"menu_bg.png", QColor(0x22, 0x2b, 0x45), QSize(375, 667)},
              std::tuple{"menu_icon.png", QColor(255, 200, 0), QSize(48, 48)},
              std::tuple{"menu_arrow.png", QColor(0, 0, 0), QSize(32, 32)},
              std::tuple{"AppIcon60x60.png", QColor(0, 120, 255), QSize(120, 120)}})
            ASSERT_TRUE(writeFile(bundle + QLatin1Char('/') + key(name), png(colour, size)));
        // The provider's red packet comes from the loopback server; the picture from the feed.
        settings.insert(key("is_left_menu"), settings.value(key("is_left_menu"), key("1")));
        // Both services point at the loopback server. Its root address ends in a slash, which
        // chopped(1) removes so that a path starting with a slash can be appended without doubling
        // it. The icon list names AppIcon60x60, the one icon file written above.
        QVariantMap info{
            {key("CFBundleIdentifier"), key("com.example.leftmenu")},
            {key("CFBundleDisplayName"), key("示例")},
            {key("CFBundleIcons"),
             QVariantMap{{key("CFBundlePrimaryIcon"),
                          QVariantMap{{key("CFBundleIconFiles"),
                                       QVariantList{key("AppIcon40x40"), key("AppIcon60x60")}}}}}},
            {key("Services"),
             QVariantMap{{key("provider"), server.url(key("/")).toString().chopped(1)},
                         {key("counting"), server.url(key("/")).toString().chopped(1)}}}};
        // Runs after the defaults, so an entry given by the test replaces the default of that name
        // as a whole; nested maps are not merged.
        for (auto it = extraInfo.cbegin(); it != extraInfo.cend(); ++it)
            info.insert(it.key(), it.value());
        ASSERT_TRUE(testing_support::installBundle(bundle, settings, info));
        UserDefaults::standard().setObject(key("firstOpen"), key("0"));
        // The red packet's request carries the device identifier.
        keychain = std::make_unique<FileKeychain>(dir.filePath(key("keychain")));
        platform::Platform::current().keychain = keychain.get();
        // Has to be in place before the main page is created below, since that page's web view
        // runs on it. It takes the fake device's reachability by address, so the device must
        // outlive it.
        engine = std::make_unique<webengine::Engine>(&device.reachability);
        PWKWebView::setEngine(engine.get());
        window = std::make_unique<ui::PhoneWindow>();
        root = new RootNavigationContoller();
        slider = SliderViewController::sharedSliderController();
        page = new ViewController();
        page->setBeginUrl(server.url().toString());
        // The main page is set before setUpSlideContainer runs, and the left screen is fetched
        // after it. If the container ends up with another kind of left screen, the cast yields
        // null and the assertion stops here instead of at a later use of menu.
        slider->setCanShowLeft(true);
        slider->setMainVC(page);
        setUpSlideContainer(slider, window->size());
        menu = qobject_cast<LeftViewController*>(slider->LeftVC());
        ASSERT_TRUE(menu);
        root->setRoot(slider);
        window->setRootScreen(root);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Waits until the main page has an address at all, so tests do not begin with a page that
        // has not started to load. This is the longest wait in the fixture.
        ASSERT_TRUE(
            waitUntil([this] { return !page->myWebView()->myWebView()->url().isEmpty(); }, 30000));
    }

    void open() {
        // The call toggles.
        if (!slider->showingLeft()) slider->showLeftViewController();
        // Both conditions are needed: the menu can count as shown while it is still sliding, and a
        // row position read at that moment would be out of date when the tap arrives.
        ASSERT_TRUE(
            waitUntil([this] { return slider->showingLeft() && !slider->isMoving(); }, 5000));
    }

    // Where a row is in the window.
    QRect rowInWindow(int index) const {
        // The table gives the row in its own coordinates, with scrolling taken into account, and
        // mapTo moves that into the window. The result holds only until the table scrolls or the
        // menu moves, so it is computed afresh for each tap.
        LeftMenuTable* table = menu->myTabelVeiw();
        const QRect local = table->rectForRow(index);
        return QRect(table->mapTo(window.get(), local.topLeft()), local.size());
    }

    void tapRow(int index) {
        // The click goes to the window, not straight to the table, so it takes the normal route to
        // whatever lies under that point.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, rowInWindow(index).center());
    }

    // The refreshes of a named packet; the main page asks for its start packet with type 98.
    QList<QUrlQuery> packetRequests() const {
        // Collects the posts in the order in which the server lists them, which lets a test use
        // first() and last(). A request without a form body parses to an empty query and drops
        // out, as does the start packet's type 98.
        QList<QUrlQuery> posts;
        for (const HttpRequest& request : server.requests()) {
            const QUrlQuery post(QString::fromUtf8(request.body));
            if (request.path == "/public/adv/index/appcount" &&
                post.queryItemValue(key("type")) == key("99"))
                posts << post;
        }
        return posts;
    }

    int stackDepth() const { return int(root->screens().size()); }

    // Taps the share row (the first) and waits for the panel that it opens.
    ui::YPopView* openSharePanel() {
        // Returns null after a failed wait. ASSERT cannot be used in a function that returns a
        // value, so callers have to check the pointer before they use it. It opens the menu
        // itself, so it also works when an earlier share has closed it.
        open();
        tapRow(0);
        ui::YPopView* panel = nullptr;
        EXPECT_TRUE(waitUntil(
            [&] {
                panel = window->findChild<ui::YPopView*>();
                return panel != nullptr;
            },
            15000));
        return panel;
    }

    static QStringList titlesOf(const ui::YPopView* panel) {
        QStringList titles;
        for (const auto& item : panel->items())
            titles << item->title;
        return titles;
    }

    // Taps the panel's item of that title and waits for the panel to go.
    void tapItem(ui::YPopView* panel, const QString& title) {
        // indexOf gives -1 for a title that the panel does not offer; the assertion stops there,
        // before the index is used to ask for a button's frame.
        const int index = int(titlesOf(panel).indexOf(title));
        ASSERT_GE(index, 0);
        const QPoint centre = panel->centerView()->buttonFrame(index).center().toPoint();
        // The guard turns null when the panel is deleted, whereas the plain pointer would dangle.
        // After this call the caller must not touch the panel again. Waiting for its end also
        // keeps a later findChild from returning the old panel.
        QPointer<ui::YPopView> gone(panel);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          panel->mapTo(window.get(), centre));
        EXPECT_TRUE(waitUntil([&] { return gone.isNull(); }, 5000));
    }

    // The WeChat app id in the bundle's address types.
    static QVariantMap wechatId() {
        // Goes to start as extraInfo. Tests that leave it out run with a bundle that has no such
        // id.
        return {
            {key("CFBundleURLTypes"),
             QVariantList{QVariantMap{{key("CFBundleURLName"), key("wxId")},
                                      {key("CFBundleURLSchemes"), QVariantList{key("wx1234")}}}}}};
    }

    // Members are destroyed in reverse order, so the device and the folder outlive the server,
    // keychain, engine and window that are declared after them and may still use them.
    FakeDevice device;
    QTemporaryDir dir;
    testing_support::LoopbackServer server;
    std::unique_ptr<FileKeychain> keychain;
    std::unique_ptr<webengine::Engine> engine;
    std::unique_ptr<ui::PhoneWindow> window;
    // These four are set by start and own nothing here. They are null until it runs, and a second
    // call replaces them.
    RootNavigationContoller* root = nullptr;
    SliderViewController* slider = nullptr;
    ViewController* page = nullptr;
    LeftViewController* menu = nullptr;
};

} // namespace

// Every style shows the header, the rows from 162 points down, 51 high, and the feed's
// picture in the 247 × 49 strip at the bottom of the content.
TEST_F(LeftMenuTest, HeaderRowsAndAdvertisementInEveryStyle) {
    // Runs the shell three times within one test, so SetUp and TearDown do not come between the
    // styles and each round has to clear up for the next.
    for (const char* type : {"0", "1", "2"}) {
        SCOPED_TRACE(type);
        // Takes the previous round's window down while its engine still exists; start then
        // replaces the engine.
        window.reset();
        start(baseSettings(type));
        // The label can exist before its picture has arrived, so both the view and a filled pixmap
        // are awaited.
        ASSERT_TRUE(waitUntil(
            [this] { return menu->advImageView() && !menu->advImageView()->pixmap().isNull(); },
            15000));
        open();
        // Four rows of 51 points: the last starts at 162 + 3 × 51 = 315 and ends at 366, well
        // above the strip, which begins at 667 - 49 = 618.
        ASSERT_EQ(menu->myTabelVeiw()->numberOfRows(), 4);
        EXPECT_EQ(rowInWindow(0), QRect(0, 162, 247, 51));
        EXPECT_EQ(rowInWindow(3), QRect(0, 162 + 3 * 51, 247, 51));
        QLabel* strip = menu->advImageView();
        EXPECT_EQ(QRect(strip->mapTo(window.get(), QPoint()), strip->size()),
                  QRect(0, 667 - 49, 247, 49));

        const QImage shot = window->grabScreen();
        // Set the variable to an existing folder to keep one picture per style for a look by eye;
        // QImage::save does not create folders. The checks run either way.
        if (!qEnvironmentVariableIsEmpty("APPSHELL_SHOTS"))
            shot.save(qEnvironmentVariable("APPSHELL_SHOTS") + key("/left-menu-%1.png").arg(type));
        EXPECT_TRUE(near(pixel(shot, {120, 640}), QColor(0, 200, 0)))
            << pixel(shot, {120, 640}).name().toStdString();
        // The app icon sits centred in the header, the background behind the rows.
        EXPECT_TRUE(near(pixel(shot, {123, 71}), QColor(0, 120, 255)))
            << pixel(shot, {123, 71}).name().toStdString();
        // This point lies inside the third row, which spans 264 to 315, so the row itself must let
        // the background through.
        EXPECT_TRUE(near(pixel(shot, {200, 300}), QColor(0x22, 0x2b, 0x45)))
            << pixel(shot, {200, 300}).name().toStdString();
        // The feed's datas map is also stored in the defaults; its ad_type comes from the reply of
        // the /adv route.
        EXPECT_EQ(UserDefaults::standard().object(key("advdata")).toMap().value(key("ad_type")),
                  key("1"));
        // Closes at once, without an animation to wait for, so that the round ends with the menu
        // shut.
        slider->closeSideBarWithAnimate(false, {});
    }
}

TEST_F(LeftMenuTest, WithoutTheHeaderTheRowsStartBelowTwentyPoints) {
    QVariantMap settings = baseSettings("0");
    settings.remove(key("is_left_menu_top_image"));
    settings.remove(key("is_leftAdve"));
    start(settings);
    open();
    // The views are expected to be absent, not merely hidden: both accessors return null. The rows
    // then move up by 122 points, from 162 to 40.
    EXPECT_FALSE(menu->logoView());
    EXPECT_FALSE(menu->advImageView());
    EXPECT_EQ(rowInWindow(0).top(), 40);
}

// The first tap only asks; the second opens what the reply named and asks with its id.
TEST_F(LeftMenuTest, RedPacketRowOpensOnlyWhatAReplyNamed) {
    start(baseSettings("1"));
    open();
    const int depth = stackDepth();
    tapRow(2);
    ASSERT_TRUE(waitUntil([this] { return packetRequests().size() == 1; }, 15000));
    // queryItemValue returns an empty text for a missing item too, so hasQueryItem is what proves
    // that the first request sends redpacket_id, though empty.
    const QUrlQuery first = packetRequests().first();
    EXPECT_TRUE(first.hasQueryItem(key("redpacket_id")));
    EXPECT_EQ(first.queryItemValue(key("redpacket_id")), QString());
    // The server has the request before the menu has the reply, so the id needs a wait of its own.
    // Only then do the unchanged depth and the open menu show that the reply alone opens nothing.
    ASSERT_TRUE(waitUntil([this] { return menu->redpacketID == key("77"); }, 15000));
    EXPECT_EQ(stackDepth(), depth);
    EXPECT_TRUE(slider->showingLeft());

    tapRow(2);
    ASSERT_TRUE(waitUntil([this, depth] { return stackDepth() == depth + 1; }, 15000));
    auto* packet = qobject_cast<QRCodeResultController*>(root->top());
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->beginUrl, server.url(key("/packet")).toString());
    // The new screen can appear before its request reaches the server, hence another wait after
    // the depth has grown.
    ASSERT_TRUE(waitUntil([this] { return packetRequests().size() == 2; }, 15000));
    EXPECT_EQ(packetRequests().last().queryItemValue(key("redpacket_id")), key("77"));
}

TEST_F(LeftMenuTest, CacheRowWipesCachesKeepsCookiesAndLeavesTheMenuOpen) {
    start(baseSettings("0"));
    open();
    // One file is planted in the caches folder and one among the cookies. The wipe need not finish
    // within the tap, so the cookie is looked at after the cached file has gone.
    const QString planted = Folders::current().caches() + key("/planted/file.bin");
    const QString cookie = Folders::current().library() + key("/Cookies/kept.bin");
    ASSERT_TRUE(writeFile(planted, "x"));
    ASSERT_TRUE(writeFile(cookie, "y"));
    tapRow(1);
    ASSERT_TRUE(waitUntil([&] { return !QFile::exists(planted); }, 15000));
    EXPECT_TRUE(QFile::exists(cookie));
    EXPECT_TRUE(slider->showingLeft());
}

// An unlisted type with an address opens it in the main page and shows the main pane.
TEST_F(LeftMenuTest, AddressRowLoadsInTheMainPageAndClosesTheMenu) {
    start(baseSettings("2"));
    open();
    tapRow(3);
    // Compares the path alone; the host and port are the loopback server's. The menu's closing is
    // awaited separately, because it slides shut and need not finish together with the load.
    ASSERT_TRUE(waitUntil(
        [this] {
            return page->myWebView()->myWebView()->url().path() == QLatin1String("/elsewhere");
        },
        15000));
    EXPECT_TRUE(waitUntil([this] { return !slider->showingLeft(); }, 5000));
}

// On a notched screen turned to landscape the header and rows keep 44 points clear of the side,
// and the rows that the short screen cuts off come up under a finger: the last one then opens.
TEST_F(LeftMenuTest, NotchedLandscapeKeepsClearOfTheSideAndScrollsToTheLastRow) {
    // Must precede start, which sizes the window. 1125 × 2436 pixels over 375 × 812 points makes
    // three pixels a point.
    device.screen.size = QSize(375, 812);
    device.screen.mode = QSize(1125, 2436);
    QVariantMap settings = baseSettings("0");
    settings.remove(key("is_leftAdve"));
    QVariantList rows = settings.value(key("leftMenu")).toList();
    // Both go in at the front, so sharing ends up first, 关于 second, and the address row moves from
    // index 3 to 5.
    rows.insert(0, row("关于", "2"));
    rows.insert(0, row("分享", "0"));
    settings.insert(key("leftMenu"), rows);
    start(settings);
    window->setInterfaceOrientation(ui::InterfaceOrientation::LandscapeRight);
    // The turn swaps the sides, 375 × 812 to 812 × 375; positions read before the new layout would
    // still be the upright ones.
    ASSERT_TRUE(waitUntil([this] { return menu->width() == 812 && menu->height() == 375; }));
    open();
    LeftMenuTable* table = menu->myTabelVeiw();
    ASSERT_EQ(table->numberOfRows(), 6);
    EXPECT_EQ(rowInWindow(0), QRect(44, 162, 247 - 44, 51));
    const QWidget* icon = menu->logoView()->findChild<QWidget*>(key("titleImageView"));
    ASSERT_TRUE(icon);
    // The icon is centred in what the inset leaves: 247 - 44 = 203, and (203 - 50) / 2 is 76 in
    // whole numbers, so its left edge is at 120.
    EXPECT_EQ(icon->mapTo(window.get(), QPoint()).x(), 44 + (247 - 44 - 50) / 2);
    // The last row lies below the window until the rows are dragged up.
    const QRect visible = table->rect();
    // Unscrolled, the last row would start at 162 + 5 × 51 = 417, below a window that is 375 high.
    EXPECT_FALSE(visible.intersects(table->rectForRow(5)));
    const int x = rowInWindow(0).center().x();
    ui::TouchInput::slideFinger(window->windowHandle(),
                                {{x, 320}, {x, 300}, {x, 260}, {x, 220}, {x, 180}, {x, 160}});
    // The finger travels 160 points up, but the content stops at its end: 20 points and six rows
    // make 326, less the visible height. The drag must also leave the menu open.
    EXPECT_TRUE(waitUntil([&] { return table->contentOffset() == 20 + 6 * 51 - visible.height(); }))
        << table->contentOffset();
    ASSERT_TRUE(visible.contains(table->rectForRow(5)));
    EXPECT_TRUE(slider->showingLeft());
    tapRow(5);
    EXPECT_TRUE(waitUntil(
        [this] {
            return page->myWebView()->myWebView()->url().path() == QLatin1String("/elsewhere");
        },
        15000));

    // Back upright, the menu is laid out as before.
    window->setInterfaceOrientation(ui::InterfaceOrientation::Portrait);
    ASSERT_TRUE(waitUntil([this] { return menu->width() == 375; }));
    // Tapping the address row closes the menu, so it has to be opened again before the rows are
    // measured.
    open();
    EXPECT_EQ(rowInWindow(0).left(), 0);
    EXPECT_EQ(rowInWindow(0).width(), 247);
}

// A feature that is switched off says so, and the menu stays where it is.
TEST_F(LeftMenuTest, SwitchedOffRowsAlert) {
    // The scan, browser and share switches are not in the base settings, so clearing the cache is
    // the one feature to remove. The rows stand in the same order as the messages below, and index
    // i serves for both.
    QVariantMap settings = baseSettings("0");
    settings.remove(key("is_clear_cache"));
    settings.insert(key("leftMenu"), QVariantList{row("扫码", "1"), row("清除缓存", "3"),
                                                  row("浏览器", "4"), row("分享", "0")});
    start(settings);
    open();
    const QStringList messages{key("没有开启扫码功能"), key("没有开启清除缓存功能"),
                               key("没有开启浏览器打开地址功能"), key("没有开启分享功能")};
    for (int i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE(i);
        tapRow(i);
        ASSERT_TRUE(waitUntil([] { return ui::shownAlert(); }, 5000));
        auto* title = ui::shownAlert()->findChild<QLabel*>(key("title"));
        auto* message = ui::shownAlert()->findChild<QLabel*>(key("message"));
        ASSERT_TRUE(title && message);
        EXPECT_EQ(title->text(), key("提示"));
        EXPECT_EQ(message->text(), messages[i]);
        QAbstractButton* ok = nullptr;
        // Looks the button up again on each try, because it may not be visible as soon as the
        // alert exists, and a tap before that would miss it. It is found by its accessible name.
        ASSERT_TRUE(waitUntil(
            [&ok] {
                for (auto* button : ui::shownAlert()->findChildren<QAbstractButton*>())
                    if (button->accessibleName() == key("确定")) ok = button;
                return ok && ok->isVisible();
            },
            5000));
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          ok->mapTo(window.get(), ok->rect().center()));
        // The alert has to be gone before the next row is tapped; otherwise shownAlert could still
        // return this one and its message would be compared with the next text.
        ASSERT_TRUE(waitUntil([] { return ui::alertsWaiting() == 0; }, 5000));
        EXPECT_TRUE(slider->showingLeft());
    }
}

namespace {

// A page that offers its own share title, content and picture.
QByteArray sharePage(const QString& picture) {
    // The title in the head differs from the marked one, so a share titled T shows that the marked
    // element was used.
    return "<html><head><title>页面</title></head><body>"
           "<h1 class=ZVTTitle>T</h1><p class=ZVTContent>C</p><img class=ZVTimg src='" +
           picture.toUtf8() + "'></body></html>";
}

// Reads the whole file anew on each call, and a file that cannot be opened gives an empty list.
// The piece after the last newline is empty and skipped. A line that is not yet complete parses to
// an empty object, which matches no call, so a polling caller simply finds it on a later try.
QList<QJsonObject> journalLines(const QString& path) {
    QFile file(path);
    QList<QJsonObject> lines;
    if (!file.open(QIODevice::ReadOnly)) return lines;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty()) lines << QJsonDocument::fromJson(line).object();
    return lines;
}

} // namespace

// The share row hands the page's title, content, address and picture to the timeline; a page
// that names a file of the user's shares no byte of it. The browser item opens the address the
// main page was made with, not the page shown.
TEST_F(LeftMenuTest, ShareRowSendsThePageToTheTimelineWithoutTheUsersFiles) {
    const QByteArray picture = png(QColor(10, 20, 30), QSize(8, 8));
    QTemporaryDir outside;
    const QString secret = outside.filePath(key("secret.png"));
    ASSERT_TRUE(writeFile(secret, picture));
    server.route("/share", [this](const HttpRequest&) {
        HttpResponse r;
        r.body = sharePage(server.url(key("/pic.png")).toString());
        return r;
    });
    // The server lives longer than this test body, so the handlers copy the path and the picture
    // instead of referring to the locals.
    server.route("/share-file", [secret](const HttpRequest&) {
        HttpResponse r;
        r.body = sharePage(QUrl::fromLocalFile(secret).toString());
        return r;
    });
    server.route("/pic.png", [picture](const HttpRequest& request) {
        return HttpResponse::file(picture, "image/png", request);
    });
    const QString journalPath = dir.filePath(key("journal.jsonl"));
    ASSERT_TRUE(journal::open(journalPath));
    SimulatedWeChat wechat(true, {}, [](const QString&) {});
    platform::Platform::current().wechat = &wechat;
    RecordingOpener opener;
    platform::Platform::current().opener = &opener;

    QVariantMap settings = baseSettings("0");
    settings.insert(key("is_share"), key("1"));
    settings.insert(key("JSControlOpenUrl"), key("1"));
    // Sharing is made the only row because openSharePanel taps the first one.
    settings.insert(key("leftMenu"), QVariantList{row("分享", "0")});
    start(settings, wechatId());
    const auto load = [this](const char* path) {
        page->myWebView()->myWebView()->load(server.url(key(path)));
        // The path shows that the new page has taken over, and isLoading that its elements are
        // there to be read; either one alone could hold too early.
        EXPECT_TRUE(waitUntil(
            [this, path] {
                return page->myWebView()->myWebView()->url().path() == key(path) &&
                       !page->myWebView()->myWebView()->isLoading();
            },
            15000));
    };
    const auto shareOnce = [&](const char* path) -> std::optional<QJsonObject> {
        // The journal keeps the entries of earlier shares. Counting the lines first means that the
        // second share cannot be satisfied by the entry of the first.
        const qsizetype before = journalLines(journalPath).size();
        load(path);
        ui::YPopView* panel = openSharePanel();
        if (!panel) return std::nullopt;
        // The targets this device has, in their order.
        EXPECT_EQ(titlesOf(panel), QStringList({key("朋友圈"), key("微信好友"), key("系统分享"),
                                                key("浏览器打开"), key("复制链接")}));
        tapItem(panel, key("朋友圈"));
        std::optional<QJsonObject> sent;
        EXPECT_TRUE(waitUntil(
            [&] {
                const QList<QJsonObject> lines = journalLines(journalPath);
                for (qsizetype i = before; i < lines.size(); ++i)
                    if (lines[i].value(key("call")) == key("wechat.send")) sent = lines[i];
                return sent.has_value();
            },
            15000));
        return sent;
    };

    const std::optional<QJsonObject> sent = shareOnce("/share");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->value(key("scene")).toInt(), 1);
    EXPECT_EQ(sent->value(key("title")), key("T"));
    EXPECT_EQ(sent->value(key("description")), key("C"));
    EXPECT_EQ(sent->value(key("url")), server.url(key("/share")).toString());
    // The page's picture goes as the card's thumbnail.
    EXPECT_EQ(sent->value(key("thumbnailSize")), key("8x8"));

    // A file of the user's is not read: the card carries the app icon instead.
    const std::optional<QJsonObject> withFile = shareOnce("/share-file");
    // The sizes tell the pictures apart: the page's is 8 × 8, while the app icon was written at
    // 120 × 120. The secret file holds the same 8 × 8 picture, so a thumbnail of that size would
    // give its use away.
    ASSERT_TRUE(withFile);
    EXPECT_EQ(withFile->value(key("thumbnailSize")).toString(), key("120x120"));
    EXPECT_EQ(withFile->value(key("imageBytes")).toInt(), 0);

    // The page shown is now /share, while the main page was made with the server's root, so the
    // address recorded by the opener tells which of the two was used.
    load("/share");
    ui::YPopView* panel = openSharePanel();
    ASSERT_TRUE(panel);
    tapItem(panel, key("浏览器打开"));
    ASSERT_TRUE(waitUntil([&] { return !opener.opened.isEmpty(); }, 15000));
    EXPECT_EQ(opener.opened, QStringList{server.url().toString()});
}

// Without the WeChat client, or without an app id, its two targets are not offered; without
// the browser switch neither is the browser. The share sheet and the copy always are.
TEST_F(LeftMenuTest, ShareTargetsNeedTheIdAndTheInstalledClient) {
    SimulatedWeChat missing(false, {}, [](const QString&) {});
    SimulatedWeChat installed(true, {}, [](const QString&) {});
    QVariantMap settings = baseSettings("0");
    settings.insert(key("is_share"), key("1"));
    settings.insert(key("leftMenu"), QVariantList{row("分享", "0")});
    start(settings, wechatId());
    const QStringList bare{key("系统分享"), key("复制链接")};
    // The client is swapped between panels without a restart, so the targets have to be worked out
    // anew each time the panel opens. The bundle has the id in all three cases, which leaves the
    // client as the only difference.
    const struct {
        SimulatedWeChat* client;
        QStringList titles;
    } cases[] = {{&missing, bare},
                 {&installed, QStringList{key("朋友圈"), key("微信好友")} + bare},
                 {nullptr, bare}};
    for (const auto& c : cases) {
        platform::Platform::current().wechat = c.client;
        QPointer<ui::YPopView> panel = openSharePanel();
        ASSERT_TRUE(panel);
        EXPECT_EQ(titlesOf(panel), c.titles);
        // A touch above the grid closes the panel without a share.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(300, 100));
        // The old panel must be deleted before the next case, or findChild could return it with
        // the previous client's titles.
        ASSERT_TRUE(waitUntil([&] { return panel.isNull(); }, 5000));
    }
}

TEST_F(LeftMenuTest, WithoutAWeChatIdTheInstalledClientIsNotOffered) {
    SimulatedWeChat installed(true, {}, [](const QString&) {});
    QVariantMap settings = baseSettings("0");
    settings.insert(key("is_share"), key("1"));
    settings.insert(key("leftMenu"), QVariantList{row("分享", "0")});
    // Starts without wechatId, the one difference from the case above in which the installed
    // client adds its two targets.
    start(settings);
    platform::Platform::current().wechat = &installed;
    ui::YPopView* panel = openSharePanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(titlesOf(panel), QStringList({key("系统分享"), key("复制链接")}));
}
