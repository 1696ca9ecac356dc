// The payment and advertisement commands: what they check, what they hand the advertising
// network, and that none of them answers the page by itself.

#include "CommandFixtures.h"
#include "backends/simulator/SimulatedAds.h"
#include "support/Wait.h"
#include "web/commands/CommandDispatcher.h"

#include <climits>
#include <gtest/gtest.h>

using namespace commands;
using commands_testing::CommandApp;
using commands_testing::FakeHost;
using commands_testing::pageMessage;
using testing_support::waitUntil;

namespace {

// Sends payment and advertisement commands through dispatch to a fake host and judges them by what
// they leave behind: recorded alerts, scripts run in the page, and the entries of a journal file
// under the app's root. An advertisement test first calls useAds to choose how the simulated
// network behaves, then sends commands, lets queued events run with settle, and reads the journal
// through calls or shown. The network hangs on the process-wide platform, which every test shares,
// so the fixture keeps a copy of the platform and puts it back at the end.
class StoreCommands : public testing::Test {
protected:
    CommandApp app;
    FakeHost host;
    std::unique_ptr<SimulatedAdNetwork> network;
    platform::Platform saved = platform::Platform::current();

    // The body runs before the members are destroyed, so the platform stops pointing at this
    // fixture's network before that network is freed.
    ~StoreCommands() override { platform::Platform::current() = saved; }

    // The fixture keeps ownership and the platform gets only the pointer, so the network has to
    // outlive every command sent after this.
    void useAds(DeviceProfile::AdFill fill) {
        network = std::make_unique<SimulatedAdNetwork>(fill);
        platform::Platform::current().ads = network.get();
    }
    void send(const QString& name, QVariantMap keys = {}) {
        dispatch(host, QStringLiteral("local_tarvix_obj"), pageMessage(name, std::move(keys)));
    }
    /// Lets every event the network has queued so far happen.
    static void settle() {
        bool done = false;
        // The flag can turn true only from the event loop, so a wait that succeeds proves the loop
        // has run.
        QTimer::singleShot(0, [&done] { done = true; });
        EXPECT_TRUE(waitUntil([&done] { return done; }));
    }
    // Reads the whole journal afresh on each call, so results pile up over a test and keep the
    // order in which the calls were written. A journal that can't be opened counts as no calls.
    QList<QJsonObject> calls(const char* name) const {
        QFile file(app.root() + QStringLiteral("/journal.jsonl"));
        QList<QJsonObject> found;
        if (!file.open(QIODevice::ReadOnly)) return found;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // The empty piece after a final newline parses to an empty object, which has no call
            // name and so matches nothing.
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.value(QStringLiteral("call")) == QLatin1String(name)) found.append(entry);
        }
        return found;
    }
    QStringList shown() const {
        QStringList kinds;
        for (const QJsonObject& show : calls("ads.show"))
            kinds << show.value(QStringLiteral("kind")).toString() +
                         (show.value(QStringLiteral("shown")).toBool() ? QString()
                                                                       : QStringLiteral("(empty)"));
        return kinds;
    }
};

TEST_F(StoreCommands, PaymentsCheckTheirInputAndGoNoFurther) {
    app.writeSettings({{"is_pay", "1"}});
    struct Case {
        const char* command;
        QVariantMap keys;
        const char* alert; // none: handed over silently
    };
    // An empty text counts as missing, but the number 0 is a value: price "" is named in the
    // alert, price 0 passes. The pay command asks for the platform before the order, and a paytype
    // such as "card" raises no alert.
    const Case cases[] = {
        {"WXPay", {{"productName", "gold"}}, "缺少price,outtradeNo参数,无法完成交易"},
        {"WXPay", {{"price", ""}}, "缺少productName,price,outtradeNo参数,无法完成交易"},
        {"WXPay", {{"productName", "gold"}, {"price", 0}, {"outtradeNo", "n1"}}, nullptr},
        {"pay", {{"order", "x"}}, "缺少支付平台信息，无法支付"},
        {"pay", {{"paytype", "alipay"}, {"order", ""}}, "订单信息为空，无法支付"},
        {"pay", {{"paytype", "alipay"}, {"order", "a=1"}}, nullptr},
        {"pay", {{"paytype", "WEIXIN"}, {"order", R"({"prepayid":"x"})"}}, nullptr},
        {"pay", {{"paytype", "card"}, {"order", "x"}}, nullptr},
    };
    QStringList expected;
    for (const Case& c : cases) {
        send(QString::fromLatin1(c.command), c.keys);
        if (c.alert) expected << QString::fromUtf8(c.alert);
    }
    settle();
    QStringList alerts;
    for (const QJsonObject& alert : app.alerts())
        alerts << alert.value(QStringLiteral("message")).toString();
    // One comparison over all cases also catches an alert from a case that should be silent, or
    // one out of order.
    EXPECT_EQ(alerts, expected);
    // The callback name is remembered even though nothing calls it here.
    EXPECT_EQ(host.commandState().apResultCallback, QStringLiteral("cb"));
    EXPECT_TRUE(host.view->scripts.isEmpty()) << "no payment is faked";
}

