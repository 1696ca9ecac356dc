// The navigation policy and the page panels of a container, with real pages in the engine.

#include "EngineFixture.h"
#include "base/Bundle.h"
#include "base/Journal.h"
#include "base/Plist.h"
#include "base/Settings.h"
#include "base/SettingsCipher.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "support/TestBundle.h"
#include "ui/Alerts.h"
#include "ui/PhoneWindow.h"
#include "ui/Screen.h"
#include "web/NavigationPolicy.h"
#include "web/PWKWebView.h"

#include <QAbstractButton>
#include <QFile>
#include <QScopeGuard>
#include <QTimer>

using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// A host screen that lets every navigation go on to the container's own rules.
class ConsentingHost : public PWKWebViewDelegate {
public:
    int finished = 0;
    // An empty answer would let every address load without the container's own rules, telephone
    // addresses included. Answering true is what puts those rules to work.
    std::optional<bool> webView(PWKWebView*, const platform::NavigationAction&) override {
        return true;
    }
    void webViewDidFinishLoad(PWKWebView*) override { ++finished; }
    void webViewLoading(PWKWebView*) override {}
    QString webViewTitle() override { return {}; }
    void setVCTitle(const QString&) override {}
};

// Records what would go to other apps.
class RecordingOpener : public platform::UrlOpener {
public:
    QStringList opened;
    // Every address counts as one some app can open, so what reaches the list does not depend on
    // the machine running the test.
    bool canOpen(const QUrl&) const override { return true; }
    bool open(const QUrl& url) override {
        opened << url.toString(QUrl::FullyEncoded);
        return true;
    }
    bool openAddress(const QString& address) override {
        opened << address;
        return true;
    }
    bool openSettings() override { return false; }
};

class NavigationTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

    void start(const QVariantMap& settings) {
        ASSERT_TRUE(Folders::setCurrent(data.path()));
        // The scheme "s" declared here is the one that turns up in the rewritten pay address as
        // "s%3A%2F%2F".
        const QVariantMap payType{{"CFBundleURLName", "H5WXPayScheme"},
                                  {"CFBundleURLSchemes", QVariantList{"s"}}};
        ASSERT_TRUE(testing_support::installBundle(
            bundle.path(), settings, QVariantMap{{"CFBundleURLTypes", QVariantList{payType}}}));
        journal::open(data.filePath(QStringLiteral("journal.jsonl")));
        // The opener belongs to an object shared by the whole process, so the old one is kept for
        // TearDown to put back. The swap comes before the container exists, so its first address
        // is already recorded.
        previousOpener = platform::Platform::current().opener;
        platform::Platform::current().opener = &opener;
        engine = std::make_unique<webengine::Engine>(&reachability);
        PWKWebView::setEngine(engine.get());
        container = std::make_unique<PWKWebView>();
        container->resize(375, 667);
        container->setDelegate(&host);
        container->myWebView();
        container->show();
    }
    // The container goes before its engine, and the recording opener is taken out of the shared
    // platform before the fixture that holds it is destroyed.
    void TearDown() override {
        container.reset();
        PWKWebView::setEngine(nullptr);
        engine.reset();
        platform::Platform::current().opener = previousOpener;
        GetPlist::resetForTesting();
    }

    bool load(const QString& path) {
        const int before = host.finished;
        container->myWebView()->load(server.url(path));
        return waitUntil([&] { return host.finished > before; }, 20000);
    }
    QVariant evaluate(const QString& script) {
        return engine_test::evaluate(container->myWebView(), script);
    }
    // A real click in the middle of the element, as the user's finger.
    void click(const QString& id) {
        // Input reaches a page only once it has drawn a few frames.
        evaluate(
            QStringLiteral("window.framesDrawn = 0; (function count() { if (++window.framesDrawn "
                           "< 4) requestAnimationFrame(count); })(); 0"));
        // The result is left unchecked: the click is made even if the frames do not come in time,
        // and the tests wait for what the click should cause.
        waitUntil([&] { return evaluate(QStringLiteral("window.framesDrawn")).toInt() >= 4; });
        // The script gives the centre of the element within the visible page: a box at 8,10 that
        // is 40 wide and 20 high is clicked at 28,20. An id the page lacks gives no pair, which
        // the size check stops.
        const QVariantList box =
            evaluate(QStringLiteral("(function(){var r=document.getElementById('%1')"
                                    ".getBoundingClientRect();return [r.x+r.width/2,r.y+r.height/"
                                    "2];})()")
                         .arg(id))
                .toList();
        ASSERT_EQ(box.size(), 2);
        // The engine takes input in an inner widget, the view's focus proxy. A click sent to the
        // outer widget would not reach the page.
        QWidget* target = container->myWebView()->widget()->focusProxy();
        ASSERT_TRUE(target);
        QTest::mouseClick(target, Qt::LeftButton, {},
                          QPoint(int(box.at(0).toDouble()), int(box.at(1).toDouble())));
    }

    QTemporaryDir data, bundle;
    engine_test::FakeReachability reachability;
    RecordingOpener opener;
    platform::UrlOpener* previousOpener = nullptr;
    std::unique_ptr<webengine::Engine> engine;
    // The container holds the address of host, which is declared later and so destroyed earlier.
    // TearDown has to end the container before the members go.
    std::unique_ptr<PWKWebView> container;
    testing_support::LoopbackServer server;
    ConsentingHost host;
};

} // namespace

