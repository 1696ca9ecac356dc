// Pages in the running app: their commands' answers, and what outlives a restart.

#include "support/LoopbackServer.h"
#include "support/PageAnswers.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A page that asks for `commands` and reports each answer to /answer?name=…&value=….
HttpResponse commandPage(const QStringList& commands) {
    // report(n) returns a callback that remembers its command's name, so answers can be told apart
    // in whatever order they arrive. encodeURIComponent keeps characters such as & or # in an
    // answer from cutting the query short.
    QString script = QStringLiteral("function report(n){return function(v){new Image().src="
                                    "'/answer?name='+n+'&value='+encodeURIComponent(v);};}\n");
    // arg() replaces every %1, so getVersion becomes window.ongetVersion=report('getVersion')
    // followed by the bridge call that names ongetVersion. The callback is set before the call, so
    // it exists however soon the answer comes. Commands go into the script unescaped and must be
    // plain identifiers.
    for (const QString& command : commands)
        script += QStringLiteral("window.on%1=report('%1');ZVTJSBridge({methodName:'%1',"
                                 "callbackMethod:'on%1'});\n")
                      .arg(command);
    HttpResponse response;
    response.body = ("<html><body><script>" + script + "</script></body></html>").toUtf8();
    return response;
}

} // namespace

// Three launches share one server and one data directory: a fresh install, a start after the app's
// folders were removed, and an ordinary restart. The third is needed because the second starts
// without the folders, so it does not show what a plain restart answers.
TEST(Page, DeviceIdentifierOutlivesTheAppsFoldersAndFirstInstallTurnsToZero) {
    LoopbackServer server;
    server.route("/", [](const HttpRequest&) {
        return commandPage({QStringLiteral("getDeviceIdentifier"),
                            QStringLiteral("CheckFirstInstall"), QStringLiteral("getVersion")});
    });
    server.route("/answer", [](const HttpRequest&) { return HttpResponse{}; });
    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()},
                       {QStringLiteral("JSControlDeviceID"), QStringLiteral("1")}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    const auto first = waitForAnswer(server, QStringLiteral("getDeviceIdentifier"));
    ASSERT_TRUE(first);
    // The identifier has the length of a UUID written with hyphens, 32 digits and 4 hyphens, and
    // its letters are upper case.
    EXPECT_EQ(first->size(), 36);
    EXPECT_EQ(*first, first->toUpper());
    EXPECT_EQ(waitForAnswer(server, QStringLiteral("CheckFirstInstall")), QStringLiteral("1"));
    EXPECT_EQ(waitForAnswer(server, QStringLiteral("getVersion")), QStringLiteral("1.0.0"));
    ASSERT_EQ(app.stop(), 0);

    // The app's own folders go, as when it is deleted; the device keeps its keychain.
    for (const char* folder : {"Documents", "Library", "tmp"})
        QDir(app.dataDirectory() + QLatin1Char('/') + QLatin1String(folder)).removeRecursively();
    // The server keeps the requests of earlier launches. Their number, taken before the app starts
    // again, is the index where the new launch's requests begin.
    const qsizetype before = server.requests().size();
    ASSERT_TRUE(app.start());
    // The count runs on across launches: three answers from the first, each already waited for,
    // and three from the second make six. With fewer, the identifier might not have arrived yet
    // and the loop below would leave it empty.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/answer") >= 6; }, 30000));
    QList<HttpRequest> later = server.requests().mid(before);
    QString identifier;
    for (const HttpRequest& request : later) {
        const QUrlQuery query(QUrl(QString::fromLatin1(request.target)).query());
        if (query.queryItemValue(QStringLiteral("name")) == QLatin1String("getDeviceIdentifier"))
            identifier = query.queryItemValue(QStringLiteral("value"));
    }
    EXPECT_EQ(identifier, *first);
    ASSERT_EQ(app.stop(), 0);

    // A launch that is not the first after installing answers "0".
    server.route(
        "/", [](const HttpRequest&) { return commandPage({QStringLiteral("CheckFirstInstall")}); });
    // Taken before the start, as for the second launch, so that the earlier "1" cannot be mistaken
    // for this launch's answer.
    const qsizetype third = server.requests().size();
    ASSERT_TRUE(app.start());
    std::optional<QString> flag;
    ASSERT_TRUE(waitUntil(
        [&] {
            // The page now asks a single command, so an answer after this index can only be the
            // first-install flag and its name need not be looked at. The optional stays empty
            // until one arrives, which tells no answer from an empty one.
            for (const HttpRequest& request : server.requests().mid(third))
                if (request.path == "/answer")
                    flag = QUrlQuery(QUrl(QString::fromLatin1(request.target)).query())
                               .queryItemValue(QStringLiteral("value"));
            return flag.has_value();
        },
        30000));
    EXPECT_EQ(flag, QStringLiteral("0"));
    EXPECT_EQ(app.stop(), 0);
}

