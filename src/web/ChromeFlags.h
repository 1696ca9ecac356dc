#pragma once

#include <QString>
#include <QVariantList>
#include <QtGlobal>
#include <functional>
#include <optional>

/// The app-wide chrome flags that the root controller keeps, as the container and the page
/// screens read and set them. The root controller implements it; lower layers reach it here.
class ChromeFlags {
public:
    virtual ~ChromeFlags() = default;

    /// The root controller of this process; none before the window exists.
    static ChromeFlags* current();
    static void setCurrent(ChromeFlags* flags);

    virtual bool showNavBarFlag() const = 0;
    virtual bool showTabBarFlag() const = 0;
    virtual bool statusBarHiddenForever() const = 0; // sBarHidden
    virtual bool statusBarHiddenNow() const = 0;     // currentSBarHidden
    virtual void setStatusBarHiddenNow(bool hidden) = 0;
    virtual std::optional<QString> foreverOrientationCode() const = 0;
    virtual void setScreenOrientation(int code) = 0;
    /// The page has loaded far enough for the launch screen to go; `done(true)` once the launch
    /// screen has gone, and until then every further report asks again.
    virtual void hiddenLunchImageWithResult(std::function<void(bool)> done) = 0;
    /// The swipes between windows and through a page's history: only 1 allows them.
    virtual int swipeMode() const { return 0; }

    // What page commands set for good; a root without that flag ignores the change.
    virtual void setShowNavBarFlag(bool show) { Q_UNUSED(show) }
    virtual void setShowTabBarFlag(bool show) { Q_UNUSED(show) }
    virtual void setStatusBarHiddenForever(bool hidden) { Q_UNUSED(hidden) }
    /// The orientation a page chose for good, as it sent it.
    virtual void setForeverOrientationCode(const QString& code) { Q_UNUSED(code) }
    virtual void setSwipeMode(int mode) { Q_UNUSED(mode) }
    /// The entries of PreloadSetting.plist; none without the file.
    virtual std::optional<QVariantList> preloadEntries() const { return std::nullopt; }
};
