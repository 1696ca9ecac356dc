#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

/// "tabbarcolor": a page or a per-page preference recolours the tab bar or changes its alpha.
struct TabBarColourChange {
    /// The colour text as the page wrote it; none for an alpha-only change.
    std::optional<QString> color;
    /// The alpha as text ("0.5", "1.000000"); none when the sender had none.
    std::optional<QString> alpha;
    /// The change lasts beyond the next page.
    bool forever = false;
};
Q_DECLARE_METATYPE(TabBarColourChange)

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
    /// "tabbarcolor": the tab bar controller and the page screens restyle for it.
    void tabbarcolor(const TabBarColourChange& change);
    /// "setCopyrightBtn": the red packet the app was started with ("urlStr", "url",
    /// "redpacketID").
    void setCopyrightBtn(const QVariantMap& object);
    /// "StatusBarHidden": a page hid or showed the status bar; `barHidden` is the new state.
    void statusBarHidden(bool barHidden);
    /// "QRCodeResult": the left menu scanned or picked an address ("urlString", "title") for
    /// the page of the selected tab.
    void qrCodeResult(const QVariantMap& object);
    /// "QRCodeResult12": the same from the shell (a tapped splash advertisement); an address
    /// opens in a secondary page.
    void qrCodeResult12(const QVariantMap& object);
    /// "SuspersionBtnClick": a floating-menu item ("floatMenuItemFunction",
    /// "floatMenuItemJs") for the page of the tab announced last.
    void suspersionBtnClick(const QVariantMap& userInfo);
};
