// The container with the real engine: the bridge from a page to its commands and back, the
// user agent, the load indicators.

#include "ContainerFixture.h"
#include "EngineFixture.h"
#include "base/Bundle.h"
#include "base/Journal.h"
#include "base/Plist.h"
#include "base/Settings.h"
#include "base/SettingsCipher.h"
#include "services/media/PlayerVC.h"
#include "support/FakeDevice.h"
#include "support/TestBundle.h"
#include "ui/Alerts.h"
#include "ui/PhoneWindow.h"
#include "ui/Screen.h"
#include "ui/StatusBar.h"
#include "web/ChromeFlags.h"
#include "web/PWKWebView.h"
#include "web/PagePreferences.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QScopeGuard>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::LoopbackServer;
using testing_support::waitUntil;

namespace {

// A host that only counts what the container tells it.
class Host : public PWKWebViewDelegate {
public:
    int started = 0, finished = 0, failed = 0, loading = 0;
    // One code for each failure, in the order they came.
    QList<int> codes;
    void webViewDidStartLoad(PWKWebView*) override { ++started; }
    void webViewDidFinishLoad(PWKWebView*) override { ++finished; }
    void webViewDidFailLoad(PWKWebView*, const platform::LoadError& e) override {
        ++failed;
        codes << e.code;
    }
    void webViewLoading(PWKWebView*) override { ++loading; }
    QString webViewTitle() override { return {}; }
    void setVCTitle(const QString&) override {}
};

// A test calls start() with its settings, sets the server's routes, then uses load() and
// evaluate() on the container's web view. Results are read from three places: the counters in
// host, the requests the server noted, and the journal file, where alerts are found. Tests that
// put the container into a window must release it from the fixture before that window is
// destroyed.
class ContainerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Chromium will not start as root with its sandbox on. The variable has to be set before
        // an engine exists, so it is done once ahead of the first test.
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

    // Settings first: the container reads them when it makes its first web view.
    void start(const QVariantMap& settings) {
        ASSERT_TRUE(Folders::setCurrent(data.path()));
        ASSERT_TRUE(testing_support::installBundle(
            bundle.path(), settings,
            QVariantMap{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("3.1")}}));
        // alerts() reads this same file back.
        journal::open(data.filePath(QStringLiteral("journal.jsonl")));
        // The engine is given the address of a member that is declared before it and so outlives
        // it.
        engine = std::make_unique<webengine::Engine>(&reachability);
        PWKWebView::setEngine(engine.get());
        container = std::make_unique<PWKWebView>();
        container->resize(375, 667);
        container->setDelegate(&host);
        // Called for its effect, with the result dropped: the first web view is made now that
        // settings and engine are in place.
        container->myWebView();
        container->show();
    }
    void TearDown() override {
        // The container goes while its engine still exists, and the shared engine pointer is
        // cleared before the engine is deleted. After a test has released the container, this
        // reset does nothing.
        container.reset();
        PWKWebView::setEngine(nullptr);
        engine.reset();
        GetPlist::resetForTesting();
    }

    // Returns true when the load has ended either way, so a caller who cares must look at finished
    // and failed. The wait is for the sum to pass its earlier value: after two ended loads it
    // waits for a third, and an older result cannot satisfy it.
    bool load(const QString& path) {
        const int before = host.finished + host.failed;
        container->myWebView()->load(server.url(path));
        return waitUntil([&] { return host.finished + host.failed > before; }, 20000);
    }
    QVariant evaluate(const QString& script) {
        return engine_test::evaluate(container->myWebView(), script);
    }
    // Reads the whole journal afresh on each call, so it can be polled. A file that does not open
    // gives an empty list, and a line that is not complete JSON, such as the empty piece after the
    // last newline, parses to an empty object and is passed over.
    QList<QJsonObject> alerts() {
        QList<QJsonObject> found;
        QFile file(data.filePath(QStringLiteral("journal.jsonl")));
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n')) {
                const QJsonObject entry = QJsonDocument::fromJson(line).object();
                if (entry.value(QStringLiteral("call")).toString() == QLatin1String("alert"))
                    found << entry;
            }
        return found;
    }

    // Declared first and so removed last, after everything that may still use the folders.
    QTemporaryDir data, bundle;
    engine_test::FakeReachability reachability;
    std::unique_ptr<webengine::Engine> engine;
    std::unique_ptr<PWKWebView> container;
    LoopbackServer server;
    // Declared after the container but not outlived by it: TearDown, or the test's window, has
    // destroyed the container by then.
    Host host;
};

