// The device and system commands against the simulated device: what they hand the device,
// and what the page hears.

#include "CommandFixtures.h"
#include "backends/simulator/SimulatedControls.h"
#include "backends/simulator/SimulatedReachability.h"
#include "backends/simulator/SimulatedUrlOpener.h"
#include "support/Wait.h"
#include "web/bridge/ScriptText.h"
#include "web/commands/CacheManager.h"
#include "web/commands/CommandDispatcher.h"
#include "web/commands/MapCommands.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace commands;
using commands_testing::CommandApp;
using commands_testing::FakeHost;
using commands_testing::pageMessage;
using testing_support::waitUntil;

namespace {

/// A host on a simulated device: network, opener, controls and push tags of its own.
class DeviceCommands : public testing::Test {
protected:
    // Declared first, so it is built before the host and the simulated parts below and destroyed
    // after them.
    CommandApp app;
    FakeHost host;
    // The device starts on LTE, which is the state the first answers of the network test describe.
    SimulatedReachability reachability{QStringLiteral("LTE")};
    // The list holds the URL schemes this device can open. With just comgooglemaps in it, a check
    // for any other scheme comes back negative.
    SimulatedUrlOpener opener{{QStringLiteral("comgooglemaps")}};
    SimulatedControls controls;
    SimulatedPushTags tags;
    // A copy of the whole platform, taken while the members are initialised and so before the
    // constructor body overwrites four of its pointers.
    platform::Platform saved = platform::Platform::current();

    DeviceCommands() {
        platform::Platform& p = platform::Platform::current();
        p.reachability = &reachability;
        p.opener = &opener;
        p.controls = &controls;
        p.pushTags = &tags;
    }
    // The body of a destructor runs before the members go, so the shared platform has its old
    // pointers back before the simulated parts are destroyed. It also undoes an opener that a test
    // put in by itself.
    ~DeviceCommands() override { platform::Platform::current() = saved; }

    // A message without its own callbackMethod is answered under cb, which is why answered() looks
    // for that name by default.
    void send(const QString& name, QVariantMap keys = {}) {
        dispatch(host, QStringLiteral("local_tarvix_obj"), pageMessage(name, std::move(keys)));
    }
    /// The texts answered to `callback`, in order.
    QStringList answered(const QString& callback = QStringLiteral("cb")) {
        // Answers arrive after the send, so the list is complete only once the queue has been
        // drained.
        settle();
        QStringList texts;
        // An answer script names the callback twice, once for the iframe and once in the else
        // branch. Looking for the else part finds each script once, and skips those meant for
        // other callbacks, such as settled.
        const QString head = QStringLiteral("else{%1(").arg(callback);
        for (const QString& script : host.view->scripts) {
            const qsizetype at = script.indexOf(head);
            if (at < 0) continue;
            // The script ends in a bracket and a brace. Cutting these two characters from
            // else{cb("0")} leaves "0" with its quotes, the same form literal() gives.
            const QString literal = script.mid(at + head.size()).chopped(2);
            texts.append(literal);
        }
        return texts;
    }
    /// Waits until every answer sent so far has arrived: answers keep their order.
    void settle() {
        app.writeInfo({{"CFBundleShortVersionString", "0"}});
        const auto settled = [&] {
            return host.view->scripts.filter(QStringLiteral("settled(")).size();
        };
        // Counted before the send, because the settling answers of earlier calls stay in the list
        // and the wait must be for one more than those.
        const qsizetype before = settled();
        send(QStringLiteral("getVersion"), {{"callbackMethod", "settled"}});
        EXPECT_TRUE(waitUntil([&] { return settled() > before; }));
    }
    // Expected texts go through the encoder of the script bridge, so the tests compare what is
    // said and need not spell out the escaping.
    static QString literal(const QString& text) { return script_text::jsStringLiteral(text); }
    /// The addresses the app handed to other apps.
    QStringList opened() const {
        QFile file(app.root() + QStringLiteral("/journal.jsonl"));
        QStringList urls;
        // Without a journal nothing has been opened, and the empty list says so.
        if (!file.open(QIODevice::ReadOnly)) return urls;
        // The journal holds one JSON object per line. The empty piece after the last line break
        // parses to an empty object, whose call matches nothing.
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.value(QStringLiteral("call")).toString() == QStringLiteral("openUrl"))
                urls.append(entry.value(QStringLiteral("url")).toString());
        }
        return urls;
    }
};

