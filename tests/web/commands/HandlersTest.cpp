/*
 * Follows single commands from the page's message to the exact script that reaches the web view:
 * build number, version, first install and device identifier. Tests send through dispatch() and
 * wait for a number of scripts, or settle when nothing more may come. The device identifier tests
 * add a keychain in memory, and change or close the host between question and answer.
 */
#include "CommandFixtures.h"
#include "base/DeviceIdentity.h"
#include "base/UserDefaults.h"
#include "support/Wait.h"
#include "web/bridge/ScriptText.h"
#include "web/commands/CommandDispatcher.h"

#include <QJSEngine>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace commands;
using commands_testing::CommandApp;
using commands_testing::FakeHost;
using commands_testing::FakeWebView;
using commands_testing::MemoryKeychain;
using commands_testing::pageMessage;
using testing_support::waitUntil;

namespace {

// For cb and the text 1 this gives if(self.iframeOJB!=null){self.iframeOJB.cb("1")}else{cb("1")}.
// Both values go into a single arg call, so a %1 within the text is not filled in again.
QString answerScript(const QString& callback, const QString& text) {
    const QString literal = script_text::jsStringLiteral(text);
    return QStringLiteral("if(self.iframeOJB!=null){self.iframeOJB.%1(%2)}else{%1(%2)}")
        .arg(callback, literal);
}

class Handlers : public testing::Test {
protected:
    CommandApp app;
    FakeHost host;