// Pasted unescaped into a quoted script argument, the second quote and bracket would end the call,
// alert(1) would run and the slashes would hide the rest. The backslash and the newline test
// escaping as well.
const QString kHostile = QStringLiteral("a'b\\c\n');alert(1)//");

} // namespace

TEST_F(ContainerTest, AFramesFirstScriptGetsItsAnswerExactlyAndNothingRuns) {
    start({{QStringLiteral("buildVersion"), kHostile}});
    server.route("/", [](const HttpRequest&) {
        HttpResponse r;
        r.body = R"(<html><body><script>
            window.alerted = 0; window.alert = function () { window.alerted++; };
            var finished = 0; function appFinishiLoad() { finished++; }
            </script><iframe src="/frame"></iframe><a id="next" href="/next">next</a></body></html>)";
        return r;
    });
    // The frame calls the bridge from its very first script, so the bridge must already be there,
    // in frames as well as in the page, before any page code runs. The answer has to come back to
    // the frame, which passes it up to its parent for the test to read.
    server.route("/frame", [](const HttpRequest&) {
        HttpResponse r;
        r.body = R"(<html><body><script>
            window.parent.frameAlerted = 0; window.alert = function () { window.parent.frameAlerted++; };
            var finished = 0; function appFinishiLoad() { finished++; }
            function onBuild(v) { window.parent.got = v; }
            ZVTJSBridge({methodName: 'getBuild', callbackMethod: 'onBuild'});
            </script></body></html>)";
        return r;
    });
    server.route("/next", [](const HttpRequest&) {
        HttpResponse r;
        r.body = "<html><body>next</body></html>";
        return r;
    });
    ASSERT_TRUE(load(QStringLiteral("/")));
    // The answer may come after the load has finished, so its arrival is awaited separately.
    ASSERT_TRUE(waitUntil([&] {
        return evaluate(QStringLiteral("typeof window.got")).toString() == QLatin1String("string");
    }));
    EXPECT_EQ(evaluate(QStringLiteral("window.got")).toString(), kHostile);
    EXPECT_EQ(evaluate(QStringLiteral("window.alerted + window.frameAlerted")).toInt(), 0);
    // appFinishiLoad runs in the page and in its frame, and again when the page comes back.
    EXPECT_TRUE(waitUntil([&] { return evaluate(QStringLiteral("finished")).toInt() >= 1; }));
    EXPECT_TRUE(
        waitUntil([&] { return evaluate(QStringLiteral("frames[0].finished")).toInt() >= 1; }));
    ASSERT_TRUE(load(QStringLiteral("/next")));
    // Taken after /next has finished, so only the return to the first page can raise the count.
    const int before = host.finished;
    container->myWebView()->goBack();
    ASSERT_TRUE(waitUntil([&] { return host.finished > before; }, 20000));
    EXPECT_TRUE(waitUntil([&] {
        // The typeof test keeps this a plain false, with no script error, while a page without
        // that variable is still current.
        return evaluate(QStringLiteral("typeof finished == 'number' && finished >= 1")).toBool();
    }));
}

TEST_F(ContainerTest, OffSwitchesAlertAndNeverAnswer) {
    // Without settings the optional features are off, which is the state under test.
    start({});
    server.route("/", [](const HttpRequest&) {
        HttpResponse r;
        r.body = R"(<html><body><script>
            window.answers = 0; function cb() { window.answers++; }
            ZVTJSBridge({methodName: 'copyText', callbackMethod: 'cb'});
            ZVTJSBridge({methodName: 'getWifiSSID', callbackMethod: 'cb'});
            ZVTJSBridge({methodName: 'Share', callbackMethod: 'cb'});
            ZVTJSBridge({methodName: 'getVersion', callbackMethod: 'cb'});
            </script></body></html>)";
        return r;
    });
    ASSERT_TRUE(load(QStringLiteral("/")));
    // Four calls are made and one answer is expected: getVersion replies, while the three
    // switched-off features leave their callback alone.
    ASSERT_TRUE(waitUntil([&] { return evaluate(QStringLiteral("window.answers")).toInt() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !alerts().isEmpty(); }));
    const QJsonObject alert = alerts().first();
    EXPECT_EQ(alert.value(QStringLiteral("title")).toString(), QStringLiteral("提示"));
    EXPECT_EQ(alert.value(QStringLiteral("message")).toString(),
              QStringLiteral("没有开启复制文本功能"));
    // Of the three refused calls only copyText shows an alert; the other two are silent.
    EXPECT_EQ(alerts().size(), 1);
}

