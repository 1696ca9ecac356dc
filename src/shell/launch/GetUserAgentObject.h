#pragma once

#include <QObject>
#include <QString>
#include <functional>

/// Finds the user agent that a plain web view of the engine sends, with nothing of the app's
/// own added, so that native requests can present themselves like a browser. Nothing is
/// loaded for it. A new probe serves each question.
class GetUserAgentObject : public QObject {
    Q_OBJECT
public:
    explicit GetUserAgentObject(QObject* parent = nullptr);

    /// Answers once, later on the main thread and only while `context` lives; "" when the
    /// engine has not told within `kWaitMs`.
    void getUserAgentString(QObject* context, const std::function<void(const QString&)>& done);

    /// The answer once known; empty before.
    QString userAgent;

    static constexpr int kWaitMs = 3000;
};
