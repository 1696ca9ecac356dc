#include "services/device/DnsMessage.h"

#include <QStringList>

namespace dns {
namespace {

constexpr int kHeaderSize = 12;
constexpr int kMaxLabel = 63;
constexpr int kMaxName = 255;
constexpr quint8 kPointerBits = 0xC0;

void appendUint16(QByteArray& out, quint16 value) {
    out.append(char(value >> 8));
    out.append(char(value & 0xFF));
}

/// Reads message bytes at fixed offsets; every read is checked by `has` first.
class Reader {
public:
    explicit Reader(const QByteArray& message) : m_data(message) {}

    bool has(int offset, int count) const {
        return offset >= 0 && count >= 0 && offset <= m_data.size() - count;
    }
    quint8 byte(int offset) const { return quint8(m_data[offset]); }
    quint16 uint16(int offset) const { return quint16(byte(offset) << 8 | byte(offset + 1)); }
    QByteArray bytes(int offset, int count) const { return m_data.mid(offset, count); }

    /// The name at `offset`. `end` gets the offset just after the name as written there
    /// (after its first pointer, if it has one).
    std::optional<Labels> name(int offset, int* end, QString* error) const {
        Labels labels;
        int pos = offset;
        int segmentStart = offset; // a pointer must point before the part that holds it
        int wireLength = 1;        // the root's length byte
        bool jumped = false;
        for (;;) {
            if (!has(pos, 1)) return fail(error, QStringLiteral("name runs past the message"));
            const quint8 length = byte(pos);
            if ((length & kPointerBits) == kPointerBits) {
                if (!has(pos, 2)) return fail(error, QStringLiteral("name runs past the message"));
                const int target = (length & ~kPointerBits) << 8 | byte(pos + 1);
                if (target >= segmentStart)
                    return fail(error, QStringLiteral("compression pointer does not point back"));
                if (!jumped) *end = pos + 2;
                jumped = true;
                pos = segmentStart = target;
                continue;
            }
            if (length & kPointerBits) return fail(error, QStringLiteral("unknown label type"));
            if (length == 0) {
                if (!jumped) *end = pos + 1;
                return labels;
            }
            wireLength += 1 + length;
            if (wireLength > kMaxName)
                return fail(error, QStringLiteral("name longer than 255 bytes"));
            if (!has(pos + 1, length))
                return fail(error, QStringLiteral("name runs past the message"));
            labels.append(bytes(pos + 1, length));
            pos += 1 + length;
        }
    }

    static std::nullopt_t fail(QString* error, const QString& reason) {
        if (error) *error = reason;
        return std::nullopt;
    }

private:
    const QByteArray& m_data;
};

} // namespace

QByteArray query(quint16 id, const QString& name, quint16 type) {
    QByteArray out;
    appendUint16(out, id);
    appendUint16(out, 0x0100); // a standard query, recursion desired
    appendUint16(out, 1);      // one question
    appendUint16(out, 0);
    appendUint16(out, 0);
    appendUint16(out, 0);
    int wireLength = 1;
    for (const QString& label : name.split(QLatin1Char('.'))) {
        const QByteArray bytes = label.toUtf8();
        wireLength += 1 + int(bytes.size());
        if (bytes.isEmpty() || bytes.size() > kMaxLabel || wireLength > kMaxName) return {};
        out.append(char(bytes.size()));
        out.append(bytes);
    }
    out.append('\0');
    appendUint16(out, type);
    appendUint16(out, kClassIN);
    return out;
}

std::optional<Response> parseResponse(const QByteArray& message, QString* error) {
    const Reader reader(message);
    if (!reader.has(0, kHeaderSize))
        return Reader::fail(error, QStringLiteral("message shorter than its header"));
    Response response;
    response.id = reader.uint16(0);
    response.rcode = reader.uint16(2) & 0x000F;
    const int questions = reader.uint16(4);
    response.answerCount = reader.uint16(6);

    int pos = kHeaderSize;
    for (int i = 0; i < questions; ++i) {
        if (!reader.name(pos, &pos, error)) return std::nullopt;
        if (!reader.has(pos, 4))
            return Reader::fail(error, QStringLiteral("question runs past the message"));
        pos += 4;
    }
    if (response.answerCount == 0) return response;

    std::optional<Labels> owner = reader.name(pos, &pos, error);
    if (!owner) return std::nullopt;
    if (!reader.has(pos, 10))
        return Reader::fail(error, QStringLiteral("record runs past the message"));
    response.owner = *owner;
    response.type = reader.uint16(pos);
    response.recordClass = reader.uint16(pos + 2);
    const int dataLength = reader.uint16(pos + 8);
    const int dataStart = pos + 10;
    if (!reader.has(dataStart, dataLength))
        return Reader::fail(error, QStringLiteral("record data runs past the message"));
    if (response.type == kTypePTR) {
        int dataEnd = 0;
        std::optional<Labels> target = reader.name(dataStart, &dataEnd, error);
        if (!target) return std::nullopt;
        if (dataEnd > dataStart + dataLength)
            return Reader::fail(error, QStringLiteral("name runs past the record data"));
        response.ptrTarget = *target;
    }
    return response;
}

bool sameName(const Labels& a, const Labels& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0) return false;
    }
    return true;
}

} // namespace dns
