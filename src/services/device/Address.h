#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>
#include <optional>

/// One network interface as the system lists it.
struct NetworkInterface {
    QString name;
    bool up = false;
    bool loopback = false;
    QList<QHostAddress> addresses;
};

/// Address helpers: an interface's IPv4 address and the dotted-text conversions.
class Address {
public:
    /// The system's interfaces, in the system's order.
    static QList<NetworkInterface> systemInterfaces();

    /// The interface the device's name stands for, or none. The phone's Wi-Fi interface
    /// "en0" is, unless an interface has that very name, the first up, non-loopback
    /// interface with an IPv4 address; every other name is taken as it is.
    static const NetworkInterface* interfaceNamed(const QString& name,
                                                  const QList<NetworkInterface>& interfaces);

    /// The dotted IPv4 address of the named interface, or none.
    static std::optional<QString> currentIPAddressOf(const QString& name);
    static std::optional<QString> currentIPAddressOf(const QString& name,
                                                     const QList<NetworkInterface>& interfaces);

    /// The dotted text of an address in network byte order.
    static std::optional<QString> IPv4Ntop(quint32 networkOrder);
    /// The address in network byte order of a dotted IPv4 text ("1.2.3.4", as inet_pton
    /// reads it); all 32 bits set when the text is not one.
    static quint32 IPv4Pton(const QString& text);
};
