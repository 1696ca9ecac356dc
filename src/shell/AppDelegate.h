#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class EventChannel;
class RootNavigationContoller;
namespace ui {
class PhoneWindow;
}

/// The application: the launch sequence, the window for the life of the process, and the
/// state that page commands keep for the whole app.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    AppDelegate();
    ~AppDelegate() override;

    /// The delegate of this process.
    static AppDelegate* current();

    /// Runs the launch steps in their fixed order and shows the window. `launchUrl` is an
    /// address the app was started with.
    void didFinishLaunching(const QString& launchUrl);

    /// Takes the events that reach the app from outside.
    void takeEvents(EventChannel* channel);

    ui::PhoneWindow* window() const { return m_window.get(); }
    RootNavigationContoller* rootController() const;

    // Brightness and background audio, kept for the page commands.
    double appBrightness = 0;
    bool preserveAppB = false;
    bool AudioPlayBG = false;

private:
    void seedUrlCache();
    void setLeftView();
    void setPushRegistration();
    void startBackgroundRegistrations();
    void saveScreenshot();

    std::unique_ptr<ui::PhoneWindow> m_window;
    QPointer<RootNavigationContoller> m_root;
    double m_deviceBrightness = 0;
};
