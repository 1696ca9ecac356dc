/*
 * Exercises the text protocol that carries outside events into the app, first by passing lines
 * straight to EventChannel::handle and then over a local socket. A line is an event name with an
 * optional value; an accepted one emits a signal and answers ok, a refused one answers with an
 * error prefix. Signal spies serve as the receivers, and they must be connected before an event is
 * sent, because an event without a receiver is itself an error. The socket tests go through a
 * helper that turns the callback of EventChannel::send into a result that can be checked.
 */
#include "base/EventChannel.h"
#include "support/Wait.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using testing_support::waitUntil;

TEST(EventChannel, DispatchesEachEventWithItsValueAndRejectsTheRest) {
    EventChannel channel;
    QSignalSpy opened(&channel, &EventChannel::openUrl);
    QSignalSpy pushed(&channel, &EventChannel::push);
    QSignalSpy rotated(&channel, &EventChannel::rotate);
    QSignalSpy network(&channel, &EventChannel::network);
    QSignalSpy located(&channel, &EventChannel::location);
    QSignalSpy resigned(&channel, &EventChannel::resign);
    QSignalSpy activated(&channel, &EventChannel::activate);
    QSignalSpy shot(&channel, &EventChannel::screenshot);

    // Eight accepted lines, one per spy, then lines that must be refused. Some of those parse but
    // have the wrong shape or range: [1, 2] is valid JSON but no object, 91 is beyond the highest
    // latitude, and nan and inf are read as numbers by many parsers.
    const struct {
        const char* line;
        bool ok;
    } cases[] = {
        {"open-url http://a/b?c=1 d", true},
        {"push {\"aps\": {\"alert\": \"hi\"}, \"url\": \"http://a/\"}", true},
        {"rotate landscape-left", true},
        {"network LTE", true},
        {"location 39.9, 116.4", true},
        {"resign", true},
        {"activate", true},
        {"screenshot", true},
        {"open-url", false},
        {"push [1, 2]", false},
        {"push {broken", false},
        {"rotate upside-down", false},
        {"rotate", false},
        {"network", false},
        {"location 91,0", false},
        {"location 10", false},
        {"location 1,2,3", false},
        {"location nan,nan", false},
        {"location inf,0", false},
        {"resign now", false},
        {"launch-missiles", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const QString answer = channel.handle(QString::fromUtf8(c.line));
        EXPECT_EQ(answer == QLatin1String("ok"), c.ok) << c.line << " -> " << answer.toStdString();
        if (!c.ok) {
            EXPECT_TRUE(answer.startsWith(QLatin1String("error: "))) << c.line;
        }
    }

    // Sizes of exactly 1 also cover the refused lines: had one of them emitted its signal before
    // failing, the count here would be 2.
    ASSERT_EQ(opened.size(), 1);
    // The value runs to the end of the line, so its own space doesn't cut it short.
    EXPECT_EQ(opened.first().first().toString(), QStringLiteral("http://a/b?c=1 d"));
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_EQ(pushed.first().first().toMap().value(QStringLiteral("url")).toString(),
              QStringLiteral("http://a/"));
    ASSERT_EQ(rotated.size(), 1);
    EXPECT_EQ(rotated.first().first().toString(), QStringLiteral("landscape-left"));
    ASSERT_EQ(network.size(), 1);
    EXPECT_EQ(network.first().first().toString(), QStringLiteral("LTE"));
    ASSERT_EQ(located.size(), 1);
    // The space after the comma in the line is accepted.
    EXPECT_DOUBLE_EQ(located.first().at(0).toDouble(), 39.9);
    EXPECT_DOUBLE_EQ(located.first().at(1).toDouble(), 116.4);
    EXPECT_EQ(resigned.size(), 1);
    EXPECT_EQ(activated.size(), 1);
    EXPECT_EQ(shot.size(), 1);
}

namespace {

/// What `EventChannel::send` answered.
struct Delivery {
    // Empty until the callback runs, which keeps a missing answer apart from a failed delivery.
    std::optional<bool> ok;
    QString answer;
};

// Waits 5 seconds longer than the timeout given to send, so send's own timeout is what ends a
// silent delivery: with 300 ms the helper allows 5300.
std::shared_ptr<Delivery> sendAndWait(const QString& socket, const QString& event,
                                      const QString& value, QObject* context,
                                      int timeoutMs = 5000) {
    // The callback holds its own reference, so a late answer doesn't write into a stack frame that
    // is gone.
    auto delivery = std::make_shared<Delivery>();
    EventChannel::send(
        socket, event, value, context,
        [delivery](bool ok, QString answer) {
            EXPECT_FALSE(delivery->ok.has_value()) << "answered twice";
            delivery->ok = ok;
            delivery->answer = answer;
        },
        timeoutMs);
    EXPECT_TRUE(waitUntil([&] { return delivery->ok.has_value(); }, timeoutMs + 5000));
    return delivery;
}

} // namespace

TEST(EventChannel, DeliversEventsOverItsSocket) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("events.sock"));
    EventChannel channel;
    ASSERT_TRUE(channel.listen(path));
    QSignalSpy opened(&channel, &EventChannel::openUrl);
    QSignalSpy rotated(&channel, &EventChannel::rotate);
    QObject context;

    // A line break in the value cannot smuggle in a second event.
    auto delivery = sendAndWait(path, QStringLiteral("open-url"),
                                QStringLiteral("http://a/\nresign"), &context);
    EXPECT_EQ(delivery->ok, true) << delivery->answer.toStdString();
    ASSERT_EQ(opened.size(), 1);
    // The line break became a space, which leaves the second word as part of the address instead
    // of a line of its own.
    EXPECT_EQ(opened.first().first().toString(), QStringLiteral("http://a/ resign"));

    delivery = sendAndWait(path, QStringLiteral("rotate"), QStringLiteral("sideways"), &context);
    EXPECT_EQ(delivery->ok, false);
    // The error text made on the receiving side travels back over the socket; a failed connection
    // would not start with this event's name.
    EXPECT_TRUE(delivery->answer.startsWith(QLatin1String("error: rotate")));
}

