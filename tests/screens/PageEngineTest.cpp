// The main page screen on the real engine: what a user sees when a load fails, and the way back.

#include "ScreenFixtures.h"
#include "backends/webengine/Engine.h"
#include "base/UserDefaults.h"
#include "screens/CustomNavBar.h"
#include "screens/ViewController.h"
#include "support/FakeDevice.h"
#include "support/LoopbackServer.h"
#include "support/Wait.h"
#include "ui/Alerts.h"
#include "ui/PhoneWindow.h"
#include "web/PWKWebView.h"

#include <QBuffer>
#include <QLabel>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <csignal>

using namespace screens_testing;
using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// One flat colour makes a single pixel enough to tell which picture a button shows, and PNG is
// lossless, so the colour comes back exactly.
QByteArray filledPng(const QColor& colour) {
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

class PageEngineTest : public ::testing::Test {
protected:
    // The variable has to be set before the first engine starts, since Chromium refuses to run
    // sandboxed as root.
    static void SetUpTestSuite() {
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    void SetUp() override {
        // The handler reads siteText at the time of the request. A test that changes it can
        // therefore tell a freshly fetched page from the one shown before.
        server.route("/", [this](const HttpRequest&) {
            HttpResponse r;
            r.body = "<html><body><h1 id=site>" + siteText + "</h1></body></html>";
            return r;
        });
        // A 404 that comes with a body is still an answer from the server, so the test expects
        // this text on the display and not the fail page.
        server.route("/missing", [](const HttpRequest&) {
            HttpResponse r;
            r.status = 404;
            r.body = "<html><body><h1 id=site>the site's own 404</h1></body></html>";
            return r;
        });
    }
    void TearDown() override {
        // The screen goes before the engine its views came from, and PWKWebView forgets the engine
        // before it is freed.
        window.reset();
        PWKWebView::setEngine(nullptr);
        engine.reset();
    }

    // Returns as soon as the screen's view exists, whether or not the load has succeeded. Tests
    // can thus close the server or cut the network first, and then wait with failPageSays() or
    // siteShows() for the outcome.
    void start(const QString& path) {
        UserDefaults::standard().setObject(QStringLiteral("firstOpen"), QStringLiteral("0"));
        engine = std::make_unique<webengine::Engine>(&device.reachability);
        PWKWebView::setEngine(engine.get());
        window = std::make_unique<ui::PhoneWindow>();
        screen = new ViewController();
        screen->setBeginUrl(server.url(path).toString());
        window->setRootScreen(screen);
        window->show();
        ASSERT_TRUE(waitUntil([this] { return screen->isViewLoaded(); }));
    }

    // Waits for the script's result and gives it as a string, or an empty string and a failed
    // expectation when none comes. Scripts run for their effect end in ", ''" so that their result
    // is a plain empty string.
    QString text(platform::WebView* view, const QString& script) {
        QString result;
        bool answered = false;
        view->runJavaScript(script, [&](const QVariant& value) {
            result = value.toString();
            answered = true;
        });
        EXPECT_TRUE(waitUntil([&] { return answered; }));
        return result;
    }
    // The fail page's view is asked for again at each poll, because it may not exist yet when the
    // wait starts. The words may be part of a longer text: "错误码：" matches whatever number follows
    // it.
    bool failPageSays(const QString& words) {
        return waitUntil(
            [&] {
                platform::WebView* fail = screen->errorWebView();
                return fail &&
                       text(fail, QStringLiteral("document.body ? document.body.innerText : ''"))
                           .contains(words);
            },
            20000);
    }
    // The view must be showing and the text must match exactly. Without the first condition, old
    // text left in a hidden view would count as the site being back.
    bool siteShows(const QString& words) {
        return waitUntil(
            [&] {
                return !screen->myWebView()->isHidden() &&
                       text(screen->myWebView()->myWebView(),
                            QStringLiteral("document.getElementById('site') ? "
                                           "document.getElementById('site').textContent : ''")) ==
                           words;
            },
            20000);
    }

    // The engine is given a pointer to this object's reachability, so the device must outlive the
    // engine. Tests change its current value before or after start().
    FakeDevice device;
    TempApp app{{{QStringLiteral("is_nav_menu"), QStringLiteral("1")},
                 {QStringLiteral("NavBarAlpha"), QStringLiteral("1")}}};
    testing_support::LoopbackServer server;
    QByteArray siteText = "home";
    std::unique_ptr<webengine::Engine> engine;
    std::unique_ptr<ui::PhoneWindow> window;
    ViewController* screen = nullptr;
};

} // namespace

TEST_F(PageEngineTest, OfflineTheFailPageSaysSoAndAMissingPageShowsTheSitesBody) {
    // Set before start(), so that the very first load already finds the device offline.
    device.reachability.current = platform::NetworkStatus::NotReachable;
    start(QStringLiteral("/"));
    EXPECT_TRUE(failPageSays(QStringLiteral("网络已断开")));
    EXPECT_TRUE(failPageSays(QStringLiteral("错误码：-1009")));
    EXPECT_TRUE(screen->myWebView()->isHidden());
    // The server was listening all the time, so a count of zero shows that the offline load ended
    // without a request being sent.
    EXPECT_EQ(server.requests().size(), 0);

    device.reachability.current = platform::NetworkStatus::ViaWiFi;
    // Loads through the web view itself and not through the fail page's button, so this also
    // checks that an ordinary load brings the hidden site view back.
    screen->myWebView()->myWebView()->load(server.url(QStringLiteral("/missing")));
    EXPECT_TRUE(siteShows(QStringLiteral("the site's own 404")));
}

TEST_F(PageEngineTest, TheFailPagesRetryBringsTheSiteBack) {
    // Here the network status is left alone and only the server is gone. The test looks for the
    // label of the error code without fixing its number.
    server.close();
    start(QStringLiteral("/"));
    ASSERT_TRUE(failPageSays(QStringLiteral("错误码：")));
    // The server has to listen again before the tap, or the retry would fail like the first load.
    ASSERT_TRUE(server.listenAgain());
    // The person taps the fail page's own button.
    text(screen->errorWebView(), QStringLiteral("document.querySelector('button').click(), ''"));
    EXPECT_TRUE(siteShows(QStringLiteral("home")));
}

TEST_F(PageEngineTest, ACrashedRendererShowsTheFailPageAndRetryWorks) {
    start(QStringLiteral("/"));
    ASSERT_TRUE(siteShows(QStringLiteral("home")));
    // The platform interface has no process id to offer, so the test reaches through to the Qt
    // widget for it.
    auto* view = qobject_cast<QWebEngineView*>(screen->myWebView()->myWebView()->widget());
    ASSERT_TRUE(view);
    // SIGKILL cannot be caught, so the renderer surely ends. The site was shown first, which means
    // the id belongs to a live process that holds the page.
    ASSERT_EQ(::kill(pid_t(view->page()->renderProcessPid()), SIGKILL), 0);
    ASSERT_TRUE(failPageSays(QStringLiteral("错误码：")));
    // The new text proves that the retry fetched the page again and did not just uncover the old
    // one.
    siteText = "home again";
    text(screen->errorWebView(), QStringLiteral("document.querySelector('button').click(), ''"));
    EXPECT_TRUE(siteShows(QStringLiteral("home again")));
}

TEST_F(PageEngineTest, APageButtonForThisPageOnlyGivesWayToTheConfiguredOneAfterItsReload) {
    // setSettings() replaces the whole file, so the fixture's own two values are repeated here. It
    // runs before start() so that the screen is built with the configured button.
    app.setSettings({{QStringLiteral("is_nav_menu"), QStringLiteral("1")},
                     {QStringLiteral("NavBarAlpha"), QStringLiteral("1")},
                     {QStringLiteral("NavBarRightBtnFunction"), QStringLiteral("3")},
                     {QStringLiteral("RightBtn"), QStringLiteral("menu.png")}});
    // Green stands for the configured button and red for the one the page asks for by number, so
    // the pixel checks below can tell them apart.
    app.writeFile(QStringLiteral("menu.png"), filledPng(Qt::green));
    app.writeFile(QStringLiteral("7navBtn.png"), filledPng(Qt::red));
    start(QStringLiteral("/"));
    ASSERT_TRUE(siteShows(QStringLiteral("home")));
    NavBarButton* button = screen->rightBtn();
    ASSERT_EQ(button->image().pixelColor(10, 10), QColor(Qt::green));

    // The page asks for a reload button without saying for how long.
    text(screen->myWebView()->myWebView(),
         QStringLiteral("ZVTJSBridge({methodName: 'ctrlNavRightBtnFun', funcNum: '7'}), ''"));
    // The page's message reaches the screen after the script has returned, so the function code is
    // waited for before the button is looked at.
    ASSERT_TRUE(waitUntil([&] { return screen->rightBtnStrFunction() == QLatin1String("7"); }));
    EXPECT_TRUE(button->isShown());
    EXPECT_EQ(button->image().pixelColor(10, 10), QColor(Qt::red));
    EXPECT_TRUE(screen->changeRightBtn);

    // Its tap reloads the page, and the reloaded page has the configured button again.
    const int before = server.requestCount("/");
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // The request shows that the tap reloaded the page. The configured button comes back at some
    // later moment, hence the second wait.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/") > before; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return screen->rightBtnStrFunction() == QLatin1String("3"); }));
    EXPECT_EQ(button->image().pixelColor(10, 10), QColor(Qt::green));
    EXPECT_TRUE(button->isShown());
    // And its action: code "3" asks its switch, which is off.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(waitUntil([] { return ui::shownAlert() != nullptr; }));
    QStringList said;
    for (const QLabel* label : ui::shownAlert()->findChildren<QLabel*>())
        said << label->text();
    EXPECT_TRUE(said.contains(QStringLiteral("没有开启清除缓存功能")))
        << said.join(u'|').toStdString();
    // One request more than before the first tap: that tap reloaded once, and the second one,
    // under code "3", raised an alert without loading anything.
    EXPECT_EQ(server.requestCount("/"), before + 1);
}
