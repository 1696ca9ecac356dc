/*
 * Drives a web engine through platform::WebView against loopback servers and checks what the view
 * tells back: script messages, load events, navigation questions, new windows and a crash. The
 * fixture's connections append each of these to `seen`; a test acts, waits, then compares the
 * recorded order. Because `seen` keeps growing, tests clear parts of it or remember a counter
 * before a step, so that an earlier load cannot satisfy a later wait. Handlers, user scripts and
 * deciders are set on the view before the load they are to affect.
 */
#include "EngineFixture.h"

#include "ui/TouchInput.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <csignal>
#include <unistd.h>

using engine_test::EngineTest;
using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// Before the application object, as the app's main does: the engine shares its graphics
// contexts, and Chromium's sandbox, which cannot start as root, stays on everywhere else.
[[maybe_unused]] const bool engineReady = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // This runs during static initialisation, so the variable is set before any engine exists,
    // whichever test comes first.
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Nothing reads the value; the constant exists so that its initialiser runs before main.
    return true;
}();

// Everything the process logs, to show what never reaches the log.
QStringList logged;
// Null until a test installs keepLog, hence the check before forwarding.
QtMessageHandler previousHandler = nullptr;
// Keeps the text and passes the message on, so the usual log output still appears while a test
// listens.
void keepLog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    logged.append(message);
    if (previousHandler) previousHandler(type, context, message);
}

// Returns the first body whose `key` reads as `value`, or an empty map, so a missing message shows
// up as failed comparisons below. A body that is no map, or lacks the key, reads as an empty
// string; callers therefore pass a non-empty value.
QVariantMap messageFrom(const engine_test::Seen& seen, const QString& key, const QString& value) {
    for (const auto& [handler, body] : seen.messages)
        if (body.toMap().value(key).toString() == value) return body.toMap();
    return {};
}

} // namespace

