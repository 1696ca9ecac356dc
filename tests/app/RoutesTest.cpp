// Addresses and pushes from outside, in the running app.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

RunningApp::Config appFor(const LoopbackServer& server) {
    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/home")).toString()}};
    config.info = {
        {QStringLiteral("CFBundleURLTypes"),
         QVariantList{QVariantMap{
             {QStringLiteral("CFBundleURLName"), QStringLiteral("ZVTUrlScheme")},
             {QStringLiteral("CFBundleURLSchemes"), QStringList{QStringLiteral("demo")}}}}}};
    return config;
}

// Builds a push of type 2 that points at a path on the test's server. The title T is what a test
// looks for in the journal to tell this push's alert from others.
QString pushPayload(const LoopbackServer& server, const QString& path) {
    return QString::fromUtf8(
        QJsonDocument(
            QJsonObject{
                {QStringLiteral("type"), QStringLiteral("2")},
                {QStringLiteral("url"), server.url(path).toString()},
                {QStringLiteral("aps"),
                 QJsonObject{{QStringLiteral("alert"),
                              QJsonObject{{QStringLiteral("title"), QStringLiteral("T")},
                                          {QStringLiteral("body"), QStringLiteral("B")}}}}}})
            .toJson(QJsonDocument::Compact));
}

// A second start from a terminal without a display: what it was started with goes to the app
// that runs, and no window is opened for it.
std::pair<int, QByteArray> startWithoutDisplay(const RunningApp& app, const QStringList& extra) {
    // Starts from the full system environment so that the binary still finds what it needs, then
    // takes away both display variables. With xcb forced and no display, Qt ends the process as
    // soon as a GUI application is made, so a normal exit also shows that none was needed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess second;
    second.setProcessEnvironment(environment);
    // The second start gets the same bundle and data directories as the running app, followed by
    // the arguments under test.
    second.start(QStringLiteral(APPSHELL_BINARY),
                 QStringList{QStringLiteral("--bundle"), app.bundleDirectory(),
                             QStringLiteral("--data"), app.dataDirectory()} +
                     extra);
    // -1 stands for both a start that did not finish in 30 seconds and one that crashed, so
    // neither can pass for the exit codes 0 and 1 the test expects. On a timeout the QProcess
    // destructor kills the process that is left.
    if (!second.waitForFinished(30000)) return {-1, {}};
    return {second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1,
            second.readAllStandardError()};
}

} // namespace

// A tapped notification starts the closed app: its page opens at once, without asking, and
// stays over the main page once the launch screen has gone.
TEST(Routes, APushThatStartsTheAppOpensItsPage) {
    LoopbackServer server;
    // Empty replies are enough, because the tests judge by which paths were requested and not by
    // what a page shows.
    server.route("/home", [](const HttpRequest&) { return HttpResponse{}; });
    server.route("/news", [](const HttpRequest&) { return HttpResponse{}; });
    RunningApp app(appFor(server));
    ASSERT_TRUE(app.start({QStringLiteral("--push"), pushPayload(server, QStringLiteral("/news"))}))
        << app.standardError().constData();
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/news") == 1; }, 30000));
    EXPECT_TRUE(app.waitForCall(QStringLiteral("push.handle")));
    // The wait of 0 gives an alert no extra time. The check comes after the page was requested and
    // push.handle was recorded, when the push has already been acted on.
    EXPECT_FALSE(app.waitForCall(QStringLiteral("alert"), 0));
    EXPECT_EQ(app.stop(), 0);

    // [1] is valid JSON but not an object, so this checks the kind of value and not just the
    // parsing. Its status 2 differs from the 1 of a start that finds the app already running.
    const auto [status, err] = runAppshell({QStringLiteral("--bundle"), app.bundleDirectory(),
                                            QStringLiteral("--push"), QStringLiteral("[1]")});
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(err.contains("--push takes a JSON object")) << err.constData();
}