// Four settings of the network make three changes, since the second wifi equals the first. The
// monitor also stays silent about the LTE it starts on, so its first answer is WIFI.
TEST_F(DeviceCommands, NetworkMonitorAnswersEachNewTypeOnceInItsOwnSpelling) {
    app.writeSettings({{"isNetwork", "1"}, {"JSGetNetworkType", "1"}});
    send(QStringLiteral("getNetworkType"), {{"callbackMethod", "type"}});
    send(QStringLiteral("getNetType"), {{"callbackMethod", "state"}});
    send(QStringLiteral("monitorNetWork"), {{"callbackMethod", "change"}});
    send(QStringLiteral("monitorNetWork"), {{"callbackMethod", "change"}});
    for (const char* network : {"wifi", "wifi", "LTE", "none"})
        reachability.setNetwork(QString::fromLatin1(network));
    // Asked again after the network has gone, the two commands word the same state differently:
    // NotReachable from one, 未连接 from the other.
    send(QStringLiteral("getNetworkType"), {{"callbackMethod", "type"}});
    send(QStringLiteral("getNetType"), {{"callbackMethod", "state"}});
    EXPECT_EQ(answered(QStringLiteral("type")),
              (QStringList{literal("2G,3G,4G网络"), literal("NotReachable")}));
    EXPECT_EQ(answered(QStringLiteral("state")), (QStringList{literal("4G"), literal("未连接")}));
    // Two monitors, one watch.
    EXPECT_EQ(answered(QStringLiteral("change")),
              (QStringList{literal("WIFI"), literal("4G"), literal("未连接")}));

    // Once the monitor is closed, going back to wifi must leave the count at three.
    send(QStringLiteral("CloseMonitorNetWork"));
    reachability.setNetwork(QStringLiteral("wifi"));
    EXPECT_EQ(answered(QStringLiteral("change")).size(), 3);
}

TEST_F(DeviceCommands, VolumeClipboardAndSoundsUseTheDevice) {
    // The volume is taken as a number or as text, and it is read back with six decimals. These
    // commands work before any setting has been written.
    send(QStringLiteral("setVolume"), {{"volume", 0.3}});
    send(QStringLiteral("getVolume"));
    send(QStringLiteral("setVolume"), {{"volume", "0.75"}});
    send(QStringLiteral("getVolume"));
    // A value with no number in it sets the volume to zero; it does not keep the earlier 0.75.
    send(QStringLiteral("setVolume"), {{"volume", QVariantList{}}});
    send(QStringLiteral("getVolume"));

    app.writeSettings({{"JSCopyText", "1"}});
    // Apostrophe, backslash and line break must reach the clipboard unchanged, and be encoded only
    // in the script that carries them back to the page.
    const QString text = QStringLiteral("it's \\ a\nline");
    send(QStringLiteral("copyText"), {{"content", text}});
    // Read without waiting: the copy is done by the time the send returns. The command gives no
    // answer of its own, so the fourth answer below is the clipboard's.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    send(QStringLiteral("getClipboardText"));
    EXPECT_EQ(answered(), (QStringList{literal("0.300000"), literal("0.750000"),
                                       literal("0.000000"), literal(text)}));
}