TEST(Page, ASessionCookieIsSentAfterARestart) {
    LoopbackServer server;
    server.route("/", [](const HttpRequest& request) {
        HttpResponse response;
        // The cookie is given only to a request that brings none. It has no Expires or Max-Age,
        // which makes it a session cookie, the kind a browser may drop when it closes; here it
        // must survive the restart.
        if (!request.headers.contains("cookie"))
            response.headers.emplace_back("Set-Cookie", "session=kept; HttpOnly; Path=/");
        response.body = "<html><body>page</body></html>";
        return response;
    });
    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()}};
    RunningApp app(config);
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/") >= 1; }, 30000));
    // Cookies reach the store a moment after the page; the app ends cleanly, keeping them.
    ASSERT_TRUE(waitUntil(
        [&] { return QDir(app.dataDirectory() + QStringLiteral("/Library/Cookies")).exists(); },
        30000));
    ASSERT_EQ(app.stop(), 0);
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/") >= 2; }, 30000));
    // The second launch's request has to carry the cookie already: the server sets it in a
    // response, which would come too late for this request.
    EXPECT_EQ(server.requests().last().headers.value("cookie"), QByteArray("session=kept"));
    EXPECT_EQ(app.stop(), 0);
}

TEST(Page, TheGyroscopeStreamsUntilStoppedAndTheAccelerometerGoesOn) {
    LoopbackServer server;
    server.route("/", [](const HttpRequest&) {
        HttpResponse response;
        // The page counts the readings itself and stops the gyroscope from within the fifth
        // callback, so exactly five answers are expected. The counter in the address makes each
        // image request different, so none can be met from the browser's cache.
        response.body = R"(<html><body><script>
            var n = 0;
            function onGyro(v) {
              n++;
              new Image().src = '/answer?n=' + n + '&value=' + encodeURIComponent(v);
              if (n == 5) ZVTJSBridge({methodName: 'StopGyro'});
            }
            ZVTJSBridge({methodName: 'StartGyro', callbackMethod: 'onGyro'});
            ZVTJSBridge({methodName: 'StartAccelerate', callbackMethod: 'onAcceleration'});
            function onAcceleration(v) { new Image().src = '/acceleration'; }
            </script></body></html>)";
        return response;
    });
    server.route("/answer", [](const HttpRequest&) { return HttpResponse{}; });
    server.route("/acceleration", [](const HttpRequest&) { return HttpResponse{}; });
    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()}};
    config.device =
        QJsonObject{{QStringLiteral("network"), QStringLiteral("wifi")},
                    {QStringLiteral("motion"),
                     QJsonObject{{QStringLiteral("gyro"), QJsonArray{0.1, -0.25, 1.5}},
                                 {QStringLiteral("accelerometer"), QJsonArray{0, 0, -1}}}}};
    RunningApp app(config);
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/answer") >= 5; }, 30000));
    // The wait above ensures that an answer exists; the empty request only gives the lambda a
    // value on every path.
    const HttpRequest first = [&] {
        for (const HttpRequest& r : server.requests())
            if (r.path == "/answer") return r;
        return HttpRequest{};
    }();
    // Each axis arrives as text with six decimals, so the device's 0.1 reads "0.100000" and -0.25
    // reads "-0.250000". The value is fully decoded because the page percent-encoded the JSON's
    // quotes and braces.
    EXPECT_EQ(QUrlQuery(QUrl(QString::fromLatin1(first.target)).query())
                  .queryItemValue(QStringLiteral("value"), QUrl::FullyDecoded),
              QStringLiteral(R"({"x":"0.100000","y":"-0.250000","z":"1.500000"})"));
    // The accelerometer goes on after the gyroscope stopped.
    const int accelerations = server.requestCount("/acceleration");
    // At least four more accelerometer readings must come in. That wait also gives a gyroscope
    // that had not stopped time to send a sixth answer, so the exact count is checked only
    // afterwards.
    EXPECT_TRUE(
        waitUntil([&] { return server.requestCount("/acceleration") > accelerations + 3; }, 30000));
    EXPECT_EQ(server.requestCount("/answer"), 5);
    EXPECT_EQ(app.stop(), 0);
}