    void send(const QString& name, QVariantMap keys = {}) {
        dispatch(host, QStringLiteral("local_tarvix_obj"), pageMessage(name, std::move(keys)));
    }
    /// The scripts of the current web view once `count` have arrived.
    QStringList answers(qsizetype count, FakeWebView* view = nullptr) {
        // Without a view given, the one the host has at the moment of the call is watched, which
        // matters when a test has exchanged it.
        FakeWebView* target = view ? view : host.view.get();
        // More scripts than asked for also end the wait, so callers compare the whole returned
        // list.
        EXPECT_TRUE(waitUntil([&] { return target->scripts.size() >= count; }));
        return target->scripts;
    }
    /// Makes sure nothing more arrives: a later answer that always comes is the only one.
    QStringList answersAfterSettling() {
        const qsizetype before = host.view->scripts.size();
        app.writeInfo({{"CFBundleShortVersionString", "0"}});
        send(QStringLiteral("getVersion"), {{"callbackMethod", "settled"}});
        QStringList all = answers(before + 1);
        EXPECT_TRUE(all.last().contains(QStringLiteral("settled(")));
        all.removeLast();
        // The settling answer is removed from the view as well, so later counts see just the
        // answers under test.
        host.view->scripts = all;
        return all;
    }
};

TEST_F(Handlers, GetBuildAnswersTheSettingExactlyOrNothing) {
    // With no build number in the settings the page isn't called at all, unlike getVersion, which
    // answers (null).
    send(QStringLiteral("getBuild"));
    EXPECT_TRUE(answersAfterSettling().isEmpty());

    // Has what could end the string or the call early: quotes, a backslash, a line break, a
    // closing bracket and a script end tag.
    const QString hostile = QStringLiteral("7'b\\c\n');alert(1)//</script>\"");
    app.writeSettings({{"buildVersion", hostile}});
    send(QStringLiteral("getBuild"));
    const QStringList scripts = answers(1);
    EXPECT_EQ(scripts, QStringList{answerScript(QStringLiteral("cb"), hostile)});

    // The page's function gets the text as it is, and nothing else runs.
    QJSEngine engine;
    // The script asks for self.iframeOJB. With self as the global object it finds the null
    // variable set up next and takes the else branch.
    engine.globalObject().setProperty(QStringLiteral("self"), engine.globalObject());
    engine.evaluate(QStringLiteral("var iframeOJB = null, got = []; function cb(s) { got.push(s) } "
                                   "function alert() { got.push('alert') }"));
    // Had the text broken out of its string, alert would have run and left its own entry in got.
    engine.evaluate(scripts.first());
    EXPECT_EQ(engine.evaluate(QStringLiteral("got")).toVariant().toStringList(),
              QStringList{hostile});
}

TEST_F(Handlers, CallbackNamesThatAreNotFunctionsGetNothing) {
    app.writeSettings({{"buildVersion", "12"}});
    // Code, null and an empty string are refused as callback names, while a dotted path such as
    // app.cb is accepted. Of the four sends one is answered.
    send(QStringLiteral("getBuild"), {{"callbackMethod", "alert(1);f"}});
    send(QStringLiteral("getBuild"), {{"callbackMethod", QVariant::fromValue(nullptr)}});
    send(QStringLiteral("getBuild"), {{"callbackMethod", ""}});
    send(QStringLiteral("getBuild"), {{"callbackMethod", "app.cb"}});
    EXPECT_EQ(answersAfterSettling(),
              QStringList{answerScript(QStringLiteral("app.cb"), QStringLiteral("12"))});
}

TEST_F(Handlers, CheckFirstInstall) {
    send(QStringLiteral("CheckFirstInstall"));
    KeyChainStore::saveFirstLoad();
    send(QStringLiteral("CheckFirstInstall"));
    KeyChainStore::saveFirstLoad();
    send(QStringLiteral("CheckFirstInstall"));
    // The answers are read at the end, yet each shows the state at its own send: nothing saved,
    // saved once, saved twice.
    EXPECT_EQ(answers(3), (QStringList{answerScript("cb", "(null)"), answerScript("cb", "1"),
                                       answerScript("cb", "0")}));
}

TEST_F(Handlers, GetVersionIsTheBundlesShortVersion) {
    send(QStringLiteral("getVersion"));
    // CFBundleVersion is there to show that it isn't the one used.
    app.writeInfo({{"CFBundleShortVersionString", "2.10.3"}, {"CFBundleVersion", "99"}});
    send(QStringLiteral("getVersion"));
    EXPECT_EQ(answers(2),
              (QStringList{answerScript("cb", "(null)"), answerScript("cb", "2.10.3")}));
}

class DeviceIdentifier : public Handlers {
protected:
    MemoryKeychain keychain;
    void SetUp() override {
        app.writeInfo({{"CFBundleIdentifier", "com.example.shop"}});
        app.writeSettings({{"JSControlDeviceID", "1"}});
        // The identifier is reset before and after each test, so that none sees one left by
        // another.
        UUID::resetForTesting();
    }
    void TearDown() override { UUID::resetForTesting(); }
};

TEST_F(DeviceIdentifier, AnswersTheStoredIdentifierToTheWindowOnTopThen) {
    keychain.entries.insert(UUID::key(), "0A1B2C3D-0000-4000-8000-00000000ABCD");
    send(QStringLiteral("getDeviceIdentifier"));
    // The keychain answers later; by then another window is on top, and that one answers.
    std::unique_ptr<FakeWebView> first = std::exchange(host.view, std::make_unique<FakeWebView>());
    // Waits on the new view, as the host's view was exchanged before the answer came; the first
    // one stays empty.
    EXPECT_EQ(answers(1), QStringList{answerScript("cb", "0A1B2C3D-0000-4000-8000-00000000ABCD")});
    EXPECT_TRUE(first->scripts.isEmpty());
}

TEST_F(DeviceIdentifier, MadeWhenMissingAndDroppedOnceTheHostHasGone) {
    send(QStringLiteral("getDeviceIdentifier"));
    const QStringList scripts = answers(1);
    ASSERT_EQ(scripts.size(), 1);
    // Upper-case hex digits in groups of 8, 4, 4, 4 and 12, as a quoted argument of cb.
    const QRegularExpression uuid(
        QStringLiteral("cb\\(\"[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\"\\)"));
    EXPECT_TRUE(uuid.match(scripts.first()).hasMatch()) << scripts.first().toStdString();

    send(QStringLiteral("getDeviceIdentifier"));
    // Closed after the request and before its answer, which must then be dropped.
    host.close();
    // Queued behind that answer, and as many turns of the loop as a delivery takes.
    bool settled = false;
    UUID::getUUID([&](const QString&) {
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                QMetaObject::invokeMethod(
                    qApp, [&] { settled = true; }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    });
    ASSERT_TRUE(waitUntil([&] { return settled; }));
    // The one script is the answer to the first request.
    EXPECT_EQ(host.view->scripts.size(), 1);
}

} // namespace
