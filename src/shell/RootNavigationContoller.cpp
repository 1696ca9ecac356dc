#include "shell/RootNavigationContoller.h"

#include "base/Bundle.h"
#include "base/Journal.h"
#include "base/Plist.h"
#include "base/Settings.h"
#include "shell/OrientationPolicy.h"
#include "shell/launch/LaunchScreen.h"
#include "ui/PhoneWindow.h"
#include "ui/StatusBar.h"

#include <QFile>
#include <QMetaObject>
#include <QPointer>

namespace {
QPointer<RootNavigationContoller>& instance() {
    static QPointer<RootNavigationContoller> root;
    return root;
}
} // namespace

// The window follows the device's turns within supportedOrientations(); this controller only
// forces a turn when a page changes what is allowed.
RootNavigationContoller::RootNavigationContoller(QWidget* parent) : ui::NavigationStack(parent) {
    instance() = this;
    ChromeFlags::setCurrent(this);
}

RootNavigationContoller::~RootNavigationContoller() {
    if (ChromeFlags::current() == this) ChromeFlags::setCurrent(nullptr);
}

void RootNavigationContoller::setStatusBarHiddenNow(bool hidden) {
    currentSBarHidden = hidden;
    if (auto* window = ui::PhoneWindow::current()) window->statusBar()->setBarHidden(hidden);
}

// Without a launch screen in front of the pages, it has always gone.
void RootNavigationContoller::hiddenLunchImageWithResult(std::function<void(bool)> done) {
    if (m_launch)
        m_launch->hiddenLunchImageWithResult(std::move(done));
    else
        done(true);
}

RootNavigationContoller* RootNavigationContoller::current() {
    return instance();
}

void RootNavigationContoller::viewDidLoad() {
    readPreloadData();
    auto* window = ui::PhoneWindow::current();
    sBarHidden = currentSBarHidden = window && window->statusBar()->isBarHidden();
    showNavBar = settings::integer(QStringLiteral("controlHidenNavBar")) != 0;
    showTabBar = settings::integer(QStringLiteral("controlHidenTabBar")) != 0;
    swipeFun = int(settings::integer(QStringLiteral("is_swipe")));
    splashWaitTime = int(settings::integer(QStringLiteral("splashWaitTime")));
    ui::NavigationStack::viewDidLoad();
    startLaunchScreen();
}

// The floating button goes on the view before the launch screen, and the red-packet query
// follows it; the launch screen re-adds the button in front when the launch image has gone.
void RootNavigationContoller::startLaunchScreen() {
    m_launch = new launch::LaunchScreen(this);
    addOverlay(m_launch);
    m_launch->start(settings::integer(QStringLiteral("is_guid_images")) != 0);
}

void RootNavigationContoller::readPreloadData() {
    const QString path = Bundle::main().bundleFilePath(QStringLiteral("PreloadSetting.plist"));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
    const auto value = plist::parse(file.readAll());
    if (value && value->typeId() == QMetaType::QVariantList) preloadArray = value->toList();
}

void RootNavigationContoller::setScreenOrientation(int code) {
    QMetaObject::invokeMethod(
        this,
        [this, code] {
            m_orientation = code;
            applyOrientationPolicy();
        },
        Qt::QueuedConnection);
}

void RootNavigationContoller::applyOrientationPolicy() {
    journal::call(QStringLiteral("supportedOrientations"),
                  {{QStringLiteral("mask"), supportedOrientations()}});
    auto* window = ui::PhoneWindow::current();
    if (!window) return;
    window->setInterfaceOrientation(orientation_policy::afterPolicyChange(
        supportedOrientations(), window->interfaceOrientation(),
        preferredInterfaceOrientationForPresentation()));
}

int RootNavigationContoller::supportedOrientations() const {
    return orientation_policy::supportedMask(m_orientation);
}

std::optional<ui::InterfaceOrientation>
RootNavigationContoller::preferredInterfaceOrientationForPresentation() const {
    return orientation_policy::preferred(m_orientation);
}