TEST_F(DeviceCommands, PushTagsCollapseDuplicatesAndDeleteReplacesTheSet) {
    app.writeSettings({{"JSControlPushTag", "1"}});
    send(QStringLiteral("registerPushTag"), {{"tag", "a,b,a"}});
    // Each look at answered() sends another settling command. Those answer under another name and
    // don't disturb the count.
    ASSERT_TRUE(waitUntil([&] { return answered().size() == 1; }));
    EXPECT_EQ(tags.tags(), (QSet<QString>{"a", "b"}));
    // After a and b, naming c leaves c alone: the given tags become the new set and are not taken
    // out of the old one.
    send(QStringLiteral("deletePushTags"), {{"tag", "c"}});
    ASSERT_TRUE(waitUntil([&] { return answered().size() == 2; }));
    EXPECT_EQ(tags.tags(), (QSet<QString>{"c"}));
    EXPECT_EQ(answered(), (QStringList{literal("0"), literal("0")}));
}

TEST_F(DeviceCommands, NavMapOpensTheRouteOnlyWithAllFourCoordinates) {
    app.writeSettings({{"jsCallNativeNav", "1"}});
    const QVariantMap route{{"mapType", "GGMap"},
                            {"startlat", "1"},
                            {"startlon", "2"},
                            {"endlat", "3"},
                            {"endlon", "4"}};
    send(QStringLiteral("navMap"), route);
    QVariantMap empty = route;
    // An empty coordinate counts as a missing one, so this request is answered with code 0 and no
    // address is opened.
    empty.insert(QStringLiteral("endlat"), QString());
    send(QStringLiteral("navMap"), empty);
    send(QStringLiteral("checkMap"), {{"mapType", "BDMap"}});
    // One address for three commands: latitude comes before longitude, start 1,2 goes to saddr and
    // end 3,4 to daddr.
    EXPECT_EQ(opened(), QStringList{QStringLiteral(
                            "comgooglemaps://?saddr=1,2&daddr=3,4&directionsmode=drive")});
    const QStringList answers = answered();
    ASSERT_EQ(answers.size(), 3);
    // Compared character by character, so the runs of four spaces belong to the expected answer.
    const QString form = QStringLiteral("{    \"code\": \"%1\",    \"mapType\": \"%2\"}");
    EXPECT_EQ(answers,
              (QStringList{literal(form.arg("1", "GGMap")), literal(form.arg("0", "GGMap")),
                           literal(form.arg("0", "BDMap"))}));
}

TEST_F(DeviceCommands, OpenBrowserKeepsTheSchemeForChromeAndAnswersWhetherItOpened) {
    // With the setting off the page gets no answer at all, just the alert.
    send(QStringLiteral("openBrowser"), {{"type", "Google"}, {"url", "https://a.test/"}});
    EXPECT_TRUE(answered().isEmpty());
    EXPECT_EQ(app.alerts().size(), 1);

    app.writeSettings({{"isOpenOtherApp", "1"}});
    // The setting is on now, but this device can't open googlechrome, so the answer is 2.
    send(QStringLiteral("openBrowser"), {{"type", "Google"}, {"url", "https://a.test/"}});
    // Swapped in the middle of the test: the next command already uses it, as the opener is looked
    // up on the platform when needed.
    SimulatedUrlOpener withChrome{{QStringLiteral("googlechrome")}};
    platform::Platform::current().opener = &withChrome;
    send(QStringLiteral("openBrowser"), {{"type", "Google"}, {"url", "https://a.test/"}});
    // With no type the address is handed on as it is, and its %20 is neither decoded nor encoded
    // again.
    send(QStringLiteral("openBrowser"), {{"url", "https://b.test/x%20y"}});
    send(QStringLiteral("openBrowser"), {{"type", "QQ"}});
    EXPECT_EQ(answered(), (QStringList{literal("2"), literal("0"), literal("0"), literal("2")}));
    EXPECT_EQ(opened(), (QStringList{"googlechrome://https://a.test/", "https://b.test/x%20y"}));
}

