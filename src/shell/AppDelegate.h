#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

class AdBlockList;
class BrightnessKeeper;
class EventChannel;
class RootNavigationContoller;
class UrlRouter;
namespace ui {
class PhoneWindow;
}

/// What started the app besides its icon: an address another app opened, a tapped
/// notification or a universal link.
struct LaunchOptions {
    QString url;
    std::optional<QVariantMap> remoteNotification;
    QString universalLink;
};

/// The application: the launch sequence, the window for the life of the process, and the
/// state that page commands keep for the whole app.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    AppDelegate();
    ~AppDelegate() override;

    /// The delegate of this process.
    static AppDelegate* current();

    /// Runs the launch steps in their fixed order and shows the window, then opens what the
    /// app was started with.
    void didFinishLaunching(const LaunchOptions& options = {});

    /// Takes the events that reach the app from outside.
    void takeEvents(EventChannel* channel);

    ui::PhoneWindow* window() const { return m_window.get(); }

    /// The brightness the app keeps while active, as page commands set it.
    BrightnessKeeper& brightness() const { return *m_brightness; }
    /// Pages may go on playing in the background.
    bool AudioPlayBG = false;

    // What the device does to the app.
    void applicationDidBecomeActive();
    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    /// Opened addresses and push payloads from outside.
    UrlRouter& router() const { return *m_router; }

    /// Counts this launch in the daily open counter.
    void getAppOpenNum();

private:
    void seedUrlCache();
    void setLeftView();
    void setPushRegistration();
    void openLaunchOptions(const LaunchOptions& options);
    void startBackgroundRegistrations();
    /// The WeChat and Weibo clients' delegate: their responses go to the sign-in services.
    void takeVendorResponses();
    void saveScreenshot();
    void resetBadges();

    std::unique_ptr<ui::PhoneWindow> m_window;
    QPointer<RootNavigationContoller> m_root;
    std::unique_ptr<BrightnessKeeper> m_brightness;
    std::unique_ptr<AdBlockList> m_adBlock;
    std::unique_ptr<UrlRouter> m_router;
};
