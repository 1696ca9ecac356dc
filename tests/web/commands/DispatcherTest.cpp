/*
 * Checks the table of page commands and the dispatcher that works from it: which names exist, what
 * kind of switch guards each, and what a page notices when a switch is off. The table tests read
 * the rows directly. The Dispatcher tests send messages through dispatch() to a fake host and look
 * at two places afterwards, the scripts run in its web view and the alerts of the app. Answers
 * come later than the send, so a test settles before it reads the scripts.
 */
#include "CommandFixtures.h"
#include "support/Wait.h"
#include "web/commands/CommandDispatcher.h"
#include "web/commands/CommandTable.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace commands;
using commands_testing::CommandApp;
using commands_testing::FakeHost;
using commands_testing::pageMessage;
using testing_support::waitUntil;

namespace {

QString nameOf(const Command& command) {
    return QString::fromLatin1(command.name);
}

TEST(CommandTable, HasEveryCommandOnceWithItsKindOfSwitch) {
    const std::span<const Command> table = commandTable();
    ASSERT_EQ(table.size(), 115u);
    // The names are appended in table order, so the lists compared below fix the order of those
    // rows as well as their names.
    QMap<Gate::Kind, QStringList> byKind;
    QSet<QString> names;
    for (const Command& command : table) {
        EXPECT_FALSE(names.contains(nameOf(command))) << command.name;
        names.insert(nameOf(command));
        byKind[command.gate.kind].append(nameOf(command));
        // A row has a settings key exactly when something is to be checked; an Always row has
        // none.
        EXPECT_EQ(command.gate.key == nullptr, command.gate.kind == Gate::Kind::Always)
            << command.name;
        // The two kinds that alert must have a text to show. For the silent and the ungated rows
        // the message is null or empty.
        const bool alerts = command.gate.kind == Gate::Kind::AlertUnless ||
                            command.gate.kind == Gate::Kind::CheckedByHandler;
        EXPECT_EQ(command.gate.message != nullptr && *command.gate.message, alerts) << command.name;
    }
    // 67 checked by the dispatcher (five of them silently), 5 by their handler, 43 never.
    EXPECT_EQ(byKind[Gate::Kind::AlertUnless].size() + byKind[Gate::Kind::SilentUnless].size(), 67);
    EXPECT_EQ(byKind[Gate::Kind::SilentUnless],
              (QStringList{"getWifiSSID", "ChangeTabbar", "navbarAlpha", "UNReplacementResource",
                           "ReplacementResource"}));
    EXPECT_EQ(byKind[Gate::Kind::CheckedByHandler],
              (QStringList{"qrcoder", "cleanCache", "navMap", "checkMap", "openMap"}));
    // The three counts cover the table: 67 + 5 + 43 = 115.
    EXPECT_EQ(byKind[Gate::Kind::Always].size(), 43);
    EXPECT_EQ(nameOf(table.front()), QStringLiteral("share"));
    EXPECT_EQ(nameOf(table.back()), QStringLiteral("FaceLiveness"));
    // Two command names, one handler: a change to it is felt under both.
    EXPECT_EQ(findCommand(u"DownloadFile")->handler, findCommand(u"DownloadFileByPath")->handler);
}

class Dispatcher : public testing::Test {
protected:
    CommandApp app;
    FakeHost host;