// The link is a start argument here, while the last test sends the same link to an app that
// already runs.
TEST(Routes, AUniversalLinkThatStartsTheAppGoesToTheSocialClients) {
    LoopbackServer server;
    server.route("/home", [](const HttpRequest&) { return HttpResponse{}; });
    RunningApp app(appFor(server));
    ASSERT_TRUE(app.start(
        {QStringLiteral("--universal-link"), QStringLiteral("https://links.example/app/x")}));
    const auto offered = app.waitForCall(QStringLiteral("qq.universalLink"));
    // offered is dereferenced below, so a call that never came has to stop the test here.
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->value(QStringLiteral("url")).toString(),
              QStringLiteral("https://links.example/app/x"));
    EXPECT_EQ(app.stop(), 0);
}

TEST(Routes, ASecondStartHandsItsAddressAndPushOnWithoutADisplay) {
    LoopbackServer server;
    server.route("/home", [](const HttpRequest&) { return HttpResponse{}; });
    server.route("/a", [](const HttpRequest&) { return HttpResponse{}; });
    server.route("/news", [](const HttpRequest&) { return HttpResponse{}; });
    RunningApp app(appFor(server));
    ASSERT_TRUE(app.start());
    const QString address =
        QStringLiteral("demo://url=") + server.url(QStringLiteral("/a")).toString();
    // These names are not const because std::tie below assigns the later results to them.
    auto [status, err] = startWithoutDisplay(app, {address});
    EXPECT_EQ(status, 0) << err.constData();
    // Status 0 only speaks for the second process; the request for /a shows that the running app
    // opened the address.
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/a") == 1; }, 30000));

    // The running app is active: the push asks first.
    std::tie(status, err) = startWithoutDisplay(
        app, {QStringLiteral("--push"), pushPayload(server, QStringLiteral("/news"))});
    EXPECT_EQ(status, 0) << err.constData();
    EXPECT_TRUE(app.waitForJournal([](const QJsonObject& entry) {
        return entry.value(QStringLiteral("call")).toString() == QLatin1String("alert") &&
               entry.value(QStringLiteral("title")).toString() == QLatin1String("T");
    }));

    // Nothing to hand on: the second start says the app runs already.
    std::tie(status, err) = startWithoutDisplay(app, {});
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(err.contains("the app already runs")) << err.constData();
    EXPECT_EQ(app.stop(), 0);
}

// The target is compared as raw bytes. An address whose %20 had been encoded again on the way
// would arrive as %2520 and fail, as would one that had lost its query.
TEST(Routes, TheAppSchemeOpensItsAddressExactly) {
    LoopbackServer server;
    server.route("/home", [](const HttpRequest&) { return HttpResponse{}; });
    server.route("/a", [](const HttpRequest&) { return HttpResponse{}; });
    RunningApp app(appFor(server));
    ASSERT_TRUE(app.start());
    const QString address = QStringLiteral("demo://url=") +
                            server.url(QStringLiteral("/a")).toString() + QStringLiteral("?x=%20");
    EXPECT_EQ(app.send(QStringLiteral("open-url"), address), QStringLiteral("ok"));
    // Without a request for /a the loop below would check nothing and still pass, so the wait must
    // succeed first.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/a") == 1; }, 30000));
    for (const HttpRequest& request : server.requests())
        if (request.path == "/a") {
            EXPECT_EQ(request.target, QByteArray("/a?x=%20"));
        }
    // A second start with an address hands it to the running app.
    const auto [status, err] =
        runAppshell({QStringLiteral("--bundle"), app.bundleDirectory(), QStringLiteral("--data"),
                     app.dataDirectory(), address});
    EXPECT_EQ(status, 0) << err.constData();
    // The count includes the request made through open-url above, so the second start brings it
    // from 1 to 2.
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/a") == 2; }, 30000));
    EXPECT_EQ(app.stop(), 0);
}