TEST_F(NavigationTest, APayAddressReachesTheServerOnceRewrittenWithItsReferrer) {
    // The setting holds this server's own /pay address, so the link below is treated as a pay
    // address and the rewritten one can still be loaded here.
    start({{"xxpw", server.url("/pay").toString()}});
    QList<HttpRequest> payments;
    server.route("/pay", [&](const HttpRequest& request) {
        payments << request;
        HttpResponse r;
        r.body = "<title>paid</title>";
        return r;
    });
    server.route("/shop", [](const HttpRequest&) {
        HttpResponse r;
        r.body = "<a id='pay' href='/pay?x=1&redirect_url=https%3A%2F%2Fshop'>pay</a>";
        return r;
    });
    ASSERT_TRUE(load("/shop"));
    click("pay");
    ASSERT_TRUE(waitUntil([&] { return container->myWebView()->title() == "paid"; }, 20000));
    // One request shows that the address as clicked was stopped before it reached the server, and
    // that the rewritten one was not rewritten again.
    ASSERT_EQ(payments.size(), 1);
    // The return scheme goes in front of the old value, so "https%3A%2F%2Fshop" becomes
    // "s%3A%2F%2Fhttps%3A%2F%2Fshop". The part before it keeps its own "&", which is why two stand
    // together.
    EXPECT_EQ(payments.at(0).target, "/pay?x=1&&redirect_url=s%3A%2F%2Fhttps%3A%2F%2Fshop");
    // The rewritten address is loaded by the container, not by the click, so the shop page has to
    // be passed on as referrer for the server to see it.
    EXPECT_EQ(payments.at(0).headers.value("referer"), server.url("/shop").toEncoded());
    EXPECT_EQ(navigation::payingWebView(), container->myWebView());
}

TEST_F(NavigationTest, TelephoneAddressesAndStackedWindows) {
    start({{"target_prefix_url_jump_to_Schemes", QVariantList{"tel:"}}, {"open_new_window", "1"}});
    QStringList stacked;
    // Takes the place of opening a real screen: the address is noted and the container stays as it
    // is.
    container->navigationPolicy()->setWindowOpener(
        [&](const QString& address) { stacked << address; });
    server.route("/", [](const HttpRequest&) {
        HttpResponse r;
        r.body = "<a id='next' href='/next'>next</a> <a id='tel' href='tel:123'>call</a>";
        return r;
    });
    ASSERT_TRUE(load("/"));
    // A busy machine may not have drawn the page yet; a click that reached nothing is made
    // again.
    for (int attempt = 0; attempt < 5 && stacked.isEmpty(); ++attempt) {
        click("next");
        // Up to 3 seconds are allowed for each click, and the loop ends with the first address
        // noted. The comparison below also fails if a click was noted twice.
        waitUntil([&] { return !stacked.isEmpty(); }, 3000);
    }
    ASSERT_FALSE(stacked.isEmpty());
    EXPECT_EQ(stacked, QStringList{server.url("/next").toString(QUrl::FullyEncoded)});
    EXPECT_EQ(container->myWebView()->url(), server.url("/"));

    // A script's navigation is no click: it loads in place.
    const int before = host.finished;
    // The new-window rule applies to activated links. This navigation has another type, so the
    // page changes here and the stacked list stays at one.
    evaluate("location.href = '/next'");
    ASSERT_TRUE(waitUntil([&] { return host.finished > before; }, 20000));
    EXPECT_EQ(container->myWebView()->url(), server.url("/next"));
    EXPECT_EQ(stacked.size(), 1);

    // Listed addresses go to other apps even when a script, not a click, asks for them.
    evaluate("location.href = 'tel:123'");
    ASSERT_TRUE(waitUntil([&] { return !opener.opened.isEmpty(); }));
    // Handed on as written, so that the number is not read as a host.
    EXPECT_EQ(opener.opened, QStringList{"telprompt://123"});
}

