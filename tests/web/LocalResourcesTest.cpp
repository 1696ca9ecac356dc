// Bundle files standing in for network files: the table's matching rules, and pages in the
// real engine whose listed scripts, style sheets and fetches come from the bundle.

#include "backends/webengine/LocalResources.h"
#include "EngineFixture.h"
#include "base/Bundle.h"
#include "base/Plist.h"
#include "base/Settings.h"
#include "base/SettingsCipher.h"
#include "web/PWKWebView.h"
#include "web/ResourceReplacement.h"

#include <QDir>
#include <QFile>

using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// Schemes must be known before the application object; the test main makes it.
const bool schemesRegistered = (webengine::Engine::registerSchemes(), true);

// A pattern has to cover the path from its first character to its last, so "/js/app.js" fails on
// "/js/app.js?v=2" until a closing star takes up "?v=2".
TEST(LocalResourceRules, PatternsMatchTheWholePathCaseSensitively) {
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
    };
    // A star may cross slashes or stand for nothing, and a question mark needs exactly one
    // character, so "/a?c" misses "/ac". "*a*b" on "xxaxxbxb" has to try again past the first "b",
    // because that one does not end the path; "xxaxxbx" has no "b" at its end to find.
    const Case cases[] = {
        {"/js/app.js", "/js/app.js?v=2", false},
        {"/js/app.js*", "/js/app.js?v=2", true},
        {"/js/*", "/js/lib/a.js", true},
        {"/Js/app.js", "/js/app.js", false},
        {"*/js/app.js*", ":8080/js/app.js", true},
        {"/a?c", "/abc", true},
        {"/a?c", "/ac", false},
        {"*", "", true},
        {"*a*b", "xxaxxbxb", true},
        {"*a*b", "xxaxxbx", false},
        {"", "/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(local_resources::wildcardMatches(QString::fromUtf8(c.pattern),
                                                   QString::fromUtf8(c.path)),
                  c.matches)
            << c.pattern << " ~ " << c.path;
}

TEST(LocalResourceRules, ThePathStartsAfterTheRealHostEvenWhenTheHostRecurs) {
    // The host text stands three times in this address. The cut comes after the real host, so the
    // two later ones stay in the path and can be matched.
    EXPECT_EQ(local_resources::pathAfterHost(QUrl("http://h.cn/x/h.cn/a.js?u=h.cn")),
              QStringLiteral("/x/h.cn/a.js?u=h.cn"));
    // The user name goes with the host but the port stays in front of the path, and the space
    // comes out percent-encoded. A pattern for a server with a port therefore needs a leading
    // star.
    EXPECT_EQ(local_resources::pathAfterHost(QUrl("http://user@h.cn:8080/a b.js")),
              QStringLiteral(":8080/a%20b.js"));
    // Both patterns match "/first.js", and the answer is the index of the first row that does, so
    // the order of the rows decides. "/fx" fits only the second row and gives 1; -1 means no row.
    const QList<platform::ResourceReplacement> table{{"/first*", "1.js"}, {"/f*", "2.js"}};
    EXPECT_EQ(local_resources::isContainsWithURL(QStringLiteral("/first.js"), table), 0);
    EXPECT_EQ(local_resources::isContainsWithURL(QStringLiteral("/fx"), table), 1);
    EXPECT_EQ(local_resources::isContainsWithURL(QStringLiteral("/x"), table), -1);
    // Only http and https are taken, and only for files the bundle has.
    EXPECT_FALSE(local_resources::replacementFor(QUrl("file:///first.js"), table));
    EXPECT_FALSE(local_resources::replacementFor(QUrl("http://h/first.js"), table));
}