TEST_F(ContainerTest, TheFirstRequestCarriesTheAppsUserAgent) {
    start({{QStringLiteral("userAgentType"), QStringLiteral("1")}});
    server.route("/", [](const HttpRequest&) { return HttpResponse{}; });
    ASSERT_TRUE(load(QStringLiteral("/")));
    // The very first request is examined, so the agent must be set before the first navigation and
    // not after it.
    const QByteArray agent = server.requests().first().headers.value("user-agent");
    EXPECT_TRUE(agent.endsWith(" MicroMessenger/5.0.1 zvt/1.0")) << agent.constData();
    // The suffix must be added once, not once more on top of an agent that already has it.
    EXPECT_EQ(agent.count("zvt/1.0"), 1);
}

TEST_F(ContainerTest, AMissingPageIsAFinishedPageAndARefusedConnectionAFailure) {
    start({});
    server.route("/missing", [](const HttpRequest&) {
        HttpResponse r;
        r.status = 404;
        r.body = "<html><body><h1 id=site>site's own 404</h1></body></html>";
        return r;
    });
    ASSERT_TRUE(load(QStringLiteral("/missing")));
    // The server did answer, so a 404 counts as finished and the site's own error page stays on
    // show.
    EXPECT_EQ(host.finished, 1);
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('site').textContent")).toString(),
              QStringLiteral("site's own 404"));
    // From here connections to the server's port are refused, which is a failure of the load
    // itself and not an answer with an error status.
    server.close();
    // load() is true for a failure too; the counter below tells which it was.
    EXPECT_TRUE(load(QStringLiteral("/gone")));
    EXPECT_EQ(host.failed, 1);
    EXPECT_TRUE(container->loadFail);
    // value(0) gives 0 if no code was noted, and the next check rules that case out.
    EXPECT_EQ(container->errorCode, host.codes.value(0));
    EXPECT_NE(container->errorCode, 0);
}

TEST_F(ContainerTest, CookiesAreSharedByEveryContainerAndStayWithTheirHost) {
    start({});
    server.route("/set", [](const HttpRequest&) {
        HttpResponse r;
        // HttpOnly hides the cookie from scripts, so the test looks for it in the request header
        // the server receives.
        r.headers.emplace_back("Set-Cookie", "session=abc; HttpOnly; Path=/");
        r.body = "<html><body>set</body></html>";
        return r;
    });
    server.route("/look", [](const HttpRequest&) { return HttpResponse{}; });
    ASSERT_TRUE(load(QStringLiteral("/set")));

    // Another container (another tab, a secondary page) sends it too.
    Host otherHost;
    // Uses the engine that start() set for the whole class, which is how the two containers come
    // to share cookies. Its host is declared first and so outlives it.
    PWKWebView other;
    other.setDelegate(&otherHost);
    other.resize(375, 667);
    other.show();
    other.myWebView()->load(server.url(QStringLiteral("/look")));
    ASSERT_TRUE(waitUntil([&] { return otherHost.finished > 0; }, 20000));
    EXPECT_EQ(server.requests().last().headers.value("cookie"), QByteArray("session=abc"));

    // ...but never to another host.
    QUrl elsewhere = server.url(QStringLiteral("/look"));
    // Only the host name changes and the same server still answers. The cookie was set without a
    // Domain attribute, so it belongs to the exact host that set it.
    elsewhere.setHost(QStringLiteral("localhost"));
    other.myWebView()->load(elsewhere);
    ASSERT_TRUE(waitUntil([&] { return otherHost.finished > 1; }, 20000));
    EXPECT_FALSE(server.requests().last().headers.contains("cookie"));
}

namespace {
// The root controller's side of the launch handshake: the launch screen has gone. No swipes.
class GoneFlags : public engine_test::ContainerFlags {
public:
    GoneFlags() { swipe = 0; }
};
} // namespace