// Three documents report through the bridge: the top page, a frame of the same origin and a frame
// of another. Each includes what it saw of `window.early`, which a user script sets, and the log
// is captured meanwhile to look for the token.
TEST_F(EngineTest, BridgeReachesEveryFrameBeforeThePageScriptsAndKeepsItsTokenSecret) {
    // A second server listens on its own port, and the port is part of an origin, so its frame is
    // cross-origin to the page.
    testing_support::LoopbackServer otherOrigin;
    // `typeof window.early` is "string" if the user script ran before this inline script, and
    // "undefined" if it came too late or skipped the frame.
    otherOrigin.route("/frame", [](const HttpRequest&) {
        return html("<script>window.webkit.messageHandlers.native.postMessage("
                    "{from: 'cross', early: typeof window.early});</script>");
    });
    server.route("/frame", [](const HttpRequest&) {
        return html("<script>window.webkit.messageHandlers.native.postMessage("
                    "{from: 'same', early: typeof window.early});</script>");
    });
    const QByteArray crossFrame = otherOrigin.url("/frame").toEncoded();
    // The text holds a NUL, a line separator and quotes, which break easily when a value is passed
    // through script source or JSON. The page also replaces console.debug before its later posts;
    // the one to `other` must arrive all the same.
    server.route("/", [crossFrame](const HttpRequest&) {
        return html("<html><head><script>"
                    "window.webkit.messageHandlers.native.postMessage({from: 'top', early: "
                    "typeof window.early, text: 'a\\u0000b \\u2028 \"q\"', list: [1, 'two', "
                    "null, {deep: true}], agent: navigator.userAgent});"
                    "console.debug = () => {};"
                    "const cyclic = {}; cyclic.self = cyclic;"
                    "window.webkit.messageHandlers.native.postMessage(cyclic);"
                    "window.webkit.messageHandlers.native.postMessage(() => 1);"
                    "window.webkit.messageHandlers.other.postMessage('second handler');"
                    "console.log('a line of the page itself');"
                    "</script></head><body><iframe src='/frame'></iframe><iframe src='" +
                    crossFrame + "'></iframe><p id='last'>end</p></body></html>");
    });

    // With this category's debug lines switched on, the token's absence from the log cannot be put
    // down to a filter.
    QLoggingCategory::setFilterRules(QStringLiteral("appshell.page.console.debug=true"));
    // Installed before the first load, so the capture covers the set-up of the bridge as well as
    // the page's own output.
    previousHandler = qInstallMessageHandler(keepLog);

    const QString agent = engine->defaultUserAgent() + QStringLiteral(" zvt/1.0");
    EXPECT_TRUE(engine->defaultUserAgent().startsWith(QStringLiteral("Mozilla/5.0")));
    engine->setUserAgent(agent);
    // The default must stay the bare one after an agent is set; otherwise an app that appends its
    // suffix to the default again would double it.
    EXPECT_EQ(engine->defaultUserAgent() + QStringLiteral(" zvt/1.0"), agent);

    view->addMessageHandler(QStringLiteral("native"));
    view->addMessageHandler(QStringLiteral("other"));
    // The last argument lets the script run in subframes too; the checks on the 'same' and 'cross'
    // messages rely on it.
    view->addUserScript(
        {QStringLiteral("window.early = 'set';"), platform::UserScript::Time::DocumentStart, true});
    // Finding `last`, the final element of the body, shows that the document was parsed to its end
    // when this script ran.
    view->addUserScript({QStringLiteral("window.webkit.messageHandlers.native.postMessage("
                                        "{from: 'ready', last: !!document.getElementById('last'),"
                                        " top: self === top});"),
                         platform::UserScript::Time::DocumentEnd, false});

    ASSERT_TRUE(loadAndWait(server.url("/")));
    // Five messages are due: 'top', the one to `other`, 'same', 'cross' and 'ready'. They may
    // arrive after the load has finished, so the end of the load is not enough to wait for.
    ASSERT_TRUE(waitUntil([&] { return seen.messages.size() >= 5; }));

    // The first request already carries the app's agent, and so does the page.
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_EQ(server.requests().first().headers.value("user-agent"), agent.toUtf8());

    const QVariantMap top = messageFrom(seen, "from", "top");
    EXPECT_EQ(top.value("early"), "string"); // the document-start script ran first
    EXPECT_EQ(top.value("text"), QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b ") +
                                         QChar(0x2028) + QStringLiteral(" \"q\"")));
    // A null inside a list arrives as a QVariant holding nullptr, not as an invalid one, and the
    // nested object as a map.
    EXPECT_EQ(top.value("list"),
              QVariantList({1, "two", QVariant::fromValue(nullptr), QVariantMap{{"deep", true}}}));
    EXPECT_EQ(top.value("agent"), agent);
    EXPECT_EQ(messageFrom(seen, "from", "same").value("early"), "string");
    EXPECT_EQ(messageFrom(seen, "from", "cross").value("early"), "string");
    const QVariantMap ready = messageFrom(seen, "from", "ready");
    EXPECT_EQ(ready.value("last"), true);
    EXPECT_EQ(ready.value("top"), true);

    QStringList handlers;
    int readyMessages = 0;
    for (const auto& [handler, body] : seen.messages) {
        handlers.append(handler);
        if (body.toMap().value("from") == "ready") ++readyMessages;
    }
    EXPECT_EQ(readyMessages, 1); // the document-end script was for the top frame only
    EXPECT_EQ(handlers.count("other"), 1);
    // The top page's messages come in order: the cycle and the function between its two were
    // dropped.
    EXPECT_EQ(handlers.mid(0, 2), QStringList({"native", "other"}));
    // The exact count shows that the cyclic object and the function left no message at all, not
    // even an empty one.
    EXPECT_EQ(seen.messages.size(), 5) << handlers.join(',').toStdString();

    // The page sees the functions, never the token, and no handler it was not given.
    const QString visible =
        evaluate(QStringLiteral(
                     "[String(window.webkit.messageHandlers.native.postMessage), "
                     "JSON.stringify(window.webkit), typeof window.webkit.messageHandlers.nope,"
                     "Object.keys(window.webkit.messageHandlers).join()].join('|')"))
            .toString();
    // `visible` joins the function's source text, the serialised bridge, the type of an unknown
    // handler and the handler names: the places where a page could come across the token.
    EXPECT_FALSE(visible.contains(engine->token()));
    EXPECT_TRUE(visible.endsWith(QStringLiteral("|undefined|native,other")))
        << visible.toStdString();

    // Restored before the checks, so that `logged` no longer grows while it is read and later
    // tests log as usual.
    qInstallMessageHandler(previousHandler);
    // This line proves that the capture worked; without it, finding no token in the log would mean
    // nothing. It must also appear once, not twice.
    EXPECT_TRUE(logged.filter(QStringLiteral("a line of the page itself")).size() == 1);
    EXPECT_TRUE(logged.filter(engine->token()).isEmpty());
}