TEST_F(DeviceCommands, AppChecksAnswerUnquotedMembers) {
    app.writeSettings({{"isCheckAppInstalled", "1"}});
    send(QStringLiteral("checkAppInstalled"), {{"urlScheme", "comgooglemaps://"}});
    send(QStringLiteral("checkAppInstalled"), {{"urlScheme", "weixin://"}});
    send(QStringLiteral("openApp"), {{"urlScheme", "comgooglemaps://"}});
    EXPECT_EQ(answered(), (QStringList{literal("{code:1,app:comgooglemaps://}"),
                                       literal("{code:0,app:weixin://}")}));
    // The alert is from openApp, whose own switch isn't on here; the switch for the checks doesn't
    // cover it.
    EXPECT_EQ(app.alerts().size(), 1);
    EXPECT_TRUE(opened().isEmpty());
}

TEST(CacheSize, StepsUpOnlyAboveTheUnit) {
    // The step to the next unit needs more than 1024, not 1024 itself: 1024 stays in B and 1048576
    // reads 1024.00 K, while 1536 / 1024 gives 1.50 K.
    const std::pair<double, const char*> cases[] = {{0, "0.00 B"},
                                                    {1024, "1024.00 B"},
                                                    {1536, "1.50 K"},
                                                    {1048576, "1024.00 K"},
                                                    {1572864, "1.50 M"}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(CacheManager::transformedValue(bytes), QString::fromLatin1(text)) << bytes;
}

// Makes the parent folders first, which nested paths such as Web/deep/page need.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    CommandApp::writeFile(path, bytes);
}

TEST_F(DeviceCommands, CacheIsMeasuredAndWipedInsideTheAppOnly) {
    const Folders& folders = Folders::current();
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("keep.txt"));
    write(target, QByteArray(4096, 'x'));
    // 1.5 * 1024 * 1024 bytes, so that the answer is an even 1.50 M. With the 4096 bytes outside
    // counted through both links it would read 1.51 M.
    write(folders.tmp() + QStringLiteral("/big.bin"), QByteArray(1572864, 'b'));
    // One link to a folder and one to a file, as a walk through the folders may treat the two
    // differently.
    ASSERT_TRUE(QFile::link(outside.path(), folders.tmp() + QStringLiteral("/linked")));
    ASSERT_TRUE(QFile::link(target, folders.caches() + QStringLiteral("/link.txt")));
    send(QStringLiteral("getCacheSize"));
    EXPECT_EQ(answered(), QStringList{literal("1.50 M")});

    // Places beside the caches where the user's settings, cookies and documents lie; the wipe must
    // leave them.
    const QStringList spared{folders.preferences() + QStringLiteral("/defaults.plist"),
                             folders.library() + QStringLiteral("/Cookies/Cookies"),
                             folders.library() + QStringLiteral("/Application Support/a"),
                             folders.documents() + QStringLiteral("/mine.txt")};
    for (const QString& path : spared)
        write(path, "kept");
    write(folders.caches() + QStringLiteral("/Web/deep/page"), "gone");
    CacheManager::cleanCache();
    for (const QString& path : spared)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    // Wiping takes away the link, not the file it points to.
    EXPECT_TRUE(QFile::exists(target));
    // The caches folder stays, empty.
    EXPECT_TRUE(
        QDir(folders.caches()).isEmpty(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot));
    // The System flag lists broken links too, so one left behind would make the folder count as
    // not empty.
    EXPECT_TRUE(
        QDir(folders.tmp()).isEmpty(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_EQ(CacheManager::sizeOfAllCache(), 0);
}

TEST(StepCount, TheDayStartsAtLocalMidnight) {
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime start = returnToDay0Clock(now);
    EXPECT_EQ(start.date(), now.date());
    EXPECT_EQ(start.time(), QTime(0, 0));
    // The last second of a day must fall back to the midnight before it and not round up to the
    // next date. Both values are in local time.
    const QDateTime late(QDate(2024, 3, 31), QTime(23, 59, 59));
    EXPECT_EQ(returnToDay0Clock(late), QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
}

} // namespace