TEST_F(ContainerTest, ASlowPageShowsTheRedBarAndTimesOutWithARetry) {
    // Declared before the window, so the flags still exist when the window takes the container
    // down.
    GoneFlags flags;
    ChromeFlags::setCurrent(&flags);
    ui::PhoneWindow window;
    auto* root = new ui::Screen();
    window.setRootScreen(root);
    window.show();
    start({{QStringLiteral("LoadType"), QStringLiteral("0")},
           {QStringLiteral("is_hud"), QStringLiteral("1")},
           {QStringLiteral("ProgressColor"), QStringLiteral("FF0000")},
           {QStringLiteral("TimeoutAlert"), QStringLiteral("1")},
           {QStringLiteral("progressTimer1"), QStringLiteral("2")},
           {QStringLiteral("HiddeLunchImgProsess"), QStringLiteral("0.01")}});
    // The window owns the container from here; it must go before the window does.
    auto release = qScopeGuard([&] {
        // release() lets go without deleting: the container is now a child of root and is deleted
        // with it. The guard is declared after the window, so it runs before the window's
        // destructor and leaves nothing for TearDown to delete again.
        container.release();
        ChromeFlags::setCurrent(nullptr);
    });
    container->setParent(root);
    container->setGeometry(0, 100, 375, 600);
    // setParent() hides a widget, even one that start() has already shown.
    container->show();
    server.route("/", [](const HttpRequest&) { return HttpResponse{}; });
    server.route("/slow", [](const HttpRequest&) {
        HttpResponse r;
        // The load stays pending, which keeps the bar in view and lets the time limit run out.
        r.neverAnswer = true;
        return r;
    });
    // A first page closes the launch screen's handshake.
    ASSERT_TRUE(load(QStringLiteral("/")));
    ASSERT_TRUE(waitUntil([&] { return container->isPopupPrompt; }));

    container->myWebView()->load(server.url(QStringLiteral("/slow")));
    // The red bar, two points high, across the top of the page.
    ASSERT_TRUE(waitUntil([&] {
        // Red in either of the top two rows will do; row 3 is checked afterwards to lie below the
        // bar.
        const QImage shot = container->grab().toImage();
        return shot.pixelColor(10, 1) == QColor(255, 0, 0) ||
               shot.pixelColor(10, 0) == QColor(255, 0, 0);
    }));
    EXPECT_NE(container->grab().toImage().pixelColor(10, 3), QColor(255, 0, 0));

    ASSERT_TRUE(waitUntil([&] { return !alerts().isEmpty(); }, 10000));
    const QJsonObject alert = alerts().first();
    EXPECT_EQ(alert.value(QStringLiteral("title")).toString(), QStringLiteral("提醒"));
    EXPECT_EQ(alert.value(QStringLiteral("message")).toString(), QStringLiteral("数据加载失败"));
    EXPECT_EQ(alert.value(QStringLiteral("buttons")).toArray(),
              (QJsonArray{QStringLiteral("取消"), QStringLiteral("重新加载")}));
    // The journal entry and the alert on screen are awaited separately, as shownAlert() is
    // dereferenced below.
    ASSERT_TRUE(waitUntil([] { return ui::shownAlert() != nullptr; }));
    // Counted before the click, so that only the retry's own request can satisfy the last wait.
    const int before = server.requestCount("/slow");
    QAbstractButton* retry = nullptr;
    for (QAbstractButton* button : ui::shownAlert()->findChildren<QAbstractButton*>())
        if (button->accessibleName() == QStringLiteral("重新加载")) retry = button;
    // Stops here when no button has that name, before the null pointer would be used, and prints
    // how many buttons there were.
    ASSERT_TRUE(retry) << ui::shownAlert()->findChildren<QAbstractButton*>().size() << " buttons";
    retry->click();
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/slow") > before; }, 10000));
}

