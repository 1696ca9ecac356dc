// The program as a user starts it: its command line, its start-up calls and its folders.

#include "base/Plist.h"
#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Keeps the names in journal order and keeps repeats, so a test can compare a whole launch with
// one expected list and a call made twice shows up as a difference.
QStringList calls(const QList<QJsonObject>& journal) {
    QStringList names;
    // What the launch screen shows is not a call of the device.
    for (const QJsonObject& entry : journal)
        if (entry.value(QStringLiteral("call")) != QLatin1String("launchScreen"))
            names << entry.value(QStringLiteral("call")).toString();
    return names;
}

// Reads the preferences from disk at each call, so it works while the app runs and after it has
// stopped. A file that is missing or does not parse gives an empty map, and a lookup in that gives
// an empty string rather than a failure of its own.
QVariantMap userDefaults(const RunningApp& app) {
    QFile file(app.dataDirectory() + QStringLiteral("/Library/Preferences/com.example.test.plist"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return plist::parseDictionary(file.readAll()).value_or(QVariantMap());
}

// Settings that switch on push, analytics, statistics and ads together. The tests that damage the
// settings start from this too: with it readable, push.register and ads.setAppId appear in the
// journal, so their absence there shows that the settings were not used.
RunningApp::Config pushApp() {
    RunningApp::Config config;
    config.settings = {{QStringLiteral("is_push_message"), QStringLiteral("1")},
                       {QStringLiteral("JpushAppkey"), QStringLiteral("push-key")},
                       {QStringLiteral("MTA_APPKEY_ios"), QStringLiteral("mta-key")},
                       {QStringLiteral("BAIDU_STAT_KEY_ios"), QStringLiteral("stat-key")},
                       {QStringLiteral("isOpenCsjAd"), QStringLiteral("1")},
                       {QStringLiteral("csjad_app_id"), QStringLiteral("ad-id")},
                       {QStringLiteral("buildVersion"), QStringLiteral("2.3")}};
    return config;
}

} // namespace

// Two threads write to one journal and their entries may interleave differently from run to run.
// The test therefore splits the names into two lists and compares each exactly, without checking
// how one list falls against the other.
TEST(Startup, CallsTheDeviceInTheLaunchOrder) {
    RunningApp app(pushApp());
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    // These are the last calls of the two expected lists, ads.setAppId on the main thread and
    // wechat.registerApp in the background. A journal read before both have arrived could lack the
    // end of either list.
    ASSERT_TRUE(app.waitForCall(QStringLiteral("ads.setAppId")));
    ASSERT_TRUE(app.waitForCall(QStringLiteral("wechat.registerApp")));
    const QStringList names = calls(app.journal());

    // The main thread's calls come in the launch order...
    QStringList main;
    // A name without one of the three background prefixes lands in this list, so a call nobody
    // expected fails the comparison below instead of being dropped. The device token is an answer
    // to the registration, so its place in the order is left unchecked.
    for (const QString& name : names)
        if (!name.startsWith(QLatin1String("crash.")) &&
            !name.startsWith(QLatin1String("weibo.")) &&
            !name.startsWith(QLatin1String("wechat.")) && name != QLatin1String("push.deviceToken"))
            main << name;
    EXPECT_EQ(main, (QStringList{"setBadge", "push.resetBadge", "push.register", "push.setup",
                                 "analytics.start", "statistics.start", "ads.setAppId"}));
    // ...and the background registrations in theirs.
    QStringList background;
    // Takes what the first filter left over, which comes down to the crash, weibo and wechat
    // calls.
    for (const QString& name : names)
        if (!main.contains(name) && name != QLatin1String("push.deviceToken")) background << name;
    EXPECT_EQ(background,
              (QStringList{"crash.start", "crash.userIdentifier", "crash.userValue",
                           "weibo.debugMode", "weibo.registerApp", "wechat.registerApp"}));

    const auto setup = app.waitForCall(QStringLiteral("push.setup"));
    EXPECT_EQ(setup->value(QStringLiteral("appKey")).toString(), QStringLiteral("push-key"));
    EXPECT_EQ(setup->value(QStringLiteral("channel")).toString(), QStringLiteral("channel"));
    EXPECT_FALSE(setup->value(QStringLiteral("production")).toBool());
    EXPECT_EQ(
        app.waitForCall(QStringLiteral("push.register"))->value(QStringLiteral("types")).toInt(),
        7);
    // The device answers the registration with its token, which goes to the push client.
    const auto token = app.waitForCall(QStringLiteral("push.deviceToken"));
    // The token was left out of both lists, so nothing above has shown that it came. The assertion
    // stops the test before the empty result is dereferenced.
    ASSERT_TRUE(token);
    EXPECT_EQ(token->value(QStringLiteral("bytes")).toInt(), 32);
    // The version handed to the crash reporter is the buildVersion from pushApp().
    EXPECT_EQ(
        app.waitForCall(QStringLiteral("crash.start"))->value(QStringLiteral("version")).toString(),
        QStringLiteral("2.3"));
    EXPECT_EQ(app.stop(), 0);
}

// Damaged settings must not stop the launch: the calls that do not depend on a switch still come,
// while push and ads, which pushApp() turns on, stay off.
TEST(Startup, UnreadableSettingsStartWithEverythingOff) {
    RunningApp::Config config = pushApp();
    // The asterisk is outside the Base64 alphabet, so reading fails at the decoding, before any
    // decryption.
    config.settingText = QByteArrayLiteral("not*base64");
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    // Analytics starts even without settings, only with no key. In the launch order push.register
    // comes before this call, so once this one is in the journal a missing push.register was
    // skipped and is not merely late.
    const auto analytics = app.waitForCall(QStringLiteral("analytics.start"));
    ASSERT_TRUE(analytics);
    EXPECT_EQ(analytics->value(QStringLiteral("appKey")).toString(), QString());
    EXPECT_TRUE(app.waitForCall(QStringLiteral("wechat.registerApp")));
    const QStringList names = calls(app.journal());
    EXPECT_FALSE(names.contains(QStringLiteral("push.register")));
    EXPECT_FALSE(names.contains(QStringLiteral("ads.setAppId")));
    EXPECT_TRUE(app.isRunning());
    EXPECT_EQ(app.stop(), 0);
}

// A bundle whose settings cannot be read starts as the phone would, with no word in the app,
// and tells whoever started it, once, which file is wrong and how.
TEST(Startup, UnreadableSettingsAreNamedOnceOnStandardError) {
    // 48 bytes encode to 64 Base64 characters with no padding. The text therefore passes the
    // Base64 check and the complaint has to come from the decryption, which keeps this case apart
    // from the third one.
    const QByteArray foreign = QByteArray(48, 'k').toBase64();
    struct Case {
        const char* name;
        std::optional<QByteArray> text; // none: no Setting.txt at all
        const char* says;
    };
    // Each case fails at a different stage of reading: finding the file, decrypting it, decoding
    // it. The last column is the fragment that tells the stages apart in the message.
    const Case cases[] = {{"missing", std::nullopt, "is missing"},
                          {"packed by another build", foreign, "decrypt"},
                          {"not Base64", QByteArrayLiteral("not*base64"), "is not Base64"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunningApp::Config config = pushApp();
        // Constructing the app already writes a complete bundle, which is why the file can be
        // replaced or removed below before the first start.
        RunningApp app(config);
        if (c.text) {
            config.settingText = *c.text;
            app.writeBundle(config);
        } else {
            // The removal is asserted because a file left in place would be readable, and the case
            // would then test an ordinary launch.
            ASSERT_TRUE(QFile::remove(app.bundleDirectory() + QStringLiteral("/Setting.txt")));
        }
        ASSERT_TRUE(app.start()) << app.standardError().constData();
        ASSERT_TRUE(app.waitForCall(QStringLiteral("wechat.registerApp")));
        EXPECT_EQ(app.stop(), 0);
        // Standard error is split only after the app has stopped, so a second complaint written
        // late in the run would still be counted.
        const QList<QByteArray> lines = app.standardError().split('\n');
        QList<QByteArray> named;
        for (const QByteArray& line : lines)
            if (line.contains("Setting.txt")) named << line;
        // Exactly one line may name the file. This has to be an assertion, since first() below
        // needs a list that is not empty.
        ASSERT_EQ(named.size(), 1) << app.standardError().constData();
        EXPECT_TRUE(named.first().startsWith("appshell: the settings file "))
            << named.first().constData();
        // The full bundle path must be in the message, so that someone with several bundles can
        // tell which one is meant.
        EXPECT_TRUE(named.first().contains(app.bundleDirectory().toUtf8()));
        EXPECT_TRUE(named.first().contains(c.says)) << named.first().constData();
        EXPECT_TRUE(named.first().contains("runs with no settings")) << named.first().constData();
        // QFSFileEngine is a Qt class whose name appears in Qt's own file warnings. Finding it
        // would mean that a raw Qt message reached the user beside the app's own line.
        EXPECT_FALSE(app.standardError().contains("QFSFileEngine"));
        // The message may name the file but not quote its content. Sixteen characters are enough
        // to recognise the encrypted text; "not*base64" has only ten, so there left(16) is the
        // whole text. The missing file has no text to look for.
        if (c.text) {
            EXPECT_FALSE(app.standardError().contains(c.text->left(16)));
        }
        // The app itself says nothing about it.
        EXPECT_FALSE(app.waitForCall(QStringLiteral("alert"), 0));
    }
}

// When the shipped file cannot be read, a plain setting.plist in the data folder's Documents takes
// its place, and standard error says so.
TEST(Startup, DamagedSettingsFallBackToAnEarlierVersionsFile) {
    RunningApp::Config config;
    // The bundle written here holds a valid Setting.txt. The test reads it back and spoils a
    // single character, so the rest is what a real bundle carries.
    RunningApp app(config);
    // A "*" makes the shipped text invalid Base64.
    QFile shipped(app.bundleDirectory() + QStringLiteral("/Setting.txt"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray text = shipped.readAll();
    shipped.close();
    text.insert(10, '*');
    // The spoiled text goes back through the configuration, and writeBundle() puts it in place of
    // the valid file.
    config.settingText = text;
    app.writeBundle(config);
    // The app has not run yet, so the test makes the folder itself. mkpath() also succeeds if the
    // folder is already there.
    QDir().mkpath(app.dataDirectory() + QStringLiteral("/Documents"));
    QFile left(app.dataDirectory() + QStringLiteral("/Documents/setting.plist"));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    // The shipped settings are unreadable, so the push.register awaited below can only come from
    // this file's push switch.
    left.write(plist::toXml(QVariantMap{{QStringLiteral("is_push_message"), QStringLiteral("1")}}));
    // Closing flushes the plist to disk before the app starts and looks for it.
    left.close();

    ASSERT_TRUE(app.start());
    EXPECT_TRUE(app.waitForCall(QStringLiteral("push.register")));
    EXPECT_EQ(app.stop(), 0);
    EXPECT_TRUE(app.standardError().contains("runs with the settings an earlier version left"))
        << app.standardError().constData();
}

// Plants a recognisable value in the encrypted settings, runs one whole launch, then searches what
// the run left behind: standard error, the journal and the files in the data folder.
TEST(Startup, DecryptedSettingsStayInMemory) {
    const QString secret = QStringLiteral("planted-secret-7f3a");
    RunningApp::Config config = pushApp();
    config.settings.insert(QStringLiteral("WXAppSecret"), secret);
    RunningApp app(config);
    ASSERT_TRUE(app.start());
    // Waiting for the last background registration and then stopping lets the search cover both
    // what is written during the launch and what is written on the way out.
    ASSERT_TRUE(app.waitForCall(QStringLiteral("wechat.registerApp")));
    EXPECT_EQ(app.stop(), 0);

    EXPECT_FALSE(app.standardError().contains(secret.toUtf8()));
    QStringList places{app.dataDirectory()};
    QFile journal(app.journalPath());
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_FALSE(journal.readAll().contains(secret.toUtf8()));
    // Hidden files have to be asked for by name, since QDir::Files alone passes over them.
    // Subdirectories takes the search down through Library, tmp and the rest.
    QDirIterator it(app.dataDirectory(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(file.readAll().contains(secret.toUtf8())) << file.fileName().toStdString();
        }
    }
    // This is the path from which the app takes an earlier version's settings. A decrypted copy
    // must not appear there, whether or not it contains the planted value.
    EXPECT_FALSE(QFile::exists(app.dataDirectory() + QStringLiteral("/Documents/setting.plist")));
}

// Three runs share one data folder. The flag reads 1 in the first, 0 in the second, and the third
// shows that it stays at 0 instead of switching back and forth.
TEST(Startup, FirstOpenFlagTurnsFromOneToZero) {
    RunningApp app(RunningApp::Config{});
    ASSERT_TRUE(app.start());
    // Read while the app is still running, so the value has to be on disk by the time start()
    // returns, not just at exit.
    EXPECT_EQ(userDefaults(app).value(QStringLiteral("firstOpen")).toString(), QStringLiteral("1"));
    EXPECT_EQ(userDefaults(app).value(QStringLiteral("checkVersion")), QVariant(false));
    // Stopping is asserted because the next start must be a new run on the same folder.
    ASSERT_EQ(app.stop(), 0);
    ASSERT_TRUE(app.start());
    EXPECT_EQ(userDefaults(app).value(QStringLiteral("firstOpen")).toString(), QStringLiteral("0"));
    ASSERT_EQ(app.stop(), 0);
    ASSERT_TRUE(app.start());
    EXPECT_EQ(userDefaults(app).value(QStringLiteral("firstOpen")).toString(), QStringLiteral("0"));
    EXPECT_EQ(app.stop(), 0);
}

TEST(Startup, DataFolderIsPrivateAndComplete) {
    RunningApp app(RunningApp::Config{});
    ASSERT_TRUE(app.start());
    EXPECT_EQ(app.stop(), 0);
    const QFileInfo data(app.dataDirectory());
    // Masks out the owner's bits and requires the remainder to be empty. A folder with mode 0700
    // passes; 0750 fails, because ReadGroup and ExeGroup remain.
    EXPECT_EQ(data.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                    QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions());
    for (const char* sub : {"Documents", "Library", "Library/Caches", "tmp", "device"})
        EXPECT_TRUE(QFileInfo(app.dataDirectory() + QLatin1Char('/') + QLatin1String(sub)).isDir())
            << sub;
}

// Besides the picture itself, this checks the replies to events: "ok" for one that was carried out
// and a text beginning with "error:" for a bad argument or an unknown event. The clean exit at the
// end shows that neither bad event brought the app down.
TEST(Startup, ScreenshotEventSavesToTheAlbum) {
    RunningApp app(RunningApp::Config{});
    ASSERT_TRUE(app.start());
    EXPECT_EQ(app.send(QStringLiteral("screenshot")), QStringLiteral("ok"));
    const auto entry = app.waitForCall(QStringLiteral("screenshot"));
    ASSERT_TRUE(entry);
    // The journal gives only the file name; the album folder has to be put in front of it.
    const QImage shot(app.dataDirectory() + QStringLiteral("/device/album/") +
                      entry->value(QStringLiteral("file")).toString());
    // No device profile is set, so this is the default screen. A file that is missing or is no
    // picture loads as a null image of size 0 by 0 and fails here too.
    EXPECT_EQ(shot.size(), QSize(375, 812));
    // Only the first six characters, "error:", are compared, which leaves the wording after them
    // free to change.
    EXPECT_EQ(app.send(QStringLiteral("rotate"), QStringLiteral("sideways")).left(6),
              QStringLiteral("error:"));
    EXPECT_EQ(app.send(QStringLiteral("nonsense")).left(6), QStringLiteral("error:"));
    EXPECT_EQ(app.stop(), 0);
}

// An event handed over from a terminal without a display (over ssh, or to an app that runs
// offscreen) reaches the app: the sender opens no window.
TEST(Startup, EventsAreSentWithoutADisplay) {
    RunningApp app(RunningApp::Config{});
    ASSERT_TRUE(app.start());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Asking for xcb replaces any inherited platform, such as offscreen, that could start without
    // a display. With both display variables removed, a sender that set up a graphical application
    // would abort, so a normal exit shows that it did not.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (const char* event : {"ping", "screenshot"}) {
        QProcess sender;
        sender.setProcessEnvironment(environment);
        sender.start(QStringLiteral(APPSHELL_BINARY),
                     {QStringLiteral("--data"), app.dataDirectory(), QStringLiteral("--send"),
                      QString::fromLatin1(event)});
        // The exit status and code mean something only once the process has ended, so a sender
        // that hangs ends the test here.
        ASSERT_TRUE(sender.waitForFinished(30000)) << event;
        EXPECT_EQ(sender.exitStatus(), QProcess::NormalExit) << event;
        EXPECT_EQ(sender.exitCode(), 0) << event << sender.readAllStandardError().constData();
    }
    // The exit code is only the sender's word. The journal entry shows that the app itself acted
    // on the event.
    EXPECT_TRUE(app.waitForCall(QStringLiteral("screenshot")));
    EXPECT_EQ(app.stop(), 0);
}

// The screen's own brightness is taken at launch: leaving the app before it was ever activated
// again gives it back, and the next activation ramps from it to the page's.
TEST(Startup, LeavingGivesTheScreenItsOwnBrightnessBack) {
    LoopbackServer server;
    // The page asks for 0.9 as soon as it loads, which differs from the screen's own 0.6 set
    // below, so each journal value shows whose brightness it is.
    server.route("/", [](const HttpRequest&) {
        HttpResponse page;
        page.body = "<html><body><script>ZVTJSBridge({methodName:'setBrightness',"
                    "brightness:'0.9', system:'0'});</script></body></html>";
        return page;
    });
    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()},
                       {QStringLiteral("IsBrightness"), QStringLiteral("1")}};
    config.device = QJsonObject{{QStringLiteral("brightness"), 0.6}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    // Rereads the journal on each call and returns the values set since the launch. The counts
    // awaited below are therefore running totals: 5 after loading, 6 after leaving, 107 after
    // activating, 108 after leaving again.
    const auto brightness = [&app] {
        QList<double> values;
        for (const QJsonObject& line : app.journal())
            if (line.value(QStringLiteral("call")) == QLatin1String("setBrightness"))
                values << line.value(QStringLiteral("value")).toDouble();
        return values;
    };
    ASSERT_TRUE(waitUntil([&] { return brightness().size() == 5; }, 30000));
    EXPECT_DOUBLE_EQ(brightness().last(), 0.9);

    EXPECT_EQ(app.send(QStringLiteral("resign")), QStringLiteral("ok"));
    // Leaving adds a single value, the screen's own 0.6, with no ramp down to it.
    ASSERT_TRUE(waitUntil([&] { return brightness().size() == 6; }));
    EXPECT_DOUBLE_EQ(brightness().last(), 0.6);

    EXPECT_EQ(app.send(QStringLiteral("activate")), QStringLiteral("ok"));
    ASSERT_TRUE(waitUntil([&] { return brightness().size() == 6 + 101; }));
    // Drops the six earlier values and leaves the 101 of the ramp.
    const QList<double> ramp = brightness().mid(6);
    // The first step is a hundredth of the way from 0.6 to 0.9: 0.6 + 0.3 / 100 = 0.603. The
    // tolerance allows for rounding in that sum.
    EXPECT_NEAR(ramp.first(), 0.603, 1e-9);
    EXPECT_DOUBLE_EQ(ramp.last(), 0.9);
    EXPECT_EQ(app.send(QStringLiteral("resign")), QStringLiteral("ok"));
    ASSERT_TRUE(waitUntil([&] { return brightness().size() == 6 + 101 + 1; }));
    // The screen's own value is still 0.6 after a full ramp, so the page's 0.9 has not replaced
    // the remembered one.
    EXPECT_DOUBLE_EQ(brightness().last(), 0.6);
    EXPECT_EQ(app.stop(), 0);
}

// Events for an app that is not running say so, and leave no data folder behind.
TEST(CommandLine, SendingToNoRunningAppSaysSoAndCreatesNothing) {
    QTemporaryDir dir;
    // Only the parent folder exists. The path itself is never created by the test, so if it exists
    // afterwards the sender made it.
    const QString data = dir.filePath(QStringLiteral("nobody"));
    const auto [status, err] =
        runAppshell({QStringLiteral("--data"), data, QStringLiteral("--send"),
                     QStringLiteral("open-url"), QStringLiteral("https://example.org/")});
    EXPECT_EQ(status, 1);
    // The whole output is compared, line end included, so no further line may come with the
    // message.
    EXPECT_EQ(err, QStringLiteral("appshell: the app is not running on %1\n").arg(data).toUtf8());
    EXPECT_FALSE(QFileInfo::exists(data));
}

// Runs the program with arguments it has to reject and checks for a failing status and a message
// that fits the mistake.
TEST(CommandLine, RefusesWhatItCannotRun) {
    QTemporaryDir dir;
    QFile profile(dir.filePath(QStringLiteral("bad.json")));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    // Well-formed JSON with a text where the width belongs, so the refusal must come from checking
    // the value and not from parsing.
    profile.write(R"({"screen": {"width": "wide"}})");
    profile.close();
    // Never started; it only supplies a valid bundle, so that the cases using it fail on the
    // option or the profile and not on the bundle.
    RunningApp app(RunningApp::Config{});

    struct Case {
        QStringList args;
        const char* says;
    };
    // The temporary folder plays three parts: a parent for a path that does not exist, a folder
    // that is no bundle since it holds only the profile, and a data folder on which no app is
    // running.
    const Case cases[] = {
        {{}, "--bundle DIR is required"},
        {{QStringLiteral("--bundle"), dir.filePath(QStringLiteral("missing"))}, "no app bundle"},
        {{QStringLiteral("--bundle"), dir.path()}, "has no Info.plist"},
        {{QStringLiteral("--bundle"), app.bundleDirectory(), QStringLiteral("--frobnicate")},
         "unknown option"},
        {{QStringLiteral("--bundle"), app.bundleDirectory(), QStringLiteral("--device"),
          profile.fileName()},
         "\"screen.width\" must be"},
        {{QStringLiteral("--data"), dir.path(), QStringLiteral("--send"),
          QStringLiteral("activate")},
         "appshell:"},
    };
    for (const Case& c : cases) {
        const auto [status, err] = runAppshell(c.args);
        EXPECT_NE(status, 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(err.contains(c.says)) << err.constData();
        // One clear line, no crash report.
        EXPECT_LE(err.count('\n'), 3) << err.constData();
    }
}

// The first page's engine page is set up before the page is asked for: the page is still the
// first of its history, and its requests and its script see the app's user agent.
TEST(Startup, TheFirstPageStartsItsHistoryWithTheAppsUserAgent) {
    LoopbackServer server;
    server.route("/", [](const HttpRequest&) {
        HttpResponse page;
        // The script reports what it sees itself, the history length and the user agent, in the
        // query of an image request, so the test can read both from the server's log.
        page.body = "<html><body><script>new Image().src = '/seen?h=' + history.length +"
                    "'&ua=' + encodeURIComponent(navigator.userAgent);</script></body></html>";
        return page;
    });
    server.route("/seen", [](const HttpRequest&) { return HttpResponse{}; });
    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()},
                       {QStringLiteral("userAgentType"), QStringLiteral("2")},
                       {QStringLiteral("CustomUA"), QStringLiteral("probe/7")}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/seen") > 0; }, 30000));
    QByteArray header;
    QUrlQuery seen;
    for (const HttpRequest& request : server.requests()) {
        if (request.path == "/") header = request.headers.value("user-agent");
        // The target still carries the query string that is missing from the path, and the query
        // holds both reports.
        if (request.path == "/seen") seen = QUrlQuery(QUrl(QString::fromLatin1(request.target)));
    }
    // A length of 1 means that the page is the first entry; a blank page loaded beforehand to set
    // things up could have added another.
    EXPECT_EQ(seen.queryItemValue(QStringLiteral("h")), QStringLiteral("1"));
    // Full decoding undoes encodeURIComponent(), so the text can be compared with the header as it
    // was sent.
    const QString agent = seen.queryItemValue(QStringLiteral("ua"), QUrl::FullyDecoded);
    EXPECT_TRUE(agent.contains(QStringLiteral("probe/7"))) << agent.toStdString();
    // The custom text alone could be present in both and the rest still differ, so the two strings
    // are compared whole.
    EXPECT_EQ(agent, QString::fromLatin1(header));
}
