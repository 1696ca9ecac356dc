/*
 * Swaps listed web requests for files of the bundle. replacementFor() reduces an http(s) address
 * to what follows its host, takes the first table pattern that matches and builds an appres
 * address for that entry's file. SchemeHandler later answers that address. Both resolve it through
 * bundlePathOf(), so they apply the same rules to what can be served.
 */
#include "backends/webengine/LocalResources.h"

#include "base/Bundle.h"

#include <QBuffer>
#include <QFile>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>

namespace local_resources {

namespace {

const QString kFolder = QStringLiteral("LocalResource/");
const QString kHost = QStringLiteral("local");

// The bundle path of an appres address, or empty. A name never leads out of the folder: the
// bundle lookup refuses "..", and the address's path is taken decoded, as one relative name.
QString bundlePathOf(const QUrl& url) {
    if (url.scheme() != QLatin1String(kScheme) || url.host() != kHost) return {};
    QString name = url.path(QUrl::FullyDecoded);
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    // Whole segments are compared, so "a..b.png" passes. The test is needed here because
    // "LocalResource/../Info.plist" would clean to "Info.plist", which the bundle lookup accepts
    // as inside the bundle.
    if (name.isEmpty() || name.split(QLatin1Char('/')).contains(QStringLiteral(".."))) return {};
    return Bundle::main().resourcePath(kFolder + name);
}

} // namespace

QString pathAfterHost(const QUrl& url) {
    if (url.host().isEmpty()) return url.toString(QUrl::FullyEncoded);
    QString path;
    if (url.port() != -1) path += QLatin1Char(':') + QString::number(url.port());
    path += url.path(QUrl::FullyEncoded);
    if (url.hasQuery()) path += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    if (url.hasFragment()) path += QLatin1Char('#') + url.fragment(QUrl::FullyEncoded);
    return path;
}

bool wildcardMatches(QStringView pattern, QStringView text) {
    // Greedy with one back-track point, the last "*": linear for the short patterns of a table.
    qsizetype p = 0, t = 0, star = -1, resume = 0;
    while (t < text.size()) {
        // Tested before the literal comparison, so that a "*" in the text cannot use up the
        // pattern's wildcard.
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            star = p++;
            resume = t;
        } else if (p < pattern.size() &&
                   (pattern[p] == QLatin1Char('?') || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (star >= 0) {
            // Lets the last "*" swallow one more character and retries from there. With "*ab" on
            // "aab", "b" fails against the second "a", so the star takes the first "a" and the
            // rest matches.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up; stars left over match nothing, and any other leftover means no match.
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

qsizetype isContainsWithURL(const QString& path,
                            const QList<platform::ResourceReplacement>& table) {
    // The first match wins, so the order of the table matters.
    for (qsizetype i = 0; i < table.size(); ++i)
        if (wildcardMatches(table.at(i).pattern, path)) return i;
    return -1;
}

std::optional<QUrl> replacementFor(const QUrl& url,
                                   const QList<platform::ResourceReplacement>& table) {
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
    const qsizetype index = isContainsWithURL(pathAfterHost(url), table);
    if (index < 0) return std::nullopt;
    QUrl local;
    local.setScheme(QLatin1String(kScheme));
    local.setHost(kHost);
    local.setPath(QLatin1Char('/') + table.at(index).file);
    // When the matched entry's file is missing, later patterns are not tried.
    if (bundlePathOf(local).isEmpty()) return std::nullopt;
    return local;
}

void SchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QString path = bundlePathOf(job->requestUrl());
    if (path.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The job reads the buffer after this returns and deletes it with itself.
    auto* buffer = new QBuffer(job);
    buffer->setData(file.readAll());
    buffer->open(QIODevice::ReadOnly);
    // The type comes from the file name's extension alone; the contents are not examined.
    const QByteArray type =
        QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toUtf8();
    job->reply(type, buffer);
}

} // namespace local_resources