TEST_F(ContainerTest, APlayingVideoOpensTheNativePlayerOverTheTopScreen) {
    ui::PhoneWindow window;
    auto* root = new ui::Screen();
    window.setRootScreen(root);
    window.show();
    start({});
    // Hands the container over to root, so that the window deletes it and TearDown does not.
    auto release = qScopeGuard([&] { container.release(); });
    container->setParent(root);
    container->show();
    server.route("/", [](const HttpRequest&) {
        HttpResponse r;
        // The page reports two videos, the first with an empty address. Only the second may open a
        // player, which the count at the end confirms.
        r.body = R"(<html><head><title>Clip page</title></head><body><script>
            window.webkit.messageHandlers.VideoIsPlaying.postMessage({url: ''});
            window.webkit.messageHandlers.VideoIsPlaying.postMessage({url: location.origin + '/clip.mp4'});
            </script></body></html>)";
        return r;
    });
    // The root already shows a screen: the player goes over that one.
    auto* shown = new ui::Screen();
    // With this screen up, root is no longer the top one, so a player presented from root would be
    // in the wrong place.
    root->present(shown, false);
    ASSERT_EQ(root->presentedScreen(), shown);
    ASSERT_TRUE(load(QStringLiteral("/")));
    ASSERT_TRUE(waitUntil([&] { return shown->presentedScreen() != nullptr; }));
    // Checked by name first, since the static_cast below verifies nothing.
    EXPECT_EQ(shown->presentedScreen()->metaObject()->className(), QByteArray("PlayerVC"));
    auto* player = static_cast<PlayerVC*>(shown->presentedScreen());
    // Host returns an empty title, so this text can only come from the page's title element.
    EXPECT_EQ(player->videoTitle(), QStringLiteral("Clip page"));
    // No other player was made and left unshown.
    int players = 0;
    // allWidgets() includes hidden widgets and those without a parent, so a spare player would be
    // found too; each match adds 1.
    for (QWidget* widget : QApplication::allWidgets())
        players += qobject_cast<PlayerVC*>(widget) != nullptr;
    EXPECT_EQ(players, 1);
}

namespace {

// The root's side of per-page preferences: the entries, and the bars shown for good.
class PreferenceFlags : public GoneFlags {
public:
    QVariantList entries;
    bool showTabBarFlag() const override { return true; }
    std::optional<QVariantList> preloadEntries() const override { return entries; }
};

// A screen that keeps the bar colour and the tab bar's state the container asks for.
class ChromeScreen : public PWKJSDelegate {
public:
    // Empty until the first colour arrives, and an empty optional equals no colour, so waiting on
    // it is sound from the start.
    std::optional<QColor> barColour;
    // Keeps each request in order, so a test can ask both whether the bar was hidden and whether
    // it never was.
    QList<bool> tabHides;
    void jsChangeNabbarColor(const QColor& colour, bool) override { barColour = colour; }
    void jsHiddenTabbar(bool hidden) override { tabHides << hidden; }
};

// The map is taken by value, so adding the pattern leaves the caller's map as it was.
QVariantMap entry(const char* pattern, QVariantMap keys) {
    keys.insert(QStringLiteral("Url"), QString::fromLatin1(pattern));
    return keys;
}

} // namespace

TEST(PagePreferenceMatch, TheQuestionMarkIsLiteralAndTheWholeAddressMustMatch) {
    // The last two entries, an invalid expression and a map without Url, must be passed over
    // without ending the search or counting as the last match.
    const QVariantList entries = {entry(".*/a.*", {{"Title", "first"}}),
                                  entry(".*/a?x=1", {{"Title", "second"}}),
                                  entry("([", {{"Title", "broken"}}), QVariantMap{}};
    auto title = [&](const char* address, PagePreferences::Pick pick) {
        const auto found = PagePreferences::match(entries, QString::fromLatin1(address), pick);
        return found ? found->value(QStringLiteral("Title")).toString() : QString();
    };
    using Pick = PagePreferences::Pick;
    // This address fits the first two entries, so First and Last give different titles.
    EXPECT_EQ(title("http://h/a?x=1", Pick::First), QStringLiteral("first"));
    EXPECT_EQ(title("http://h/a?x=1", Pick::Last), QStringLiteral("second"));
    // Read as an expression, "a?" would be an optional a and the second entry would match here.
    // Taken literally it needs a question mark, which leaves only the first.
    EXPECT_EQ(title("http://h/ax=1", Pick::Last), QStringLiteral("first"));
    // An optional a would match this one as well; with the literal mark nothing does, and title()
    // returns an empty string.
    EXPECT_EQ(title("http://h/x=1", Pick::Last), QString());
    // The leading ".*" also runs across slashes, so "/a" may stand deeper in the path; the address
    // in the next check has no "/a" at all.
    EXPECT_EQ(title("http://h/b/a", Pick::Last), QStringLiteral("first"));
    EXPECT_EQ(title("http://h/b", Pick::First), QString());
}

