#pragma once

#include "support/LoopbackServer.h"
#include "support/Wait.h"

#include <QUrl>
#include <QUrlQuery>
#include <optional>

namespace testing_support {

/// What a page reported with `new Image().src = '/answer?name=NAME&value=VALUE'`: the value of
/// the first report of that name.
inline std::optional<QString> answer(const LoopbackServer& server, const QString& name) {
    for (const HttpRequest& request : server.requests()) {
        if (request.path != "/answer") continue;
        const QUrlQuery query(QUrl(QString::fromLatin1(request.target)).query());
        if (query.queryItemValue(QStringLiteral("name")) == name)
            return query.queryItemValue(QStringLiteral("value"), QUrl::FullyDecoded);
    }
    return std::nullopt;
}

/// The same, once it has come (up to 30 s).
inline std::optional<QString> waitForAnswer(const LoopbackServer& server, const QString& name) {
    std::optional<QString> found;
    waitUntil([&] { return (found = answer(server, name)).has_value(); }, 30000);
    return found;
}

} // namespace testing_support
