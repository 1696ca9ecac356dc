#pragma once

#include <QByteArray>

/// Hand-made DNS messages for the hardware-address tests.
namespace dns_answers {

inline void put16(QByteArray& out, int value) {
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

inline QByteArray label(const QByteArray& text) {
    return char(text.size()) + text;
}

/// "_apple-mobdev2._tcp.local" as labels, ending with the root.
inline QByteArray serviceName() {
    return label("_apple-mobdev2") + label("_tcp") + label("local") + '\0';
}

struct Answer {
    int id = 0x1234;
    int rcode = 0;
    int answers = 1;
    int type = 12;
    int recordClass = 1;
    /// Written at offset 12 + the question; empty for a pointer to the question's name.
    QByteArray owner;
    /// The PTR data; a label followed by a pointer to ".local" by default.
    QByteArray data = label("aa:bb:cc:dd:ee:ff@fe80::1") + QByteArray("\xC0\x20", 2);
};

/// A response: the header, the question for the service name, one answer record.
inline QByteArray build(const Answer& a) {
    QByteArray out;
    put16(out, a.id);
    put16(out, 0x8400 | a.rcode);
    put16(out, 1);
    put16(out, a.answers);
    put16(out, 0);
    put16(out, 0);
    out += serviceName(); // at offset 12; "local" is at 12 + 15 + 5 = 0x20
    put16(out, 12);
    put16(out, 1);
    if (a.answers == 0) return out;
    out += a.owner.isEmpty() ? QByteArray("\xC0\x0C", 2) : a.owner;
    put16(out, a.type);
    put16(out, a.recordClass);
    put16(out, 0);
    put16(out, 10); // TTL
    put16(out, int(a.data.size()));
    out += a.data;
    return out;
}

} // namespace dns_answers
