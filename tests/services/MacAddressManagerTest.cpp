#include "services/device/MacAddressManager.h"
#include "DnsAnswers.h"
#include "services/device/DeviceInfo.h"
#include "services/device/DnsMessage.h"
#include "support/Wait.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;
using testing_support::waitUntil;

/// A multicast DNS responder on 127.0.0.1 that answers each query with what `reply` makes
/// of the query's identifier.
class Responder {
public:
    explicit Responder(std::function<QList<QByteArray>(int id)> reply) : m_reply(std::move(reply)) {
        EXPECT_TRUE(m_socket.bind(QHostAddress::LocalHost, 0));
        QObject::connect(&m_socket, &QUdpSocket::readyRead, [this] {
            while (m_socket.hasPendingDatagrams()) {
                const QNetworkDatagram query = m_socket.receiveDatagram();
                queries.append(query.data());
                const QByteArray bytes = query.data();
                const int id = bytes.size() >= 2 ? (quint8(bytes[0]) << 8 | quint8(bytes[1])) : 0;
                for (const QByteArray& answer : m_reply(id))
                    m_socket.writeDatagram(answer, query.senderAddress(),
                                           quint16(query.senderPort()));
            }
        });
    }

    quint16 port() const { return m_socket.localPort(); }

    QList<QByteArray> queries;

private:
    std::function<QList<QByteArray>(int)> m_reply;
    QUdpSocket m_socket;
};

/// A port on 127.0.0.1 where nothing listens.
quint16 silentPort() {
    QUdpSocket socket;
    EXPECT_TRUE(socket.bind(QHostAddress::LocalHost, 0));
    return socket.localPort();
}

QByteArray answerFor(int id) {
    dns_answers::Answer answer;
    answer.id = id;
    return dns_answers::build(answer);
}

struct Result {
    int calls = 0;
    std::optional<QString> address;
    MacAddressManager::Done done() {
        return [this](std::optional<QString> value) {
            ++calls;
            address = std::move(value);
        };
    }
};

TEST(MacAddressManagerTest, TheResponderAnswerGivesTheHardwareAddress) {
    Responder responder([](int id) { return QList<QByteArray>{answerFor(id)}; });
    Result result;
    MacAddressManager::queryHardwareAddress(QHostAddress::LocalHost, responder.port(), nullptr,
                                            result.done());
    EXPECT_EQ(result.calls, 0); // never inside the call
    ASSERT_TRUE(waitUntil([&] { return result.calls > 0; }, 5000));
    EXPECT_EQ(result.address, QStringLiteral("aa:bb:cc:dd:ee:ff"));

    ASSERT_EQ(responder.queries.size(), 1);
    const QByteArray query = responder.queries.first();
    const int id = quint8(query[0]) << 8 | quint8(query[1]);
    EXPECT_EQ(query, dns::query(quint16(id), QStringLiteral("_apple-mobdev2._tcp.local"), 12));

    EXPECT_FALSE(waitUntil([&] { return result.calls > 1; }, 300));
}

TEST(MacAddressManagerTest, WithoutAResponderTheResultIsNone) {
    Result result;
    MacAddressManager::queryHardwareAddress(QHostAddress::LocalHost, silentPort(), nullptr,
                                            result.done(), 200ms);
    ASSERT_TRUE(waitUntil([&] { return result.calls > 0; }, 5000));
    EXPECT_EQ(result.address, std::nullopt);
    EXPECT_FALSE(waitUntil([&] { return result.calls > 1; }, 300));
}

TEST(MacAddressManagerTest, TheDefaultWaitIsAboutOneSecond) {
    Result result;
    QElapsedTimer clock;
    clock.start();
    MacAddressManager::queryHardwareAddress(QHostAddress::LocalHost, silentPort(), nullptr,
                                            result.done());
    ASSERT_TRUE(waitUntil([&] { return result.calls > 0; }, 5000));
    EXPECT_EQ(result.address, std::nullopt);
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LE(clock.elapsed(), 2500);
}

TEST(MacAddressManagerTest, DatagramsForOtherQueriesAreIgnored) {
    Responder responder([](int id) {
        return QList<QByteArray>{QByteArray("x"), answerFor(id ^ 0xFFFF), answerFor(id)};
    });
    Result result;
    MacAddressManager::queryHardwareAddress(QHostAddress::LocalHost, responder.port(), nullptr,
                                            result.done());
    ASSERT_TRUE(waitUntil([&] { return result.calls > 0; }, 5000));
    EXPECT_EQ(result.address, QStringLiteral("aa:bb:cc:dd:ee:ff"));
}

TEST(MacAddressManagerTest, AnAnswerForAnotherServiceGivesNone) {
    Responder responder([](int id) {
        dns_answers::Answer answer;
        answer.id = id;
        answer.owner = dns_answers::label("_ssh") + dns_answers::label("_tcp") +
                       dns_answers::label("local") + '\0';
        return QList<QByteArray>{dns_answers::build(answer)};
    });
    Result result;
    MacAddressManager::queryHardwareAddress(QHostAddress::LocalHost, responder.port(), nullptr,
                                            result.done());
    ASSERT_TRUE(waitUntil([&] { return result.calls > 0; }, 5000));
    EXPECT_EQ(result.address, std::nullopt);
}

TEST(MacAddressManagerTest, NoAnswerAfterTheContextIsGone) {
    Responder responder([](int id) { return QList<QByteArray>{answerFor(id)}; });
    Result result;
    auto context = std::make_unique<QObject>();
    MacAddressManager::queryHardwareAddress(QHostAddress::LocalHost, responder.port(),
                                            context.get(), result.done());
    context.reset();
    EXPECT_FALSE(waitUntil([&] { return result.calls > 0; }, 500));
}

TEST(MacAddressManagerTest, TheContextKeepsTheAnswerComing) {
    Responder responder([](int id) { return QList<QByteArray>{answerFor(id)}; });
    Result result;
    QObject context;
    MacAddressManager::queryHardwareAddress(QHostAddress::LocalHost, responder.port(), &context,
                                            result.done());
    ASSERT_TRUE(waitUntil([&] { return result.calls > 0; }, 5000));
    EXPECT_EQ(result.address, QStringLiteral("aa:bb:cc:dd:ee:ff"));
    EXPECT_TRUE(waitUntil([&] { return context.children().isEmpty(); }, 1000));
}

TEST(MacAddressManagerTest, TheDeviceQueryAnswersOnceThroughTheEventLoop) {
    // Whatever this machine's network holds, the query to its own address answers once, soon.
    Result result;
    DeviceInfo(29).getMacAddress(nullptr, result.done());
    EXPECT_EQ(result.calls, 0);
    ASSERT_TRUE(waitUntil([&] { return result.calls > 0; }, 5000));
    EXPECT_FALSE(waitUntil([&] { return result.calls > 1; }, 300));
}

} // namespace