    // Takes the raw body rather than a name and keys, so that malformed messages can be sent as
    // well.
    void send(const QVariant& body, const QString& handler = QStringLiteral("local_tarvix_obj")) {
        dispatch(host, handler, body);
    }
    /// Sends a command that always answers and waits for it: whatever was sent before it has
    /// had its turn by then.
    void settle() {
        send(pageMessage(QStringLiteral("getVersion"), {{"callbackMethod", "settled"}}));
        ASSERT_TRUE(waitUntil([&] {
            return !host.view->scripts.isEmpty() &&
                   host.view->scripts.last().contains(QStringLiteral("settled("));
        }));
        // Taken off again, so that an empty script list means that no command under test has
        // answered.
        host.view->scripts.removeLast();
    }
    QStringList alertMessages() const {
        QStringList messages;
        for (const QJsonObject& alert : app.alerts())
            messages.append(alert.value("message").toString());
        return messages;
    }
};

TEST_F(Dispatcher, WithEverySwitchOffGatedCommandsAlertAndNeverAnswer) {
    const std::span<const Command> table = commandTable();
    QStringList expected;
    for (qsizetype i = 0; i < qsizetype(table.size()); ++i) {
        // Each row gets a callback named after its index, which lets a stray answer be traced to
        // the command that gave it.
        send(pageMessage(nameOf(table[i]), {{"callbackMethod", QStringLiteral("cb_%1").arg(i)}}));
        // Commands are sent in table order and the alerts are expected in that same order.
        if (table[i].gate.message) expected.append(QString::fromUtf8(table[i].gate.message));
        // Ungated, but the page may not open other apps until the setting says so.
        if (nameOf(table[i]) == QLatin1String("openBrowser"))
            expected.append(QStringLiteral("没有开启打开其他APP功能"));
    }
    settle();

    const QList<QJsonObject> alerts = app.alerts();
    // 67 rows checked by the dispatcher less the 5 silent ones, 5 checked by their handlers, and
    // the one from openBrowser: 62 + 5 + 1 = 68.
    ASSERT_EQ(alerts.size(), 68);
    EXPECT_EQ(alertMessages(), expected);
    for (const QJsonObject& alert : alerts) {
        EXPECT_EQ(alert.value("title").toString(), QStringLiteral("提示"));
        EXPECT_EQ(alert.value("buttons").toArray(), QJsonArray{QStringLiteral("确定")});
    }
    // The rows as the page sees them, a few of each kind.
    const struct {
        const char* name;
        const char* message;
    } rows[] = {
        {"share", "没有开启分享功能"},
        {"qrcoder", "没有开启扫码功能"},
        {"cleanCache", "没有开启清除缓存功能"},
        {"getDeviceIdentifier", "没有开启获取设备标识符功能"},
        {"downRefresh", "没有开启js控制下拉刷新开关"},
        {"brightness", "没有开启屏幕亮度功能"},
        {"setBrightness", "没有开启设置屏幕亮度功能"},
        {"AudioPlayBG", "没有开启后台播放音频的功能"},
        {"OXlogin", "没有开启一键登录"},
        {"SmsCheck", "没有开启短信验证登录"},
        {"FaceAccountVerify", "没有开启人脸识别功能"},
    };
    // The list compared above was built from the table itself and would follow a changed text.
    // These rows hold the wording in place.
    for (const auto& row : rows) {
        const Command* command = findCommand(QString::fromLatin1(row.name));
        ASSERT_TRUE(command) << row.name;
        EXPECT_EQ(QString::fromUtf8(command->gate.message), QString::fromUtf8(row.message));
    }
    EXPECT_EQ(alertMessages().count(QStringLiteral("没有开启人脸识别功能")), 3)
        << "FaceLiveness runs whatever its switch says";

    for (qsizetype i = 0; i < qsizetype(table.size()); ++i) {
        // Ungated commands may answer even here, so they are left out.
        if (table[i].gate.kind == Gate::Kind::Always) continue;
        // The bracket after the number matters: cb_1( does not match an answer to cb_10.
        for (const QString& script : host.view->scripts)
            EXPECT_FALSE(script.contains(QStringLiteral("cb_%1(").arg(i))) << table[i].name;
    }
}

TEST_F(Dispatcher, DropsWhatIsNoCommandWithoutAWord) {
    // Names are matched exactly; another case or a leading space makes a different name.
    send(pageMessage(QStringLiteral("Share")));
    send(pageMessage(QStringLiteral(" share")));
    // These two are real commands, but their switches are off and of the silent kind.
    send(pageMessage(QStringLiteral("ChangeTabbar")));
    send(pageMessage(QStringLiteral("ReplacementResource")));
    // Next come bodies that name no command: a map without methodName, one with a null in it, and
    // values that are not maps.
    send(QVariantMap{{"callbackMethod", "cb"}});
    send(QVariantMap{{"methodName", QVariant::fromValue(nullptr)}});
    send(QStringLiteral("share"));
    send(QVariantList{QStringLiteral("share")});
    send(7);
    send(QVariant());
    // A proper command sent under another handler name is not run either.
    for (const char* handler : {"VideoIsPlaying", "ATagNewWindows", "browseImg", "other", ""})
        send(pageMessage(QStringLiteral("share")), QString::fromLatin1(handler));
    settle();
    // The switch for share is off here, so a share that had got through would show up as an alert.
    EXPECT_TRUE(app.alerts().isEmpty());
    EXPECT_TRUE(host.view->scripts.isEmpty());
}

TEST_F(Dispatcher, ReadsSwitchesAtEachCommand) {
    // Sent while nothing is switched on; it gives the first of the two alerts.
    send(pageMessage(QStringLiteral("share")));
    app.writeSettings({{"is_pay", "1"}, {"is_qcode", "YES"}, {"is_bottom_menu", "1"}});
    // On, with nothing here to act on (no page screen, no Wi-Fi): nothing pretends to have
    // worked.
    send(pageMessage(QStringLiteral("qrcoder")));
    send(pageMessage(QStringLiteral("getWifiSSID")));
    // A value of 0 counts as off, and shareImage alerts with the same text as share did.
    app.writeSettings({{"is_share", "0"}});
    send(pageMessage(QStringLiteral("shareImage")));
    settle();
    EXPECT_EQ(alertMessages(), (QStringList{"没有开启分享功能", "没有开启分享功能"}));
    EXPECT_TRUE(host.view->scripts.isEmpty());
}

TEST(Gate, HandlersCheckTheirOwnRowsSwitch) {
    CommandApp app;
    EXPECT_FALSE(passesSwitchOf(u"navMap"));
    EXPECT_FALSE(passesSwitchOf(u"getWifiSSID"));
    EXPECT_TRUE(passesSwitchOf(u"getBuild"));
    EXPECT_FALSE(passesSwitchOf(u"noSuchCommand"));
    app.writeSettings({{"jsCallNativeNav", "1"}});
    EXPECT_TRUE(passesSwitchOf(u"navMap"));
    // Only the first check of navMap alerts, as its row leaves the alert to the handler. The
    // silent row and the unknown name are refused without one.
    ASSERT_EQ(app.alerts().size(), 1);
    EXPECT_EQ(app.alerts().first().value("message").toString(), QStringLiteral("没有开启地图功能"));
}

} // namespace
