#pragma once

#include "shell/launch/LaunchScreen.h"
#include "ui/NavigationStack.h"
#include "ui/PhoneWindow.h"
#include "web/ChromeFlags.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

class SuspersionBtn;

/// The window's root for the whole process: the navigation stack of page screens, the
/// app-wide chrome flags that the container and the screens read and set, and the allowed
/// interface orientations. Its view is also the stage of the launch sequence.
class RootNavigationContoller : public ui::NavigationStack, public ChromeFlags {
    Q_OBJECT
public:
    explicit RootNavigationContoller(QWidget* parent = nullptr);
    ~RootNavigationContoller() override;

    /// The root controller of the app's window.
    static RootNavigationContoller* current();

    // App-wide chrome flags; start values come from the settings when the view loads.
    bool showNavBar = false;
    bool showTabBar = false;
    bool sBarHidden = false;
    bool currentSBarHidden = false;
    int swipeFun = 0;
    /// The last network type reported to a page; none until the first report.
    std::optional<QString> networkType;
    /// Per-page preferences from the bundle's PreloadSetting.plist; none without the file.
    std::optional<QVariantList> preloadArray;
    /// The orientation a page chose for good ("0" to "3"), as sent.
    std::optional<QString> foreverOrientation;
    int splashWaitTime = 0;

    int orientation() const { return m_orientation; }
    /// Allows the orientations of `code` (0 all, 1 portrait, 2 landscape right, 3 landscape
    /// left) and turns the interface to an allowed one. Callable from any thread; takes effect
    /// on the main thread.
    void setScreenOrientation(int code) override;

    int supportedOrientations() const override;

    // ChromeFlags, for the container and the page screens.
    bool showNavBarFlag() const override { return showNavBar; }
    bool showTabBarFlag() const override { return showTabBar; }
    bool statusBarHiddenForever() const override { return sBarHidden; }
    bool statusBarHiddenNow() const override { return currentSBarHidden; }
    void setStatusBarHiddenNow(bool hidden) override;
    std::optional<QString> foreverOrientationCode() const override { return foreverOrientation; }
    void hiddenLunchImageWithResult(std::function<void(bool)> done) override;
    int swipeMode() const override { return swipeFun; }
    void setShowNavBarFlag(bool show) override { showNavBar = show; }
    void setShowTabBarFlag(bool show) override { showTabBar = show; }
    void setStatusBarHiddenForever(bool hidden) override { sBarHidden = hidden; }
    void setForeverOrientationCode(const QString& code) override { foreverOrientation = code; }
    void setSwipeMode(int mode) override { swipeFun = mode; }
    std::optional<QVariantList> preloadEntries() const override { return preloadArray; }
    /// The orientation the interface turns to when it must: none for codes other than 0 to 3.
    std::optional<ui::InterfaceOrientation> preferredInterfaceOrientationForPresentation() const;

    /// The launch screen while it stands over the pages; none before the view loads and after
    /// it has gone.
    launch::LaunchScreen* launchScreen() const { return m_launch; }

    // The floating menu and the launch's red-packet query.
    /// The floating button, made on first use from a copy of `floatMenuList`.
    SuspersionBtn* suBtn();
    /// Opens the floating menu: one item per entry, each announcing its function to the pages.
    void btnClick();
    /// Asks the provider once per launch whether a red packet is on offer; an offer reaches
    /// the page screens as "setCopyrightBtn".
    void getHongBao();
    /// The floating menu's entries, as `floatMenuList` was when the button was made.
    const QVariantList& dataMuArray() const { return m_dataMuArray; }

protected:
    void viewDidLoad() override;

private:
    void readPreloadData();
    void applyOrientationPolicy();
    void startLaunchScreen();
    void getBtnData();

    int m_orientation = 0;
    QPointer<launch::LaunchScreen> m_launch;
    QPointer<SuspersionBtn> m_suBtn;
    QVariantList m_dataMuArray;
};