// Messages are told inside the engine's own call, so that an answer leaves at once; a receiver
// may still close the view there, and the engine goes on.
TEST_F(EngineTest, AReceiverMayCloseTheViewThatToldIt) {
    // The page posts 0, 1 and 2 in one go, so two messages are still to come when the receiver
    // closes the view on the first.
    server.route("/", [](const HttpRequest&) {
        return html("<script>for (let i = 0; i < 3; ++i) "
                    "window.webkit.messageHandlers.native.postMessage(i);</script>");
    });
    view->addMessageHandler(QStringLiteral("native"));
    // Kept because the receiver empties `view`, while the connection and the load still need to
    // name the object.
    platform::WebView* closing = view.get();
    int told = 0;
    QObject::connect(closing, &platform::WebView::scriptMessage, closing, [&] {
        ++told;
        // The answer is sent before the view goes, while the signal is still being emitted.
        view->runJavaScript(QStringLiteral("window.answered = true"));
        // Destroys the sender inside its own signal. The connection ends with it, so the remaining
        // two messages find no receiver and `told` stays at 1.
        view.reset();
    });
    // A plain load, since loadAndWait would wait for an end that a closed view cannot report.
    closing->load(server.url("/"));
    ASSERT_TRUE(waitUntil([&] { return !view; }));

    seen = {};
    // A new view on the same engine: its three messages show that the engine survived the close.
    makeView();
    view->addMessageHandler(QStringLiteral("native"));
    ASSERT_TRUE(loadAndWait(server.url("/")));
    ASSERT_TRUE(waitUntil([&] { return seen.messages.size() == 3; }));
    EXPECT_EQ(told, 1);
}

