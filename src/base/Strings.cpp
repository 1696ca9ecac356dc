/*
 * Helpers for percent-encoding, MD5, number text and small text files in the Documents folder.
 * Bytes that come in, from a file or from percent-decoding, pass through strictUtf8, so malformed
 * text is reported as nullopt instead of being returned with replacement characters.
 */
#include "base/Strings.h"

#include "base/Folders.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>

namespace strings {
namespace {

std::optional<QString> strictUtf8(const QByteArray& bytes) {
    // Stateless: a sequence cut off at the end is an error, not held back for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // This conversion runs the decoder, so hasError tells nothing until it is done.
    QString text = decoder(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// Only a plain name below Documents: the names come from the app, but keep them there.
QString documentsPath(const QString& name) {
    if (name.contains(QLatin1String(".."))) return {};
    // No separator is added, so the slash has to come from the folder or the name.
    return Folders::current().documents() + name;
}

} // namespace

QString URLEncodedString(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

std::optional<QString> URLDecodedString(const QString& text) {
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // Two hex digits must follow: in "ab%4" i is 2 and 2 + 2 reaches the size of 4, so the
        // text is refused.
        if (i + 2 >= in.size() || !std::isxdigit(static_cast<unsigned char>(in[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(in[i + 2])))
            return std::nullopt;
        // Collects raw bytes and leaves the decoding to the end, as one character can span several
        // escapes: "%C3%A9" is two bytes but one letter.
        out += char(QByteArray::fromHex(in.mid(i + 1, 2)).at(0));
        i += 2;
    }
    return strictUtf8(out);
}

QString md5String(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

bool writeString(const QString& text, const QString& name) {
    const QString path = documentsPath(name);
    if (path.isEmpty()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The result needs no check here: QSaveFile remembers a failed write, commit then returns
    // false and the old file stays as it was.
    file.write(text.toUtf8());
    return file.commit();
}

std::optional<QString> readStringFromFile(const QString& name) {
    QFile file(documentsPath(name));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return strictUtf8(file.readAll());
}

// Six decimals and a "." in every locale: 1.5 gives "1.500000".
QString formatFixed(double value) {
    return QString::number(value, 'f', 6);
}

} // namespace strings
