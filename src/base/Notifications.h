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
    /// "TabBarClick": the web tab `index` was selected; `userInfo` holds its "refreshMode".
    void tabBarClick(const QString& index, const QVariantMap& userInfo);
    /// "TabBarFunctionClick": a function tab or an up-menu row hands its content to a page.
    void tabBarFunctionClick(const QVariantMap& object);
    /// "tabbarcolor": a page recolours the tab bar ("color", "alpha", "forever").
    void tabbarcolor(const QVariantMap& userInfo);
    /// "setCopyrightBtn": the red packet the app was started with ("urlStr", "url",
    /// "redpacketID").
    void setCopyrightBtn(const QVariantMap& object);
};
