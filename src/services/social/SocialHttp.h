#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

/// The sign-in services' own requests to the vendors' open APIs.
namespace social {

/// A GET of `url`; `done` gets the reply's body, or nothing when no bytes came (no address,
/// a transport error, an empty body). Errors are logged without the query, which carries
/// tokens and secrets, and nothing of the exchange is kept in the HTTP cache. Answers on the main
/// thread, only while `context` lives.
void getBytes(const std::optional<QUrl>& url, QObject* context,
              const std::function<void(std::optional<QByteArray>)>& done);

/// `path` with "?" and the fields, every value percent-encoded.
QString withQuery(const QString& path, const QList<QPair<QString, QString>>& fields);

} // namespace social
