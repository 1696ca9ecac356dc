/*
 * Reads per-build service entries from Info.plist in three steps that build on each other: value
 * gives trimmed text, origin accepts it when it is an http or https URL with a host, and address
 * joins a path to it. A failure at one step passes up as nullopt.
 */
#include "base/Services.h"

#include "base/Bundle.h"

namespace services {

std::optional<QString> value(const QString& key) {
    const QString text = Bundle::main()
                             .infoDictionary()
                             .value(QStringLiteral("Services"))
                             .toMap()
                             .value(key)
                             .toString()
                             .trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

std::optional<QUrl> origin(const QString& key) {
    const auto text = value(key);
    if (!text) return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return std::nullopt;
    return url;
}

std::optional<QUrl> address(const QString& key, const QString& path) {
    auto base = origin(key);
    if (!base) return std::nullopt;
    QString text = base->toString(QUrl::FullyEncoded);
    // Trailing slashes go because path has to bring its own leading one: an origin ending in "/"
    // and the path "/list" join with a single slash.
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return QUrl(text + path);
}

} // namespace services