TEST(Routes, AForegroundPushAsksFirstAndABackgroundOneOpensAtOnce) {
    LoopbackServer server;
    server.route("/home", [](const HttpRequest&) { return HttpResponse{}; });
    server.route("/news", [](const HttpRequest&) { return HttpResponse{}; });
    RunningApp app(appFor(server));
    ASSERT_TRUE(app.start());
    const QString payload = QString::fromUtf8(
        QJsonDocument(
            QJsonObject{
                {QStringLiteral("type"), QStringLiteral("2")},
                {QStringLiteral("url"), server.url(QStringLiteral("/news")).toString()},
                {QStringLiteral("aps"),
                 QJsonObject{{QStringLiteral("alert"),
                              QJsonObject{{QStringLiteral("title"), QStringLiteral("T")},
                                          {QStringLiteral("body"), QStringLiteral("B")}}}}}})
            .toJson(QJsonDocument::Compact));
    EXPECT_EQ(app.send(QStringLiteral("push"), payload), QStringLiteral("ok"));
    const auto alert = app.waitForJournal([](const QJsonObject& entry) {
        return entry.value(QStringLiteral("call")).toString() == QLatin1String("alert") &&
               entry.value(QStringLiteral("title")).toString() == QLatin1String("T");
    });
    ASSERT_TRUE(alert);
    // The order of the buttons is checked too: cancel comes first, then view.
    EXPECT_EQ(alert->value(QStringLiteral("buttons")).toArray(),
              (QJsonArray{QStringLiteral("取消"), QStringLiteral("查看")}));
    // The alert has been recorded and the test has not answered it, so a request for /news by now
    // would mean the page opened without consent.
    EXPECT_EQ(server.requestCount("/news"), 0);

    // Inactive, the same push opens its page at once.
    EXPECT_EQ(app.send(QStringLiteral("resign")), QStringLiteral("ok"));
    EXPECT_EQ(app.send(QStringLiteral("push"), payload), QStringLiteral("ok"));
    // The count was still 0 before the app resigned, so a single request here comes with the
    // second push.
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/news") == 1; }, 30000));
    EXPECT_EQ(app.stop(), 0);
}

TEST(Routes, AMalformedPushOpensNothingAndBreaksNothing) {
    LoopbackServer server;
    server.route("/home", [](const HttpRequest&) { return HttpResponse{}; });
    RunningApp app(appFor(server));
    ASSERT_TRUE(app.start());
    // These three parse as JSON objects but hold wrong kinds of values: text for aps, a number for
    // url, lists for type and alert, and a javascript address. The replies are not checked, only
    // that the app lives on. The j in the raw strings is needed because the last payload contains
    // a bracket followed by a quote, which would end a plain raw string.
    for (const char* payload :
         {R"j({"type": "2", "aps": "text", "url": 5})j", R"j({"type": ["2"]})j",
          R"j({"type": "2", "aps": {"alert": [1, 2]}, "url": "javascript:alert(1)"})j"})
        app.send(QStringLiteral("push"), QString::fromLatin1(payload));
    // Text that is not JSON must be refused with an answer; only its first six characters,
    // "error:", are compared, so the wording after them may change.
    EXPECT_EQ(app.send(QStringLiteral("push"), QStringLiteral("not json")).left(6),
              QStringLiteral("error:"));
    EXPECT_TRUE(app.isRunning());
    // The process could exist and yet hang, so the ping checks that it still answers commands.
    EXPECT_EQ(app.send(QStringLiteral("ping")), QStringLiteral("ok"));
    EXPECT_EQ(app.stop(), 0);
}

TEST(Routes, AUniversalLinkIsOfferedToTheSocialClients) {
    LoopbackServer server;
    server.route("/home", [](const HttpRequest&) { return HttpResponse{}; });
    RunningApp app(appFor(server));
    ASSERT_TRUE(app.start());
    EXPECT_EQ(
        app.send(QStringLiteral("universal-link"), QStringLiteral("https://links.example/app/x")),
        QStringLiteral("ok"));
    const auto offered = app.waitForCall(QStringLiteral("qq.universalLink"));
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->value(QStringLiteral("url")).toString(),
              QStringLiteral("https://links.example/app/x"));
    // Both clients must be offered the link: QQ's call is checked with its address, WeChat's only
    // for having been made.
    EXPECT_TRUE(app.waitForCall(QStringLiteral("wechat.universalLink")));
    EXPECT_EQ(app.stop(), 0);
}
