/*
 * Checks how JSSDKManager prepares a web view and how it hands answers back to page functions. The
 * first test compares the complete, ordered list of user scripts and message handlers for both
 * values of the interceptVideo setting. The others send answers with callBackWebView and read what
 * FakeWebView recorded. Because an answer may be delivered later, they pump events with waitUntil
 * before looking at the recorded scripts.
 */
#include "CommandFixtures.h"
#include "support/Wait.h"
#include "web/bridge/JSSDKManager.h"

#include <QThread>
#include <gtest/gtest.h>

using commands_testing::CommandApp;
using commands_testing::FakeWebView;
using testing_support::waitUntil;
using Time = platform::UserScript::Time;

namespace {

const QString bridgeSource = QStringLiteral(
    "function ZVTJSBridge(message){if(self != top){window.parent.iframeOJB = self}else{window."
    "iframeOJB = null};window.webkit.messageHandlers.local_tarvix_obj.postMessage(message);};");
const QString pageShown = QStringLiteral(
    "window.onpageshow = function (e) {if(typeof(appFinishiLoad) == 'function')appFinishiLoad()}");

TEST(Bridge, InstallsTheScriptsInOrderAndTheHandlers) {
    CommandApp app;
    for (const bool intercept : {false, true}) {
        // The setting has to be written before loadJSSDK runs, since it decides which scripts are
        // added. Each pass takes a new view so that its recorded lists start empty.
        app.writeSettings({{QStringLiteral("interceptVideo"), intercept ? "1" : "0"}});
        FakeWebView view;
        JSSDKManager::loadJSSDK(&view);

        ASSERT_TRUE(JSSDKManager::getSDKStr() && JSSDKManager::getVStr() &&
                    JSSDKManager::getJCStr() && JSSDKManager::bridgeFunction());
        EXPECT_EQ(JSSDKManager::bridgeFunction()->trimmed(), bridgeSource);
        EXPECT_TRUE(JSSDKManager::getVStr()->contains(QStringLiteral("VideoIsPlaying")));
        EXPECT_TRUE(JSSDKManager::getJCStr()->contains(QStringLiteral("addNewStyle")));

        QStringList sources;
        for (const platform::UserScript& script : view.userScripts) {
            sources.append(script.source);
            EXPECT_TRUE(script.allFrames);
            EXPECT_EQ(script.time,
                      script.source == pageShown ? Time::DocumentEnd : Time::DocumentStart);
        }
        QStringList expected{*JSSDKManager::getSDKStr(), *JSSDKManager::bridgeFunction(),
                             pageShown};
        // The video script sits between the page-shown script and the style script, so the list
        // has five entries with interception on and four with it off.
        if (intercept) expected.append(*JSSDKManager::getVStr());
        expected.append(*JSSDKManager::getJCStr());
        EXPECT_EQ(sources, expected) << "intercept " << intercept;
        // The video handler is there whether the messenger is or not.
        EXPECT_EQ(view.messageHandlers,
                  (QStringList{QStringLiteral("local_tarvix_obj"), QStringLiteral("VideoIsPlaying"),
                               QStringLiteral("ATagNewWindows")}));
    }
}

TEST(Bridge, AnswersInOrder) {
    FakeWebView view;
    JSSDKManager::callBackWebView(&view, QStringLiteral("first"), QStringLiteral("1"));
    JSSDKManager::callBackWebView(&view, QStringLiteral("app.second"), std::nullopt);
    // A null QString is still an answer and arrives as an empty text, while std::nullopt in the
    // call before it arrives as the text "(null)".
    JSSDKManager::callBackWebView(&view, QStringLiteral("third"), QString());
    ASSERT_TRUE(waitUntil([&] { return view.scripts.size() == 3; }));
    EXPECT_EQ(view.scripts.at(0),
              *JSSDKManager::callbackScript(QStringLiteral("first"), QStringLiteral("1")));
    EXPECT_EQ(view.scripts.at(1), *JSSDKManager::callbackScript(QStringLiteral("app.second"),
                                                                QStringLiteral("(null)")));
    EXPECT_EQ(
        view.scripts.at(2),
        QStringLiteral("if(self.iframeOJB!=null){self.iframeOJB.third(\"\")}else{third(\"\")}"));
}

TEST(Bridge, DeliversNothingToABadNameOrAClosedView) {
    FakeWebView view;
    for (const char* name : {"alert(1);f", "", "a.b()", "x=1"})
        JSSDKManager::callBackWebView(&view, QString::fromUtf8(name), QStringLiteral("r"));
    JSSDKManager::callBackWebView(nullptr, QStringLiteral("cb"), QStringLiteral("r"));

    // An answer from another thread waits for the main thread; a view closed meanwhile
    // takes it with it.
    auto closing = std::make_unique<FakeWebView>();
    // The worker gets only the raw pointer; closing remains the owner and is not reset until the
    // worker has finished its call.
    std::unique_ptr<QThread> worker(QThread::create([view = closing.get()] {
        JSSDKManager::callBackWebView(view, QStringLiteral("cb"), QStringLiteral("r"));
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    // QThread::wait blocks this thread without running its event loop, so the queued answer cannot
    // have been delivered yet.
    EXPECT_TRUE(closing->scripts.isEmpty());
    closing.reset();

    // This valid answer serves as a fence: it is sent after all the rejected ones, so once it has
    // arrived, a size of 1 shows that none of them came through.
    JSSDKManager::callBackWebView(&view, QStringLiteral("last"), QStringLiteral("r"));
    ASSERT_TRUE(waitUntil([&] { return !view.scripts.isEmpty(); }));
    EXPECT_EQ(view.scripts.size(), 1);
    EXPECT_TRUE(view.scripts.first().contains(QStringLiteral("last(")));
}

TEST(Bridge, AnswersFromAnotherThreadRunOnTheMainThread) {
    FakeWebView view;
    std::unique_ptr<QThread> worker(QThread::create([&view] {
        for (int i = 0; i < 20; ++i)
            JSSDKManager::callBackWebView(&view, QStringLiteral("cb"), QString::number(i));
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    ASSERT_TRUE(waitUntil([&] { return view.scripts.size() == 20; }));
    // The expected list is the test's own thread repeated 20 times, one entry per script.
    EXPECT_EQ(view.threads, QList<QThread*>(20, QThread::currentThread()));
    // Order counts as well: the script at index 7 must contain cb("7").
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(view.scripts.at(i).contains(QStringLiteral("cb(\"%1\")").arg(i)));
}

} // namespace