TEST(EventChannel, TakesOverASocketLeftBehindByAnAppThatIsGone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("events.sock"));
    // A plain file at the socket's path stands in for the leftover. The path is taken, yet nothing
    // listens there, so listen has to clear it before it can bind.
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    EventChannel channel;
    ASSERT_TRUE(channel.listen(path));
    QSignalSpy shot(&channel, &EventChannel::screenshot);
    QObject context;
    EXPECT_EQ(sendAndWait(path, QStringLiteral("screenshot"), QString(), &context)->ok, true);
    EXPECT_EQ(shot.size(), 1);
}

TEST(EventChannel, ReportsAnAppThatIsNotThereOrDoesNotAnswer) {
    QTemporaryDir dir;
    QObject context;
    auto delivery = sendAndWait(dir.filePath(QStringLiteral("none.sock")),
                                QStringLiteral("activate"), QString(), &context);
    EXPECT_EQ(delivery->ok, false);
    EXPECT_FALSE(delivery->answer.isEmpty());

    // An app that takes the connection and hangs.
    QLocalServer hung;
    ASSERT_TRUE(hung.listen(dir.filePath(QStringLiteral("hung.sock"))));
    delivery = sendAndWait(dir.filePath(QStringLiteral("hung.sock")), QStringLiteral("activate"),
                           QString(), &context, 300);
    EXPECT_EQ(delivery->ok, false);
}

TEST(EventChannel, AnEventNobodyTakesIsAnErrorNotASuccess) {
    EventChannel channel;
    // No spy is connected yet, so the event is well formed but would be lost.
    EXPECT_TRUE(channel.handle(QStringLiteral("resign")).startsWith(QLatin1String("error:")));
    QSignalSpy resigned(&channel, &EventChannel::resign);
    EXPECT_EQ(channel.handle(QStringLiteral("resign")), QStringLiteral("ok"));
    EXPECT_EQ(resigned.size(), 1);
    // Succeeds although nothing is connected for it: ping needs no receiver.
    EXPECT_EQ(channel.handle(QStringLiteral("ping")), QStringLiteral("ok"));
}