// Walks one view through a normal page, error statuses, a refused connection, a download, a stop
// and the history, and compares the exact events of each.
TEST_F(EngineTest, LoadEventsInThePhonesTerms) {
    server.route("/", [](const HttpRequest&) { return html("<title>Home</title>home"); });
    server.route("/missing", [](const HttpRequest&) {
        HttpResponse response = html("<title>Missing</title>no such page");
        response.status = 404;
        return response;
    });
    server.route("/broken", [](const HttpRequest&) {
        HttpResponse response = html("<title>Broken</title>it broke");
        response.status = 500;
        return response;
    });
    server.route("/file", [](const HttpRequest&) {
        HttpResponse response;
        response.contentType = "application/octet-stream";
        response.body = "bytes";
        response.headers = {{"Content-Disposition", "attachment; filename=file.bin"}};
        return response;
    });
    // An answer that never comes keeps the load pending, so that there is something to stop.
    server.route("/slow", [](const HttpRequest&) {
        HttpResponse response;
        response.neverAnswer = true;
        return response;
    });

    QString title;
    // The fixture does not record titles, and a title may come after the load has finished, so it
    // is collected here and waited for separately.
    QObject::connect(view.get(), &platform::WebView::titleChanged, view.get(),
                     [&](const QString& text) { title = text; });
    ASSERT_TRUE(loadAndWait(server.url("/")));
    EXPECT_EQ(seen.events, QStringList({"started", "finished"}));
    ASSERT_FALSE(seen.progress.isEmpty());
    EXPECT_EQ(seen.progress.last(), 1.0);
    // Progress may repeat a value but must not fall back.
    EXPECT_TRUE(std::is_sorted(seen.progress.begin(), seen.progress.end()));
    EXPECT_EQ(view->estimatedProgress(), 1.0);
    EXPECT_FALSE(view->isLoading());
    EXPECT_TRUE(waitUntil([&] { return title == "Home"; }));

    // An error status with a body is a page.
    for (const char* path : {"/missing", "/broken"}) {
        seen.events.clear();
        EXPECT_TRUE(loadAndWait(server.url(path))) << path;
        EXPECT_EQ(seen.events, QStringList({"started", "finished"})) << path;
    }
    EXPECT_EQ(view->url(), server.url("/broken"));

    // Nobody listens on a port that was just given up.
    QTcpServer gone;
    // With no port given, the system picks a free one. It is read before the close, because a
    // closed server reports port 0.
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
    const quint16 port = gone.serverPort();
    gone.close();
    seen.events.clear();
    EXPECT_FALSE(loadAndWait(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port))));
    EXPECT_EQ(seen.events, QStringList({"started", "failed -1004"}));
    // The port is the easily recognised part of the address; the description must not carry it.
    EXPECT_FALSE(seen.failures.last().description.contains(QString::number(port)));
    EXPECT_FALSE(view->isLoading());

    // A download ends the load as the phone's "frame load interrupted"; nothing is saved.
    ASSERT_TRUE(loadAndWait(server.url("/")));
    seen.events.clear();
    EXPECT_FALSE(loadAndWait(server.url("/file")));
    EXPECT_EQ(seen.events, QStringList({"started", "failed 102"}));
    // A download puts no page in place, so the address stays that of the home page, which was
    // loaded just before to give this check a known value.
    EXPECT_EQ(view->url(), server.url("/"));

    // Stopping is the quiet cancel.
    seen.events.clear();
    view->load(server.url("/slow"));
    // Waiting for the request to arrive makes sure that the stop cuts off a load already under
    // way.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/slow") == 1; }));
    EXPECT_TRUE(view->isLoading());
    view->stop();
    ASSERT_TRUE(waitUntil([&] { return seen.events.size() == 2; }));
    EXPECT_EQ(seen.events, QStringList({"started", "failed -999"}));

    // The history, back to its first entry.
    ASSERT_TRUE(loadAndWait(server.url("/missing")));
    EXPECT_TRUE(view->canGoBack());
    EXPECT_FALSE(view->canGoForward());
    // Going back is not started by loadAndWait, so the count of ended loads is remembered and any
    // further end, good or bad, stops the wait.
    const int settled = seen.settled();
    view->goBackToFirst();
    ASSERT_TRUE(waitUntil([&] { return seen.settled() > settled; }));
    EXPECT_EQ(view->url(), server.url("/"));
    EXPECT_FALSE(view->canGoBack());
    // Going back moves within the history and does not cut it off, so the later entries can still
    // be reached.
    EXPECT_TRUE(view->canGoForward());
}

