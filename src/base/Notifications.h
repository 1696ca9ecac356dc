#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

/// The app's notifications: one typed signal a name, on one hub on the main thread.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    static NotificationCenter& instance();

Q_SIGNALS:
    /// "functionPWKWebview": a function code ("5" to "8") or "999" for the page screens.
    void functionPWKWebview(const QString& code);
    /// The app became active or resigned.
    void applicationDidBecomeActive();
    void applicationWillResignActive();
    /// The user took a screenshot.
    void userDidTakeScreenshot();
};