TEST(Page, AnAddedContactComesBackAfterARestart) {
    LoopbackServer server;
    QByteArray script = R"(
        function onAdd(v) { new Image().src = '/answer?name=addContact&value=' + v; }
        ZVTJSBridge({methodName: 'addContact', callbackMethod: 'onAdd', contact: {
            firstName: 'Pat', lastName: "O'Brien", telNums: ['138'], workEmails: ['w@x'],
            homeEmails: ['h@x']}});)";
    // The route holds `script` by reference and builds the page anew for each request, so
    // assigning other text between the launches changes what the app loads without a new route.
    server.route("/", [&script](const HttpRequest&) {
        HttpResponse response;
        response.body = "<html><body><script>" + script + "</script></body></html>";
        return response;
    });
    server.route("/answer", [](const HttpRequest&) { return HttpResponse{}; });
    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()},
                       {QStringLiteral("isContacts"), QStringLiteral("1")}};
    config.device =
        QJsonObject{{QStringLiteral("network"), QStringLiteral("wifi")},
                    {QStringLiteral("contacts"),
                     QJsonObject{{QStringLiteral("permission"), QStringLiteral("granted")}}}};
    RunningApp app(config);
    ASSERT_TRUE(app.start());
    EXPECT_EQ(waitForAnswer(server, QStringLiteral("addContact")), QStringLiteral("1"));
    ASSERT_EQ(app.stop(), 0);

    // The second launch only reads the contacts. It adds none, so a contact in the answer must
    // have been kept from the first launch.
    script = R"(
        function onAll(v) { new Image().src = '/answer?name=all&value=' + encodeURIComponent(v); }
        ZVTJSBridge({methodName: 'getAllContact', callbackMethod: 'onAll'});)";
    ASSERT_TRUE(app.start());
    const auto all = waitForAnswer(server, QStringLiteral("all"));
    ASSERT_TRUE(all);
    // Text that is not a JSON array yields an empty array here, so a malformed answer fails the
    // size check below, which prints the raw text.
    const QJsonArray contacts = QJsonDocument::fromJson(all->toUtf8()).array();
    ASSERT_EQ(contacts.size(), 1) << all->toStdString();
    const QJsonObject contact = contacts.first().toObject();
    // The apostrophe in the name shows whether it comes through storing and reading unharmed,
    // where careless quoting would cut or double it.
    EXPECT_EQ(contact.value(QStringLiteral("lastName")).toString(), QStringLiteral("O'Brien"));
    // Home and work addresses come back in one list, the home address first, although the page
    // gave the work address first.
    EXPECT_EQ(contact.value(QStringLiteral("emails")).toArray(),
              (QJsonArray{QStringLiteral("h@x"), QStringLiteral("w@x")}));
    EXPECT_EQ(app.stop(), 0);
}

TEST(Page, DownloadsSaveVideosAndPicturesToTheAlbum) {
    LoopbackServer server;
    QFile clip(QStringLiteral(APPSHELL_SOURCE_DIR "/tests/services/data/clip.mp4"));
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    const QByteArray video = clip.readAll();
    // The picture is encoded to PNG in memory; the buffer writes straight into `png`, which the
    // route then copies.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    server.route("/picture",
                 [png](const HttpRequest& r) { return HttpResponse::file(png, "image/png", r); });
    server.route("/film", [video](const HttpRequest& r) {
        return HttpResponse::file(video, "video/mp4", r);
    });
    server.route("/page", [](const HttpRequest&) { return HttpResponse{}; });
    // The page passes the addresses as text holding a JSON array, not as a script array. The
    // double quotes inside the list fit the single-quoted literal it is put into below.
    const QString list = QStringLiteral(R"(["%1","%2","%3"])")
                             .arg(server.url(QStringLiteral("/picture")).toString(),
                                  server.url(QStringLiteral("/film")).toString(),
                                  server.url(QStringLiteral("/page")).toString());
    server.route("/", [list](const HttpRequest&) {
        HttpResponse response;
        response.body = QStringLiteral(R"(<html><body><script>
            function onSaved(v) { new Image().src = '/answer?value=' + encodeURIComponent(v); }
            ZVTJSBridge({methodName: 'DownloadFile', callbackMethod: 'onSaved', imageUrlArray: '%1'});
            </script></body></html>)")
                            .arg(list)
                            .toUtf8();
        return response;
    });
    server.route("/answer", [](const HttpRequest&) { return HttpResponse{}; });
    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()},
                       {QStringLiteral("isjsDownloadFile"), QStringLiteral("1")}};
    RunningApp app(config);
    ASSERT_TRUE(app.start());
    // Every address gets an answer of its own, also the one that cannot be saved, so three
    // addresses mean three answers.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/answer") >= 3; }, 30000));
    QStringList answers;
    for (const HttpRequest& request : server.requests())
        if (request.path == "/answer")
            answers << QUrlQuery(QUrl(QString::fromLatin1(request.target)).query())
                           .queryItemValue(QStringLiteral("value"), QUrl::FullyDecoded);
    // Downloads may finish in any order. Sorted, the failed "0," comes before the saved "1,"
    // entries, and /film before /picture, which gives the order of the expected list.
    answers.sort();
    EXPECT_EQ(
        answers,
        (QStringList{QStringLiteral("0,") + server.url(QStringLiteral("/page")).toString(),
                     QStringLiteral("1,") + server.url(QStringLiteral("/film")).toString(),
                     QStringLiteral("1,") + server.url(QStringLiteral("/picture")).toString()}));
    // The /page response is neither picture nor video: it is answered with "0," and must leave
    // nothing in the album, so two files remain.
    EXPECT_EQ(
        QDir(app.dataDirectory() + QStringLiteral("/device/album")).entryList(QDir::Files).size(),
        2);
    // The album gets a copy of the video: the download stays in the caches folder.
    const auto holdsVideo = [&video](const QString& folder) {
        // Files are compared by their whole content, so the check does not depend on the names the
        // app gives them. A folder that is missing or empty gives false.
        for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files)) {
            QFile file(entry.filePath());
            if (file.open(QIODevice::ReadOnly) && file.readAll() == video) return true;
        }
        return false;
    };
    EXPECT_TRUE(holdsVideo(app.dataDirectory() + QStringLiteral("/device/album")));
    EXPECT_TRUE(holdsVideo(app.dataDirectory() + QStringLiteral("/Library/Caches")));
    EXPECT_EQ(app.stop(), 0);
}

