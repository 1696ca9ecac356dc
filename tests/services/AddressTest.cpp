/*
 * Checks conversion between dotted IPv4 text and network-order integers, and the choice of the
 * address reported for an interface name. The selection tests pass a hand-built interface list to
 * currentIPAddressOf, so their results do not depend on the machine. Only the last test reads the
 * real interfaces of the host.
 */
#include "services/device/Address.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

NetworkInterface interface(const QString& name, QList<QHostAddress> addresses, bool up = true,
                           bool loopback = false) {
    return NetworkInterface{name, up, loopback, std::move(addresses)};
}

const QHostAddress kLoopback(QStringLiteral("127.0.0.1"));
const QHostAddress kLinkLocal6(QStringLiteral("fe80::1"));

// The order matters: a search for the first usable IPv4 has to pass a loopback, an interface that
// is down and one with only IPv6 before it reaches eth0, whose own first address is IPv6 too.
QList<NetworkInterface> typical() {
    return {
        interface(QStringLiteral("lo"), {kLoopback}, true, true),
        interface(QStringLiteral("docker0"), {QHostAddress(QStringLiteral("172.17.0.1"))}, false),
        interface(QStringLiteral("wg0"), {kLinkLocal6}),
        interface(QStringLiteral("eth0"), {kLinkLocal6, QHostAddress(QStringLiteral("192.0.2.2")),
                                           QHostAddress(QStringLiteral("192.0.2.3"))}),
        interface(QStringLiteral("eth1"), {QHostAddress(QStringLiteral("198.51.100.7"))})};
}

TEST(AddressTest, PtonReadsDottedTextInNetworkOrder) {
    EXPECT_EQ(Address::IPv4Pton(QStringLiteral("1.2.3.4")), qToBigEndian(quint32(0x01020304)));
    // Zero is a valid result, so it cannot double as the failure value.
    EXPECT_EQ(Address::IPv4Pton(QStringLiteral("0.0.0.0")), 0u);
}

TEST(AddressTest, PtonGivesAllBitsSetForAnythingElse) {
    for (const char* text : {"1.2.3", "", "1.2.3.4.5", "256.1.1.1", "a.b.c.d", " 1.2.3.4", "::1"})
        EXPECT_EQ(Address::IPv4Pton(QString::fromLatin1(text)), 0xFFFFFFFFu) << text;
    EXPECT_EQ(Address::IPv4Pton(QStringLiteral("1.2.3.4") + QChar(0) + QStringLiteral("x")),
              0xFFFFFFFFu);
}

TEST(AddressTest, NtopWritesNetworkOrderAsDottedText) {
    EXPECT_EQ(Address::IPv4Ntop(qToBigEndian(quint32(0xC0000202))), QStringLiteral("192.0.2.2"));
    EXPECT_EQ(Address::IPv4Ntop(Address::IPv4Pton(QStringLiteral("10.20.30.40"))),
              QStringLiteral("10.20.30.40"));
}

TEST(AddressTest, CurrentAddressOfANamedInterfaceIsItsFirstIPv4) {
    EXPECT_EQ(Address::currentIPAddressOf(QStringLiteral("eth0"), typical()), "192.0.2.2");
    EXPECT_EQ(Address::currentIPAddressOf(QStringLiteral("lo"), typical()), "127.0.0.1");
    // Named interfaces need not be up.
    EXPECT_EQ(Address::currentIPAddressOf(QStringLiteral("docker0"), typical()), "172.17.0.1");
}

TEST(AddressTest, CurrentAddressIsNoneWithoutTheInterfaceOrAnIPv4) {
    EXPECT_EQ(Address::currentIPAddressOf(QStringLiteral("wg0"), typical()), std::nullopt);
    EXPECT_EQ(Address::currentIPAddressOf(QStringLiteral("xyz0"), typical()), std::nullopt);
    // An absent pdp_ip0 gets no substitute, unlike en0.
    EXPECT_EQ(Address::currentIPAddressOf(QStringLiteral("pdp_ip0"), typical()), std::nullopt);
    EXPECT_EQ(Address::currentIPAddressOf(QString(), typical()), std::nullopt);
}

TEST(AddressTest, En0IsTheFirstUpNonLoopbackInterfaceWithAnIPv4) {
    // lo is a loopback, docker0 is down and wg0 has no IPv4, so eth0 supplies the answer, with its
    // fe80::1 skipped.
    EXPECT_EQ(Address::currentIPAddressOf(QStringLiteral("en0"), typical()), "192.0.2.2");
    EXPECT_EQ(
        Address::currentIPAddressOf(QStringLiteral("en0"),
                                    {interface(QStringLiteral("lo"), {kLoopback}, true, true)}),
        std::nullopt);
}

TEST(AddressTest, AnInterfaceReallyNamedEn0WinsOverTheStandIn) {
    QList<NetworkInterface> interfaces = typical();
    // Appended last, behind eth0, so only a match by name can yield 10.0.0.9.
    interfaces.append(interface(QStringLiteral("en0"), {QHostAddress(QStringLiteral("10.0.0.9"))}));
    EXPECT_EQ(Address::currentIPAddressOf(QStringLiteral("en0"), interfaces), "10.0.0.9");
}

TEST(AddressTest, SystemInterfacesIncludeTheLoopback) {
    const QList<NetworkInterface> interfaces = Address::systemInterfaces();
    const bool hasLoopback = std::any_of(interfaces.begin(), interfaces.end(),
                                         [](const NetworkInterface& i) { return i.loopback; });
    EXPECT_TRUE(hasLoopback);
}

} // namespace