TEST_F(ContainerTest, AnAddressChangeAppliesTheLastMatchingEntry) {
    PreferenceFlags flags;
    flags.entries = {entry(".*/a.*", {{"NavBarShow", "1"}, {"NavbarColor", "FF0000"}}),
                     entry(".*/a?x=1", {{"NavBarShow", "1"}, {"NavbarColor", "00FF00"}}),
                     entry(".*/hide", {{"TabBarShow", "0"}})};
    ChromeFlags::setCurrent(&flags);
    ChromeScreen screen;
    // Only these two paths are ever requested; the other addresses are reached through pushState,
    // which asks the server for nothing.
    for (const QByteArray& path : {QByteArray("/page"), QByteArray("/hide")})
        server.route(path, [](const HttpRequest&) {
            HttpResponse response;
            response.body = "<p>";
            return response;
        });
    start({{QStringLiteral("is_nav_menu"), QStringLiteral("1")},
           {QStringLiteral("is_bottom_menu"), QStringLiteral("1")},
           {QStringLiteral("NavBarAlpha"), QStringLiteral("1")},
           {QStringLiteral("Tabbar"), QVariantList{QVariantMap()}}});
    container->setJsDelegate(&screen);
    ASSERT_TRUE(load(QStringLiteral("/page")));

    // The address changes without a load, so the entries have to be applied on the change itself.
    // Both of the first two match /a?x=1 and the later one wins, hence green.
    evaluate(QStringLiteral("history.pushState({}, '', '/a?x=1')"));
    ASSERT_TRUE(waitUntil([&] { return screen.barColour == QColor(0, 255, 0); }));
    // Without the question mark only the first entry matches, so the bar turns red.
    evaluate(QStringLiteral("history.pushState({}, '', '/ax=1')"));
    ASSERT_TRUE(waitUntil([&] { return screen.barColour == QColor(255, 0, 0); }));

    // An entry hides the tab bar; the next page without one shows it again, as the root says.
    ASSERT_TRUE(load(QStringLiteral("/hide")));
    ASSERT_TRUE(waitUntil([&] { return screen.tabHides.contains(true); }));
    // Forgets the hiding, so that the checks below see only what the next page asks for.
    screen.tabHides.clear();
    // /page matches no entry, as it contains neither "/a" nor "/hide", so the flags decide and
    // they show the tab bar.
    ASSERT_TRUE(load(QStringLiteral("/page")));
    EXPECT_TRUE(screen.tabHides.contains(false));
    EXPECT_FALSE(screen.tabHides.contains(true));
    // The screen and the flags are locals, while the container lives on until TearDown, so both
    // pointers are cleared before they would dangle.
    container->setJsDelegate(nullptr);
    ChromeFlags::setCurrent(nullptr);
}

TEST_F(ContainerTest, NotchedLandscapeKeepsThePageClearOfTheNotch) {
    FakeDevice device;
    ui::PhoneWindow window;
    auto* root = new ui::Screen();
    window.setRootScreen(root);
    window.show();
    start({});
    auto release = qScopeGuard([&] { container.release(); });
    container->setParent(root);
    container->setGeometry(root->rect());
    container->show();
    QWidget* page = container->myWebView()->widget();
    window.setInterfaceOrientation(ui::InterfaceOrientation::LandscapeRight);
    // No layout ties the container to root, so the test resizes it by hand after each turn.
    container->setGeometry(root->rect());
    // The page may be moved a little later than the container, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return page->geometry().x() == 44; }));
    // 44 points are kept free on both sides, not only at the notch: a container 812 wide leaves
    // 724 for the page.
    EXPECT_EQ(page->width(), container->width() - 88);
    EXPECT_TRUE(window.statusBar()->isBarHidden());
    window.setInterfaceOrientation(ui::InterfaceOrientation::Portrait);
    container->setGeometry(root->rect());
    // Back in portrait the side margins must go again, and the status bar must return with them.
    ASSERT_TRUE(waitUntil([&] { return page->geometry().x() == 0; }));
    EXPECT_EQ(page->width(), container->width());
    EXPECT_FALSE(window.statusBar()->isBarHidden());
}