// A container on the real engine, over a bundle with a LocalResource folder.
class LocalResourcePages : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Chromium will not start as root with its sandbox on. The variable has to be set before a
        // test builds the engine, and this hook runs ahead of the suite's first test.
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

    // Missing parent folders are made first, so a nested name such as "LocalResource/css/site.css"
    // works in an empty bundle. The file closes on return, which puts the bytes on disk before the
    // engine looks for them.
    void write(const QString& name, const QByteArray& bytes) {
        const QString path = bundle.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Called by each test rather than from SetUp, because the setting and the table differ. The
    // files have to be written before the bundle becomes the main one and the engine is built. A
    // failed assertion in here ends this helper, not the test that called it.
    void start(bool readResource, const QByteArray& table) {
        ASSERT_TRUE(schemesRegistered);
        ASSERT_TRUE(Folders::setCurrent(data.path()));
        // The setting goes in as the text "1" or "0", made into a property list and then
        // encrypted.
        write(QStringLiteral("Setting.txt"),
              settings_cipher::encrypt(plist::toXml(
                  QVariantMap{{QStringLiteral("isReadResource"), readResource ? "1" : "0"}})));
        // The table is a JSON object from pattern to a file below LocalResource, so "a.js" as a
        // value means LocalResource/a.js in the bundle.
        write(QStringLiteral("LocalResource/replace.txt"), table);
        Bundle::setMain(bundle.path());
        GetPlist::resetForTesting();
        engine = std::make_unique<webengine::Engine>(&reachability);
        // The static engine pointer is set before the container is built and does not own the
        // engine; the fixture does.
        PWKWebView::setEngine(engine.get());
        resource_replacement::registerProtocol();
        container = std::make_unique<PWKWebView>();
        container->resize(375, 667);
        container->setDelegate(&host);
        container->myWebView();
        container->show();
    }
    // The order matters: the container goes while its engine still lives, and the shared pointer
    // is cleared before the engine it points to is destroyed.
    void TearDown() override {
        container.reset();
        PWKWebView::setEngine(nullptr);
        engine.reset();
        GetPlist::resetForTesting();
    }

    bool load(const QString& path) {
        // The count is read before the load starts, so a page that finished earlier cannot satisfy
        // the wait. With one finish behind it, the wait needs a second within 20 seconds.
        const int before = host.finished;
        container->myWebView()->load(server.url(path));
        return waitUntil([&] { return host.finished > before; }, 20000);
    }
    QVariant evaluate(const QString& script) {
        return engine_test::evaluate(container->myWebView(), script);
    }
    void routeScript(const QByteArray& path, const QByteArray& body) {
        // The handler keeps its own copy of the body, since it runs on a later request, when the
        // caller's argument may be gone.
        server.route(path, [body](const HttpRequest&) {
            HttpResponse r;
            r.contentType = "text/javascript";
            r.body = body;
            return r;
        });
    }

    struct Host : PWKWebViewDelegate {
        int finished = 0;
        void webViewDidFinishLoad(PWKWebView*) override { ++finished; }
        void webViewLoading(PWKWebView*) override {}
        QString webViewTitle() override { return {}; }
        void setVCTitle(const QString&) override {}
    } host;
    QTemporaryDir data, bundle;
    // Declared ahead of the engine, which holds its address, so that it is destroyed after the
    // engine.
    engine_test::FakeReachability reachability;
    std::unique_ptr<webengine::Engine> engine;
    std::unique_ptr<PWKWebView> container;
    testing_support::LoopbackServer server;
};

