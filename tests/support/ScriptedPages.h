#pragma once

#include "support/LoopbackServer.h"
#include "support/Wait.h"

#include <QList>
#include <QUrl>
#include <QUrlQuery>

namespace testing_support {

/// Pages that take their next script from the test: each page asks the server for a step at
/// "/step?at=PATH" (`pollScript` does so), runs what it gets, and asks again.
class ScriptedPages {
public:
    explicit ScriptedPages(LoopbackServer& server) {
        server.route("/step", [this](const HttpRequest& request) {
            const QUrlQuery query(QUrl::fromEncoded(request.target).query());
            m_lastAsker = query.queryItemValue(QStringLiteral("at"), QUrl::FullyDecoded);
            HttpResponse response;
            response.contentType = "text/plain";
            if (!m_steps.isEmpty()) {
                response.body = m_steps.takeFirst();
                ++m_taken;
            }
            return response;
        });
    }

    /// The page's own script that asks for steps, every 50 ms.
    static QByteArray pollScript() {
        return "(function poll() {"
               "  fetch('/step?at=' + encodeURIComponent(location.pathname))"
               "    .then(function (r) { return r.text(); })"
               "    .then(function (s) { if (s) (0, eval)(s); })"
               "    .catch(function () {})"
               "    .then(function () { setTimeout(poll, 50); });"
               "})();";
    }

    /// Hands the page a script and waits until a page has taken it.
    bool run(const QByteArray& script) {
        const int before = m_taken;
        m_steps.append(script);
        return waitUntil([&] { return m_taken > before; }, 20000);
    }
    /// Waits until the page at `path` asks for its next step.
    bool onPage(const QString& path) {
        m_lastAsker.clear();
        return waitUntil([&] { return m_lastAsker == path; }, 30000);
    }
    /// Sends the page to `path` and waits until it asks there.
    bool go(const char* path) {
        return run("location = '" + QByteArray(path) + "'") && onPage(QString::fromLatin1(path));
    }

private:
    QList<QByteArray> m_steps;
    int m_taken = 0;
    QString m_lastAsker;
};

} // namespace testing_support
