#pragma once

#include "platform/WebView.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <optional>

/// Bundle files standing in for network files: the table's matching rules and the scheme that
/// serves LocalResource/ to the pages.
namespace local_resources {

/// The scheme that redirected requests load from: appres://local/NAME is LocalResource/NAME.
inline constexpr char kScheme[] = "appres";

/// The part of a request address after its host: the port (":8080"), the path, the query and
/// the fragment, fully encoded. The whole address when it has no host.
QString pathAfterHost(const QUrl& url);

/// Whether `text` as a whole is like `pattern`: "*" stands for any run of characters (also
/// none, slashes included), "?" for exactly one; everything else compares case-sensitively.
bool wildcardMatches(QStringView pattern, QStringView text);

/// The index of the first pattern that `path` is like, or -1.
qsizetype isContainsWithURL(const QString& path, const QList<platform::ResourceReplacement>& table);

/// The bundle address that stands in for `url`: none for requests other than http(s), for
/// addresses the table does not list, and for listed files the bundle lacks.
std::optional<QUrl> replacementFor(const QUrl& url,
                                   const QList<platform::ResourceReplacement>& table);

/// Serves appres://local/... from the bundle's LocalResource folder, and nothing outside it.
class SchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;
};

} // namespace local_resources