TEST_F(NavigationTest, AnUnlistedTelephoneAddressGoesOnUnchanged) {
    start({});
    // No route is set for "/" in this test. It only needs some page to finish, so that there is a
    // document to run the script in.
    ASSERT_TRUE(load("/"));
    evaluate("location.href = 'tel:123'");
    ASSERT_TRUE(waitUntil([&] { return !opener.opened.isEmpty(); }));
    EXPECT_EQ(opener.opened, QStringList{"tel:123"});
}

TEST_F(NavigationTest, PanelsAnswerTheirButtonsAndAnUntouchedPromptIsEmpty) {
    ui::PhoneWindow window;
    auto* root = new ui::Screen();
    window.setRootScreen(root);
    window.show();
    // A blank title counts as none: the sure button is found below under its default name "确定",
    // while "No way" is used as given.
    start({{"alert_sure_ios", "   "}, {"alert_cancel_ios", "No way"}});
    auto release = qScopeGuard([&] { container.release(); });
    container->setParent(root);
    container->show();
    ASSERT_TRUE(load("/"));

    // The page's script waits in the panel's own loop: the finger acts from inside it.
    QString wanted;
    QTimer finger;
    finger.setInterval(20);
    // Runs every 20 milliseconds and does nothing until an alert is up. It reads the wanted name
    // on each tick, so one timer serves all three panels.
    QObject::connect(&finger, &QTimer::timeout, [&] {
        if (!ui::shownAlert()) return;
        for (QAbstractButton* button : ui::shownAlert()->findChildren<QAbstractButton*>())
            if (button->accessibleName() == wanted && button->isVisible()) button->click();
    });
    finger.start();
    // This only names the button; the timer makes the click once the panel shows. It returns true
    // so that it can stand in an assertion.
    auto tap = [&](const QString& title) {
        wanted = title;
        return true;
    };
    QVariant answer;
    bool answered = false;
    // The flag is cleared before the script starts, since the answer comes through a callback
    // after the panel closes and an old flag would end the wait at once.
    auto ask = [&](const QString& script) {
        answered = false;
        container->myWebView()->runJavaScript(script, [&](const QVariant& value) {
            answer = value;
            answered = true;
        });
    };
    ASSERT_TRUE(tap("确定"));
    ask("prompt('q', 'd')");
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    // The offered default 'd' is not returned for an untouched field; the page gets an empty
    // string. A cancelled prompt would be null in a script.
    EXPECT_EQ(answer, QVariant(QString()));

    // The name has to change before the panel opens. With "确定" still wanted, the timer would
    // confirm and the answer would be true.
    ASSERT_TRUE(tap("No way"));
    ask("confirm('sure?')");
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_EQ(answer, QVariant(false));

    ASSERT_TRUE(tap("确定"));
    ask("confirm('sure?')");
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_EQ(answer, QVariant(true));
    container->setParent(nullptr);
}

TEST_F(NavigationTest, AContainerClosedUnderAWaitingPanelLeavesSafely) {
    ui::PhoneWindow window;
    auto* root = new ui::Screen();
    window.setRootScreen(root);
    window.show();
    start({});
    container->setParent(root);
    container->show();
    ASSERT_TRUE(load("/"));
    // Closed from inside the panel's wait; the alert's late tap then finds nobody.
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The container is destroyed inside the panel's nested event loop, while the page's alert
        // call is still waiting further down the stack.
        if (ui::shownAlert() && container) container.reset();
    });
    closer.start();
    container->myWebView()->runJavaScript("alert('hi')");
    ASSERT_TRUE(waitUntil([&] { return !container; }));
    // The alert outlives the container and is still on show, so these clicks run its button
    // handlers after their owner has gone.
    for (QAbstractButton* button : ui::shownAlert()->findChildren<QAbstractButton*>())
        button->click();
    // The tap must still end the alert, so that none is left waiting when the next test begins.
    EXPECT_TRUE(waitUntil([] { return ui::alertsWaiting() == 0; }));
}