// The loopback server stays reachable throughout, so a failure or a missing request here comes
// from the reported network status alone.
TEST_F(EngineTest, OfflineNothingReachesTheNetworkAndLoadsFailAsOffline) {
    server.route("/", [](const HttpRequest&) { return html("<title>Online</title>online"); });
    reachability.set(platform::NetworkStatus::NotReachable);

    EXPECT_FALSE(loadAndWait(server.url("/")));
    EXPECT_EQ(seen.events, QStringList({"started", "failed -1009"}));
    EXPECT_EQ(server.requests().size(), 0);

    // A page of the shell's own still shows, and what it names on the network stays away.
    const QByteArray image = server.url("/image.png").toEncoded();
    seen.events.clear();
    view->loadHtml(QStringLiteral("<title>Local</title><img src='%1'>").arg(QString(image)),
                   server.url("/base/"));
    // Only `events` was cleared: the offline failure above still counts as 1, so this page's end
    // makes 2.
    ASSERT_TRUE(waitUntil([&] { return seen.settled() >= 2; }));
    EXPECT_EQ(seen.events, QStringList({"started", "finished"}));
    EXPECT_EQ(evaluate(QStringLiteral("document.title")), "Local");
    EXPECT_EQ(server.requests().size(), 0);

    // The same view must follow the change without being made anew.
    reachability.set(platform::NetworkStatus::ViaWWAN);
    EXPECT_TRUE(loadAndWait(server.url("/")));
    // One request in all: the attempt made offline was dropped, not kept for later.
    EXPECT_EQ(server.requestCount("/"), 1);
}

