#include "shell/launch/GetUserAgentObject.h"

#include "platform/WebView.h"
#include "web/PWKWebView.h"

#include <QPointer>
#include <QTimer>
#include <memory>

GetUserAgentObject::GetUserAgentObject(QObject* parent) : QObject(parent) {}

// The engine read its agent from its profile before the app changed it; that is the agent a
// fresh web view sends. The wait is bounded for an engine that has not come up.
void GetUserAgentObject::getUserAgentString(QObject* context,
                                            const std::function<void(const QString&)>& done) {
    QPointer<QObject> guard(context);
    auto answered = std::make_shared<bool>(false);
    auto finish = [this, guard, done, answered](const QString& agent) {
        if (*answered) return;
        *answered = true;
        userAgent = agent;
        if (guard && done) done(agent);
    };
    auto* poll = new QTimer(this);
    poll->setInterval(50);
    connect(poll, &QTimer::timeout, this, [finish, poll] {
        platform::WebEngine* engine = PWKWebView::engine();
        if (!engine || engine->defaultUserAgent().isEmpty()) return;
        poll->stop();
        finish(engine->defaultUserAgent());
    });
    QTimer::singleShot(0, this, [poll] { poll->start(); });
    QTimer::singleShot(0, this, [finish] {
        platform::WebEngine* engine = PWKWebView::engine();
        if (engine && !engine->defaultUserAgent().isEmpty()) finish(engine->defaultUserAgent());
    });
    QTimer::singleShot(kWaitMs, this, [finish, poll] {
        poll->stop();
        finish(QString());
    });
}
