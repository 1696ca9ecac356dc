#pragma once

#include <QHostAddress>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class QObject;

/// The device's hardware address, as its own multicast DNS responder names it: a PTR query
/// for "_apple-mobdev2._tcp.local" whose answer starts with "aa:bb:cc:dd:ee:ff@...". Usually
/// nothing answers, so the query waits briefly and answers none.
class MacAddressManager {
public:
    using Done = std::function<void(std::optional<QString> address)>;

    static constexpr quint16 kMdnsPort = 5353;
    static constexpr std::chrono::milliseconds kTimeout{1000};
    static constexpr const char* kServiceName = "_apple-mobdev2._tcp.local";

    /// Sends the query to the device's own IPv4 address ("en0", see Address), port 5353.
    /// `done` is called once, through the event loop and never inside this call; never
    /// after `context` is destroyed, when one is given.
    static void getMacAddressFromMDNS(QObject* context, Done done);

    /// The same query sent to `address`:`port`, waiting at most `timeout` for the answer.
    static void queryHardwareAddress(const QHostAddress& address, quint16 port, QObject* context,
                                     Done done, std::chrono::milliseconds timeout = kTimeout);

    /// The hardware address an answer gives: when its first answer record is a PTR record
    /// of class IN for the service name, the first label of its data up to the first "@".
    /// None otherwise, or when the answer cannot be parsed (the reason goes to standard
    /// error).
    static std::optional<QString> hardwareAddressFromAnswer(const QByteArray& answer);
};