// The decider records every question and refuses by list, so each step can check both how the
// navigation was described and what came of the answer.
TEST_F(EngineTest, TheDeciderSeesRealClicksScriptsAndCustomSchemes) {
    server.route("/", [](const HttpRequest&) {
        // Without a margin, and with fixed heights, the targets are predictable: the first link
        // covers 0 to 80 pixels, the second starts at 80 + 300 = 380 and has its centre at 420,
        // inside the 667-pixel window.
        return html("<html><head><meta name='viewport' content='width=device-width'></head>"
                    "<body style='margin:0'>"
                    "<a id='link' href='/next?a=1' style='display:block;height:80px'>next</a>"
                    "<a id='blank' href='/popup' target='_blank' "
                    "style='display:block;height:80px;margin-top:300px'>popup</a>"
                    "</body></html>");
    });
    server.route("/next", [](const HttpRequest&) { return html("next"); });
    server.route("/script", [](const HttpRequest&) { return html("script"); });

    QList<platform::NavigationAction> asked;
    QStringList refused{server.url("/next?a=1").toString(), QStringLiteral("weixin")};
    view->setNavigationDecider([&](const platform::NavigationAction& action) {
        asked.append(action);
        // An entry may be a whole address or a bare scheme: `/next?a=1` is refused with exactly
        // that query, `weixin` whatever follows it.
        return !refused.contains(action.url.toString()) && !refused.contains(action.url.scheme());
    });
    // The window handle exists by now because SetUp has shown the window and waited for it.
    ui::TouchInput finger(window.windowHandle());

    ASSERT_TRUE(loadAndWait(server.url("/")));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].type, platform::NavigationAction::Type::Typed);
    EXPECT_TRUE(asked[0].mainFrame);
    EXPECT_FALSE(asked[0].userActivated);

    // A real tap on the link: the decider refuses it, and the page stays, quietly.
    waitForFrames();
    asked.clear();
    seen.events.clear();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centreOf("link"));
    // The question and the failure are separate reports, so both are awaited before either is
    // checked.
    ASSERT_TRUE(waitUntil([&] { return !asked.isEmpty() && !seen.events.isEmpty(); }));
    EXPECT_EQ(asked[0].type, platform::NavigationAction::Type::LinkActivated);
    EXPECT_TRUE(asked[0].userActivated);
    EXPECT_EQ(asked[0].rawUrl, server.url("/next?a=1").toString());
    // No "started" precedes the failure: a refused navigation ends before it counts as a load.
    EXPECT_EQ(seen.events, QStringList({"failed 102"}));
    EXPECT_EQ(view->url(), server.url("/"));
    EXPECT_EQ(server.requestCount("/next"), 0);

    // A script's navigation looks like a link to the engine; here it is not one.
    asked.clear();
    // The page starts this load itself, so a counter taken beforehand tells its end from earlier
    // ones.
    const int finished = seen.finished;
    view->runJavaScript(QStringLiteral("location = '/script'"));
    ASSERT_TRUE(waitUntil([&] { return seen.finished > finished; }));
    EXPECT_EQ(view->url(), server.url("/script"));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked[0].type, platform::NavigationAction::Type::Other);
    EXPECT_FALSE(asked[0].userActivated);

    // Other apps' schemes reach the decider, which keeps them from the engine.
    asked.clear();
    seen.events.clear();
    // The earlier refusal left a failure here, which would end the wait below too soon.
    seen.failures.clear();
    view->runJavaScript(QStringLiteral("location = 'weixin://pay?id=7'"));
    ASSERT_TRUE(waitUntil([&] { return !asked.isEmpty() && !seen.failures.isEmpty(); }));
    EXPECT_EQ(asked[0].url.scheme(), "weixin");
    EXPECT_EQ(asked[0].rawUrl, "weixin://pay?id=7");
    EXPECT_EQ(seen.events, QStringList({"failed 102"}));
    EXPECT_EQ(view->url(), server.url("/script"));

    // New windows are only asked for.
    ASSERT_TRUE(loadAndWait(server.url("/")));
    asked.clear();
    waitForFrames();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centreOf("blank"));
    ASSERT_TRUE(waitUntil([&] { return seen.newWindows.size() == 1; }));
    // The second window comes from a script, not a tap. Waiting for each in turn fixes the order
    // compared below.
    view->runJavaScript(QStringLiteral("window.open('/opened')"));
    ASSERT_TRUE(waitUntil([&] { return seen.newWindows.size() == 2; }));
    EXPECT_EQ(seen.newWindows, QList<QUrl>({server.url("/popup"), server.url("/opened")}));
    EXPECT_EQ(view->url(), server.url("/"));
    // Counts cannot be negative, so a sum of 0 means that neither address was requested.
    EXPECT_EQ(server.requestCount("/popup") + server.requestCount("/opened"), 0);

    // The shell's own page is at its base address.
    asked.clear();
    const int settled = seen.settled();
    view->loadHtml(QStringLiteral("<p>local</p>"), server.url("/base/"));
    ASSERT_TRUE(waitUntil([&] { return seen.settled() > settled; }));
    ASSERT_FALSE(asked.isEmpty());
    // The decider is asked about the shell's own page too, under its base address, so a decider
    // that refuses that address would be asked to judge it.
    EXPECT_EQ(asked[0].url, server.url("/base/"));
    EXPECT_EQ(asked[0].type, platform::NavigationAction::Type::Other);
    EXPECT_EQ(view->url(), server.url("/base/"));
}