TEST_F(LocalResourcePages, ListedScriptsComeFromTheBundleUntilAPageTurnsReplacementOff) {
    // Both versions append to window.from instead of setting it, so the text shows which source
    // answered and in what order.
    write(QStringLiteral("LocalResource/a.js"), "window.from = (window.from || '') + 'bundle ';");
    routeScript("/js/app.js", "window.from = (window.from || '') + 'server ';");
    routeScript("/Js/app.js", "window.upper = 1;");
    server.route("/", [](const HttpRequest&) {
        HttpResponse r;
        r.body = R"(<html><body><script src="/js/app.js?v=2"></script>
            <script src="/Js/app.js"></script></body></html>)";
        return r;
    });
    // The leading star takes the test server's port and the closing one takes "?v=2". "/Js/app.js"
    // differs in case, so it goes to the server.
    start(true, R"({"*/js/app.js*":"a.js"})");
    ASSERT_TRUE(load(QStringLiteral("/")));
    EXPECT_EQ(evaluate(QStringLiteral("window.from")).toString(), QStringLiteral("bundle "));
    EXPECT_EQ(evaluate(QStringLiteral("window.upper")).toInt(), 1);
    // Requests are counted by path without the query: "?v=3" further down raises this same count
    // to 1.
    EXPECT_EQ(server.requestCount("/js/app.js"), 0);
    EXPECT_EQ(server.requestCount("/Js/app.js"), 1);

    evaluate(QStringLiteral("ZVTJSBridge({methodName: 'UNReplacementResource'})"));
    // The page's message takes effect some time after the call returns. A script added before the
    // flag changes could still come from the bundle.
    ASSERT_TRUE(waitUntil([&] { return !engine->resourceReplacement(); }));
    // The query differs from the one loaded before, so a cached copy of the earlier script cannot
    // answer.
    evaluate(QStringLiteral("var s = document.createElement('script'); s.src = '/js/app.js?v=3';"
                            "document.body.appendChild(s);"));
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/js/app.js") == 1; }));
    EXPECT_TRUE(waitUntil(
        [&] { return evaluate(QStringLiteral("window.from")).toString() == "bundle server "; }));

    // The next navigation turns it on again, for every container at once.
    evaluate(QStringLiteral("ZVTJSBridge({methodName: 'ReplacementResource'})"));
    ASSERT_TRUE(waitUntil([&] { return engine->resourceReplacement(); }));
    // Replacement is switched off once more before the load, so the flag found on afterwards can
    // only come from the navigation.
    evaluate(QStringLiteral("ZVTJSBridge({methodName: 'UNReplacementResource'})"));
    ASSERT_TRUE(waitUntil([&] { return !engine->resourceReplacement(); }));
    ASSERT_TRUE(load(QStringLiteral("/")));
    EXPECT_TRUE(engine->resourceReplacement());
    evaluate(QStringLiteral("var t = document.createElement('script'); t.src = '/js/app.js?v=4';"
                            "document.body.appendChild(t);"));
    // The reload gave a new window. Its own "?v=2" script wrote the first "bundle " and the added
    // "?v=4" the second.
    EXPECT_TRUE(waitUntil(
        [&] { return evaluate(QStringLiteral("window.from")).toString() == "bundle bundle "; }));
}

TEST_F(LocalResourcePages, StyleSheetsResolveRelativeAddressesInTheBundleAndFetchIsServed) {
    // This sheet has no rule of its own. more.css has neither a table row nor a server route, so a
    // width of 77 shows that the import was looked up beside site.css in the bundle, not under
    // /static/.
    write(QStringLiteral("LocalResource/css/site.css"), "@import url(more.css);");
    write(QStringLiteral("LocalResource/css/more.css"), "#box { width: 77px; }");
    write(QStringLiteral("LocalResource/data.json"), R"({"from":"bundle"})");
    server.route("/", [](const HttpRequest&) {
        HttpResponse r;
        r.body = R"(<html><head><link rel="stylesheet" href="/static/site.css"></head>
            <body><div id="box"></div></body></html>)";
        return r;
    });
    // The last row names a file that is not in the bundle. Such a match counts for nothing, and
    // /gone.js has to come from the server.
    start(true, R"({"*/static/site.css":"css/site.css","*/api/data*":"data.json",
                    "*/gone.js":"missing.js"})");
    routeScript("/gone.js", "window.gone = 1;");
    ASSERT_TRUE(load(QStringLiteral("/")));
    EXPECT_TRUE(waitUntil([&] {
        return evaluate(QStringLiteral("document.getElementById('box').offsetWidth")).toInt() == 77;
    }));
    evaluate(QStringLiteral("fetch('/api/data?x=1').then(r => r.json()).then(j => window.f = "
                            "j.from); var x = new XMLHttpRequest(); x.open('GET', '/api/data');"
                            "x.onload = () => window.x = JSON.parse(x.responseText).from; x.send();"
                            "var s = document.createElement('script'); s.src = '/gone.js';"
                            "document.body.appendChild(s);"));
    // A request still under way reads as "undefined" in this text, so the wait ends only when the
    // fetch, the XMLHttpRequest and the script have all arrived.
    EXPECT_TRUE(waitUntil([&] {
        return evaluate(QStringLiteral("window.f + ' ' + window.x + ' ' + window.gone"))
                   .toString() == QLatin1String("bundle bundle 1");
    }));
    EXPECT_EQ(server.requestCount("/static/site.css"), 0);
    EXPECT_EQ(server.requestCount("/api/data"), 0);
}

