/*
 * Chooses a file name for a download from the response header or the address, or makes up a unique
 * one. suggestedFileName tries its sources in turn and reduces each to its last path part; the
 * result can still be empty or "..", which isOneFileName tells apart.
 */
#include "services/media/FileNames.h"

#include <QRegularExpression>
#include <QUuid>

namespace media {

namespace {

QString lastPathPart(QString name) {
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
}

// A parameter's value from a header such as `attachment; filename="a b.mp4"`.
std::optional<QString> parameter(const QByteArray& header, const char* name) {
    // The name must follow the start or a ";" and be followed by "=", so "filename" does not match
    // "filename*". Escaping keeps that "*" literal.
    const QRegularExpression pattern(
        QStringLiteral(R"((?:^|;)\s*%1\s*=\s*("(?:[^"\\]|\\.)*"|[^;]*))")
            .arg(QRegularExpression::escape(QLatin1String(name))),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(header));
    if (!match.hasMatch()) return std::nullopt;
    QString value = match.captured(1).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
        value.endsWith(QLatin1Char('"'))) {
        value = value.mid(1, value.size() - 2);
        value.replace(QRegularExpression(QStringLiteral(R"(\\(.))")), QStringLiteral("\\1"));
    }
    return value;
}

} // namespace

bool isOneFileName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

QString suggestedFileName(const QByteArray& contentDisposition, const QUrl& url) {
    // filename*=UTF-8''%E8%A7%86.mp4 wins over the plain form, which older servers send in
    // Latin-1 or raw UTF-8.
    if (const auto extended = parameter(contentDisposition, "filename*")) {
        const qsizetype quote = extended->indexOf(QLatin1String("''"));
        // The charset before the quotes is required but not used: the bytes are decoded as UTF-8.
        // A value with a language between the quotes falls through to the plain form.
        if (quote > 0) {
            QString name =
                lastPathPart(QUrl::fromPercentEncoding(extended->mid(quote + 2).toLatin1()));
            if (!name.isEmpty()) return name;
        }
    }
    if (const auto plain = parameter(contentDisposition, "filename")) {
        // The header was read one character per byte, so toLatin1 restores the original bytes for
        // decoding as UTF-8.
        QString name = lastPathPart(QString::fromUtf8(plain->toLatin1()));
        if (!name.isEmpty()) return name;
    }
    return lastPathPart(url.path(QUrl::FullyDecoded));
}

QString generatedFileName(const QString& suffix) {
    return QStringLiteral("download-") + QUuid::createUuid().toString(QUuid::WithoutBraces) +
           suffix;
}

} // namespace media