TEST_F(StoreCommands, VideosWaitForTheirShowAndAnInterstitialShowsOnceRendered) {
    useAds(DeviceProfile::AdFill::Renders);
    send(QStringLiteral("loadRewardVideoAd"), {{"adId", "945"}, {"name", "gold"}, {"num", "2.9"}});
    send(QStringLiteral("loadFullScreenVideoAd"), {{"adId", 946}});
    // Values arrive as text or numbers and are converted leniently: "2.9" becomes the amount 2,
    // adId 946 becomes "946", and the height "abc" becomes 0.
    send(QStringLiteral("openInterstitial"), {{"adId", "i1"}, {"width", "300"}, {"height", "abc"}});
    // Waiting for the journal entry avoids guessing how many turns of the event loop rendering
    // takes. The settle after it gives a video that wrongly shows itself time to appear.
    ASSERT_TRUE(waitUntil([&] { return !shown().isEmpty(); }));
    settle();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("interstitial")});

    const QList<QJsonObject> loads = calls("ads.load");
    ASSERT_EQ(loads.size(), 3);
    EXPECT_EQ(loads[0].value(QStringLiteral("slotId")), QStringLiteral("945"));
    EXPECT_EQ(loads[0].value(QStringLiteral("rewardName")), QStringLiteral("gold"));
    EXPECT_EQ(loads[0].value(QStringLiteral("rewardAmount")).toInt(), 2);
    // An absent userId or extra reaches the network as the text "(null)", not as an empty one.
    EXPECT_EQ(loads[0].value(QStringLiteral("userId")), QStringLiteral("(null)"));
    EXPECT_EQ(loads[0].value(QStringLiteral("extra")), QStringLiteral("(null)"));
    EXPECT_EQ(loads[1].value(QStringLiteral("slotId")), QStringLiteral("946"));
    EXPECT_EQ(loads[2].value(QStringLiteral("width")).toDouble(), 300);
    EXPECT_EQ(loads[2].value(QStringLiteral("height")).toDouble(), 0);

    send(QStringLiteral("showRewardVideoAd"));
    send(QStringLiteral("showFullVoideoAd"));
    // No wait stands between the sends and this check, so both shows must be journalled before
    // dispatch returns.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("interstitial"), QStringLiteral("rewardedVideo"),
                                    QStringLiteral("fullscreenVideo")}));

    // An amount no integer holds is the largest one that does.
    send(QStringLiteral("loadRewardVideoAd"), {{"adId", "945"}, {"num", "1e20"}});
    EXPECT_EQ(calls("ads.load").last().value(QStringLiteral("rewardAmount")).toInt(), INT_MAX);
    settle();
    EXPECT_TRUE(host.view->scripts.isEmpty()) << "no advertisement answers the page";
}

TEST_F(StoreCommands, NothingShowsBeforeALoadNorAfterARenderFailure) {
    useAds(DeviceProfile::AdFill::RenderFails);
    send(QStringLiteral("showRewardVideoAd"));
    send(QStringLiteral("showFullVoideoAd"));
    send(QStringLiteral("openInterstitial"), {{"adId", "i1"}, {"width", 300}, {"height", 400}});
    settle();
    // No entry at all, not even an "(empty)" one: without a load the show commands never reach the
    // network, and an interstitial that fails to render is not shown.
    EXPECT_TRUE(shown().isEmpty());
    // A show after a failed load is the network's to decide: it has nothing to show.
    send(QStringLiteral("loadFullScreenVideoAd"), {{"adId", "946"}});
    settle();
    send(QStringLiteral("showFullVoideoAd"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("fullscreenVideo(empty)")});
}

} // namespace