// The bundle's jQuery and Axios come into every page that finishes; a page uses them as its
// own, and a name the page gives a value of its own keeps it.
TEST_F(LocalResourcePages, TheBundleLibrariesAreThereForEveryPageThatFinishes) {
    server.route("/", [](const HttpRequest&) {
        HttpResponse r;
        r.body = R"(<html><body><div id="a">text</div></body></html>)";
        return r;
    });
    server.route("/own", [](const HttpRequest&) {
        HttpResponse r;
        r.body = R"(<html><body><script>var $ = 'page';</script></body></html>)";
        return r;
    });
    // A page whose policy forbids running text as code still gets them.
    server.route("/strict", [](const HttpRequest&) {
        HttpResponse r;
        // The policy allows inline scripts but leaves out 'unsafe-eval', so eval and new Function
        // are refused. The libraries must not depend on either to get in.
        r.headers = {{"Content-Security-Policy", "script-src 'self' 'unsafe-inline'"}};
        r.body = R"(<html><body><div id="a">strict</div></body></html>)";
        return r;
    });
    // The table is empty but the setting is on. That is enough for the libraries, while the test
    // with the setting off finds both names undefined.
    start(true, "{}");
    ASSERT_TRUE(load(QStringLiteral("/")));
    // Giving $ a new value must leave jQuery and axios working. The version check compares text:
    // "3.x" sorts after "3", and "1.x" does not.
    EXPECT_EQ(evaluate(QStringLiteral("$ = 'mine'; [typeof jQuery, jQuery('#a').text(), $,"
                                      "typeof axios.get, jQuery.fn.jquery > '3'].join()"))
                  .toString(),
              QStringLiteral("function,text,mine,function,true"));
    // Axios reached first brings jQuery too.
    ASSERT_TRUE(load(QStringLiteral("/")));
    // The reload gives a fresh window, so the $ overwritten above is gone and axios is the first
    // name touched.
    EXPECT_EQ(evaluate(QStringLiteral("typeof axios.create + ' ' + typeof $.ajax")).toString(),
              QStringLiteral("function function"));
    // A page that had a name of the libraries before its end gets them over it, as ever.
    ASSERT_TRUE(load(QStringLiteral("/own")));
    // The page's own $ was set while it was parsed, before the libraries came at the finish, so
    // theirs replaces it. The assignment in the first case came afterwards and stayed.
    EXPECT_EQ(evaluate(QStringLiteral("[$ === jQuery, typeof axios.create].join()")).toString(),
              QStringLiteral("true,function"));
    ASSERT_TRUE(load(QStringLiteral("/strict")));
    EXPECT_EQ(evaluate(QStringLiteral("$('#a').text() + ' ' + typeof axios.get")).toString(),
              QStringLiteral("strict function"));
}

TEST_F(LocalResourcePages, WithoutTheSettingEverythingLoadsFromTheNetwork) {
    // The bundle file and the table row both exist, so nothing but the setting sends this script
    // to the network.
    write(QStringLiteral("LocalResource/a.js"), "window.from = 'bundle';");
    routeScript("/js/app.js", "window.from = 'server';");
    server.route("/", [](const HttpRequest&) {
        HttpResponse r;
        r.body = R"(<html><body><script src="/js/app.js"></script></body></html>)";
        return r;
    });
    start(false, R"({"*/js/app.js":"a.js"})");
    ASSERT_TRUE(load(QStringLiteral("/")));
    EXPECT_EQ(evaluate(QStringLiteral("window.from")).toString(), QStringLiteral("server"));
    EXPECT_EQ(evaluate(QStringLiteral("typeof jQuery + typeof axios")).toString(),
              QStringLiteral("undefinedundefined"));
    // With the setting off, neither the page's request nor the navigation after it may turn
    // replacement on. The second load brings the server's count to 2.
    evaluate(QStringLiteral("ZVTJSBridge({methodName: 'ReplacementResource'})"));
    ASSERT_TRUE(load(QStringLiteral("/")));
    EXPECT_FALSE(engine->resourceReplacement());
    EXPECT_EQ(server.requestCount("/js/app.js"), 2);
}

} // namespace
