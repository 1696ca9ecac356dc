/*
 * Finds the IPv4 address of a network interface and converts between dotted text and 32-bit
 * addresses. The lookup takes a snapshot of the system's interfaces, picks one by name and returns
 * its first IPv4 address as text. The overloads that take a list work on that list alone, without
 * asking the system.
 */
#include "services/device/Address.h"

#include <QNetworkInterface>
#include <algorithm>
#include <arpa/inet.h>

namespace {

bool isIPv4(const QHostAddress& address) {
    return address.protocol() == QAbstractSocket::IPv4Protocol;
}

// The pointer leads into the interface's own address list and is good only while that list lives
// unchanged.
const QHostAddress* firstIPv4(const NetworkInterface& interface) {
    const auto it = std::find_if(interface.addresses.begin(), interface.addresses.end(), isIPv4);
    return it == interface.addresses.end() ? nullptr : &*it;
}

} // namespace

QList<NetworkInterface> Address::systemInterfaces() {
    QList<NetworkInterface> result;
    for (const QNetworkInterface& system : QNetworkInterface::allInterfaces()) {
        NetworkInterface interface;
        interface.name = system.name();
        interface.up = system.flags().testFlag(QNetworkInterface::IsUp);
        interface.loopback = system.flags().testFlag(QNetworkInterface::IsLoopBack);
        for (const QNetworkAddressEntry& entry : system.addressEntries())
            interface.addresses.append(entry.ip());
        result.append(interface);
    }
    return result;
}

const NetworkInterface* Address::interfaceNamed(const QString& name,
                                                const QList<NetworkInterface>& interfaces) {
    const auto named = [&](const NetworkInterface& i) { return i.name == name; };
    auto it = std::find_if(interfaces.begin(), interfaces.end(), named);
    if (it == interfaces.end() && name == QLatin1String("en0")) {
        it = std::find_if(interfaces.begin(), interfaces.end(), [](const NetworkInterface& i) {
            return i.up && !i.loopback && firstIPv4(i);
        });
    }
    return it == interfaces.end() ? nullptr : &*it;
}

std::optional<QString> Address::currentIPAddressOf(const QString& name) {
    // The temporary list lives until the call returns, and the result is a string of its own, so
    // no pointer into the list escapes.
    return currentIPAddressOf(name, systemInterfaces());
}

std::optional<QString> Address::currentIPAddressOf(const QString& name,
                                                   const QList<NetworkInterface>& interfaces) {
    const NetworkInterface* interface = interfaceNamed(name, interfaces);
    const QHostAddress* address = interface ? firstIPv4(*interface) : nullptr;
    if (!address) return std::nullopt;
    return address->toString();
}

std::optional<QString> Address::IPv4Ntop(quint32 networkOrder) {
    in_addr address{};
    address.s_addr = networkOrder;
    char text[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &address, text, sizeof text)) return std::nullopt;
    return QString::fromLatin1(text);
}

quint32 Address::IPv4Pton(const QString& text) {
    in_addr address{};
    if (text.contains(QChar(0)) || inet_pton(AF_INET, text.toLatin1().constData(), &address) != 1)
        return 0xFFFFFFFFu;
    return address.s_addr;
}
