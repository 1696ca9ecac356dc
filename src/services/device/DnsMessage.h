#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

/// The few pieces of the DNS wire format (RFC 1035) that the hardware-address query needs.
/// Parsing checks every bound: a message can never make it read outside its bytes.
namespace dns {

constexpr quint16 kClassIN = 1;
constexpr quint16 kTypePTR = 12;

/// A name as its labels, such as {"_tcp", "local"}; the root name has none.
using Labels = QList<QByteArray>;

/// A standard query with recursion desired, as the system resolver sends it, for one name
/// (dotted, such as "_apple-mobdev2._tcp.local") of class IN. Empty when the name cannot be
/// written (an empty label, or one longer than 63 bytes).
QByteArray query(quint16 id, const QString& name, quint16 type);

/// What a response says, as far as its first answer record.
struct Response {
    quint16 id = 0;
    int rcode = 0;
    int answerCount = 0;
    /// The first answer record; meaningful when `answerCount` is above 0.
    Labels owner;
    quint16 type = 0;
    quint16 recordClass = 0;
    /// The name a PTR record points to; empty for other types.
    Labels ptrTarget;
};

/// Reads the header, steps over the questions and reads the first answer record. None, with
/// the reason in `error`, when the message is cut short or a name is malformed (a bad label
/// type, a name above 255 bytes, or a compression pointer that does not point back before
/// the name it is in, which also rules out loops).
std::optional<Response> parseResponse(const QByteArray& message, QString* error = nullptr);

/// Whether two names are the same, ignoring ASCII case as DNS does.
bool sameName(const Labels& a, const Labels& b);

} // namespace dns