// The shell refuses a link to an address that the bundle stands in for, and loads the bundle's
// page in its place at once: that page is a load like any other, not a failed one.
TEST_F(EngineTest, APageLoadedInPlaceOfARefusedLinkIsToldAsALoad) {
    server.route("/", [](const HttpRequest&) {
        return html("<html><head><meta name='viewport' content='width=device-width'></head>"
                    "<body style='margin:0'><a id='link' href='/stand-in.html' "
                    "style='display:block;height:80px'>next</a></body></html>");
    });
    const QString file = data.filePath(QStringLiteral("stand-in.html"));
    {
        // The inner scope closes the file, which writes out its contents before the engine reads
        // it.
        QFile page(file);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<title>bundle</title><p>from the bundle</p>");
    }
    const QString refused = server.url("/stand-in.html").toString();
    platform::WebView* v = view.get();
    view->setNavigationDecider([&, v](const platform::NavigationAction& action) {
        if (action.url.toString() != refused) return true;
        // Queued, so that the new load begins after the decider has returned its refusal and not
        // inside the engine's question. With `v` as context, the call is dropped if the view goes
        // first.
        QMetaObject::invokeMethod(
            v, [v, file] { v->load(QUrl::fromLocalFile(file)); }, Qt::QueuedConnection);
        return false;
    });
    // The title is put among the load events so that its place relative to "started" can be
    // checked.
    QObject::connect(v, &platform::WebView::titleChanged, v, [this](const QString& title) {
        if (title == QLatin1String("bundle")) seen.events.append(QStringLiteral("title"));
    });
    ASSERT_TRUE(loadAndWait(server.url("/")));
    waitForFrames();
    seen.events.clear();
    seen.failures.clear();
    const int finished = seen.finished;
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centreOf("link"));
    // Title and end may come in either order, so both are awaited.
    ASSERT_TRUE(waitUntil(
        [&] { return seen.finished > finished && seen.events.contains(QStringLiteral("title")); }));
    EXPECT_EQ(view->url(), QUrl::fromLocalFile(file));
    EXPECT_EQ(evaluate(QStringLiteral("document.title")).toString(), "bundle");
    // The refusal ends as one (102, which the shell ignores); the bundle page then loads, and
    // its start comes before the page is there: its scripts may change what a start resets.
    EXPECT_LT(seen.events.indexOf(QStringLiteral("started")),
              seen.events.indexOf(QStringLiteral("title")));
    // Its place relative to "finished" is not fixed, so it is taken out before the exact
    // comparison.
    seen.events.removeAll(QStringLiteral("title"));
    // This also covers a missing start, whose index of -1 would pass the comparison above.
    EXPECT_EQ(seen.events, QStringList({"failed 102", "started", "finished"}));
    EXPECT_EQ(server.requestCount("/stand-in.html"), 0);
}

// Kills the renderer process under a finished page, then checks that the same view, with its
// handler, works again.
TEST_F(EngineTest, ACrashedRendererIsAFailedLoadAndTheNextLoadWorks) {
    server.route("/", [](const HttpRequest&) {
        return html("<script>window.webkit.messageHandlers.native.postMessage('alive');"
                    "</script>");
    });
    view->addMessageHandler(QStringLiteral("native"));
    ASSERT_TRUE(loadAndWait(server.url("/")));

    auto* engineView = qobject_cast<QWebEngineView*>(view->widget());
    ASSERT_TRUE(engineView);
    const qint64 pid = engineView->page()->renderProcessPid();
    // Guards the kill below: a pid of 0 would signal the test's own process group, and a negative
    // one other processes.
    ASSERT_GT(pid, 0);
    seen.events.clear();
    // SIGKILL cannot be caught, so the renderer has no chance to say goodbye and the engine must
    // notice the loss itself.
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    ASSERT_TRUE(waitUntil([&] { return !seen.events.isEmpty(); }));
    // The page had already finished, so the failure stands alone, without a new "started".
    EXPECT_EQ(seen.events, QStringList({"failed -1005"}));

    // Cleared so that 'alive' can only come from the new page, which shows that the handler
    // outlived the old renderer.
    seen.messages.clear();
    EXPECT_TRUE(loadAndWait(server.url("/")));
    EXPECT_TRUE(waitUntil([&] { return seen.messages.size() == 1; }));
    EXPECT_EQ(seen.messages.value(0).second, "alive");
    // The focus proxy is the inner widget that takes the input; it must accept touches with the
    // new renderer as well.
    EXPECT_TRUE(engineView->focusProxy()->testAttribute(Qt::WA_AcceptTouchEvents));

    // Scripts answer in the top frame; one that throws answers nothing valid.
    EXPECT_EQ(evaluate(QStringLiteral("6 * 7")).toInt(), 42);
    // The callback must still come for a script that throws, or evaluate would time out; it then
    // carries an invalid QVariant.
    EXPECT_FALSE(evaluate(QStringLiteral("throw new Error('no')")).isValid());
}