TEST(Page, TheWifiNameIsTheJoinedNetworksOwn) {
    LoopbackServer server;
    server.route("/",
                 [](const HttpRequest&) { return commandPage({QStringLiteral("getWifiSSID")}); });
    server.route("/answer", [](const HttpRequest&) { return HttpResponse{}; });
    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()},
                       {QStringLiteral("is_ssid"), QStringLiteral("1")}};
    // The network's name differs from its kind, "wifi", so the answer shows which of the two was
    // read. Its space must also survive the trip through the query.
    config.device = QJsonObject{{QStringLiteral("network"), QStringLiteral("wifi")},
                                {QStringLiteral("wifiName"), QStringLiteral("Office 2")}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    EXPECT_EQ(waitForAnswer(server, QStringLiteral("getWifiSSID")), QStringLiteral("Office 2"));
    EXPECT_EQ(app.stop(), 0);
}

// The fail page words a failure as a phone set to Chinese does, and says "网络请求失败" where
// the phone has no words for it. The bundle's own fail page writes what it is told to its
// console, which the app's log carries.
TEST(Page, TheFailPageSaysWhyInChinese) {
    // A closed loopback port refuses the connection; port 1 the engine does not even try.
    quint16 closed = 0;
    {
        // The server lives only in this block. Its port number is kept, and once it is destroyed
        // nothing listens there, so the first case meets a refused connection.
        LoopbackServer gone;
        closed = gone.port();
    }
    const struct {
        QString address;
        QString title;
        QString code;
    } cases[] = {
        {QStringLiteral("http://127.0.0.1:%1/").arg(closed), QStringLiteral("未能连接到服务器。"),
         QStringLiteral("错误码：-1004")},
        {QStringLiteral("http://127.0.0.1:1/"), QStringLiteral("网络请求失败"),
         QStringLiteral("错误码：-1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        RunningApp::Config config;
        config.settings = {{QStringLiteral("MainUrl"), c.address}};
        // replace.txt names fail.html as the page for a failed load. That page defines the two
        // functions the app calls with the title and the code, and both only write to the console.
        config.files = {
            {QStringLiteral("LocalResource/replace.txt"), R"({"loadFail": "fail.html"})"},
            {QStringLiteral("LocalResource/fail.html"),
             "<html><body><script>"
             "function setErrorTitle(t) { console.error('title: ' + t); }"
             "function setErrorCode(t) { console.error('code: ' + t); }"
             "</script></body></html>"}};
        RunningApp app(config);
        // The first launch of an install shows no fail page: it waits for the network.
        ASSERT_TRUE(app.start()) << app.standardError().constData();
        // This first launch is only there to be over: the start after it is no longer the
        // install's first and may show the fail page.
        ASSERT_EQ(app.stop(), 0);
        ASSERT_TRUE(app.start()) << app.standardError().constData();
        QString log;
        // The text must fill the rest of its log line, from the "): " that ends the console prefix
        // to the line break. Without the break, the code -1 would also be found in a line that
        // says -1004.
        const auto said = [&log](const QString& line) {
            return log.contains(QStringLiteral("): ") + line + QLatin1Char('\n'));
        };
        // Each try reads the log afresh and ends at the code's line. The title is then looked for
        // in that same text, so this relies on the app setting the title before the code.
        ASSERT_TRUE(waitUntil([&] {
            log = QString::fromUtf8(app.standardError());
            return log.contains(QLatin1String("): code: "));
        })) << log.toStdString();
        EXPECT_TRUE(said(QStringLiteral("title: ") + c.title)) << log.toStdString();
        EXPECT_TRUE(said(QStringLiteral("code: ") + c.code)) << log.toStdString();
        EXPECT_EQ(app.stop(), 0);
    }
}
