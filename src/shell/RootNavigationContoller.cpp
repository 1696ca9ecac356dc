/*
 * Ties the app's start to its page stack: loading the view fills the chrome flags, puts up the
 * floating button and the launch screen, then asks for a red packet. Pages change the flags later
 * through the ChromeFlags interface, where this object registers itself. Menu clicks and
 * red-packet offers leave through NotificationCenter instead of direct calls to a page. An
 * orientation change is queued, stored as a code and then applied to the window through
 * orientation_policy.
 */
#include "shell/RootNavigationContoller.h"

#include "base/Bundle.h"
#include "base/Journal.h"
#include "base/Notifications.h"
#include "base/Plist.h"
#include "base/Settings.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "screens/BottomStrip.h"
#include "screens/SuspersionBtn.h"
#include "screens/SuspersionShowView.h"
#include "shell/OrientationPolicy.h"
#include "shell/launch/LaunchScreen.h"
#include "ui/PhoneWindow.h"
#include "ui/StatusBar.h"

#include <QFile>
#include <QIcon>
#include <QImage>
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
    // The latest controller built becomes the current one. This pointer clears itself when the
    // controller is destroyed; the ChromeFlags registration is withdrawn in the destructor.
    instance() = this;
    ChromeFlags::setCurrent(this);
}

RootNavigationContoller::~RootNavigationContoller() {
    // The check keeps a controller that goes late from removing the registration of one built
    // after it.
    if (ChromeFlags::current() == this) ChromeFlags::setCurrent(nullptr);
}

// The flag is recorded even when there is no window, so statusBarHiddenNow() reports the last
// request and not what is on screen. The lasting choice, sBarHidden, is left alone.
void RootNavigationContoller::setStatusBarHiddenNow(bool hidden) {
    currentSBarHidden = hidden;
    if (auto* window = ui::PhoneWindow::current()) window->statusBar()->setBarHidden(hidden);
}

// Without a launch screen in front of the pages, it has always gone.
void RootNavigationContoller::hiddenLunchImageWithResult(std::function<void(bool)> done) {
    // Once the launch screen is destroyed, m_launch reads null and `done` runs before this call
    // returns, so callers must be ready for an immediate answer.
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
    // Both flags start from the bar's present state; without a window they start as false.
    sBarHidden = currentSBarHidden = window && window->statusBar()->isBarHidden();
    // A nonzero value shows the bar, although the key speaks of hiding; the tab bar's key works
    // the same way.
    showNavBar = settings::integer(QStringLiteral("controlHidenNavBar")) != 0;
    showTabBar = settings::integer(QStringLiteral("controlHidenTabBar")) != 0;
    swipeFun = int(settings::integer(QStringLiteral("is_swipe")));
    splashWaitTime = int(settings::integer(QStringLiteral("splashWaitTime")));
    ui::NavigationStack::viewDidLoad();
    // With the setting at 0 the button is never made here, m_suBtn stays null and the launch
    // screen's raise callback finds nothing to do.
    if (settings::integer(QStringLiteral("isFloatMenu")) != 0) addOverlay(suBtn());
    startLaunchScreen();
    getHongBao();
}

// The floating button goes on the view before the launch screen, and the red-packet query
// follows it; the launch screen re-adds the button in front when the launch image has gone.
void RootNavigationContoller::startLaunchScreen() {
    m_launch = new launch::LaunchScreen(this);
    // Set before start(), so the callback is in place however early the launch screen needs it. It
    // looks m_suBtn up when it runs, not now.
    m_launch->raiseFloatingButton = [this] {
        if (m_suBtn) {
            m_suBtn->show();
            m_suBtn->raise();
        }
    };
    addOverlay(m_launch);
    m_launch->start(settings::integer(QStringLiteral("is_guid_images")) != 0);
}

// MARK: floating menu

void RootNavigationContoller::getBtnData() {
    m_dataMuArray = settings::value(QStringLiteral("floatMenuList")).toList();
}

SuspersionBtn* RootNavigationContoller::suBtn() {
    // The menu entries are read only when a button is made. If the button has been destroyed, the
    // pointer is null and the next call builds a new one from the settings as they are then.
    if (m_suBtn) return m_suBtn;
    getBtnData();
    m_suBtn = new SuspersionBtn(this);
    m_suBtn->setObjectName(QStringLiteral("suspersionBtn"));
    m_suBtn->setGeometry(100, 100, 50, 50);
    m_suBtn->setIconSize(QSize(50, 50));
    const QImage image = Bundle::main().image(QStringLiteral("float_bt.png"));
    // Without a usable picture the button stays iconless but still works.
    if (!image.isNull()) m_suBtn->setIcon(QIcon(QPixmap::fromImage(image)));
    m_suBtn->setTarget(this);
    m_suBtn->setSuperView(this);
    m_suBtn->addPanGestureRecognizer();
    connect(m_suBtn, &QPushButton::clicked, this, &RootNavigationContoller::btnClick);
    // Laid out once it is on the view: from (100, 100) it glides to its side.
    QMetaObject::invokeMethod(
        m_suBtn,
        [button = m_suBtn] {
            // Queued because viewDidLoad() adds the button to the view only after suBtn() has
            // returned. The captured pointer is a guarded one and reads null if the button has
            // gone by then.
            if (button) button->snap();
        },
        Qt::QueuedConnection);
    return m_suBtn;
}

void RootNavigationContoller::btnClick() {
    auto* menu = SuspersionShowView::initWithNewWindow();
    for (const QVariant& entry : std::as_const(m_dataMuArray)) {
        // An entry that is not a map converts to an empty map and still adds an item to the menu.
        const QVariantMap item = entry.toMap();
        auto member = [&item](const char* key) {
            return setting::text(item.value(QString::fromLatin1(key)));
        };
        const QString imageName = member("floatMenuItemImage");
        // A name without a dot gets the extension: "menu1" is looked up as "menu1.png", while
        // "menu1.jpg" is used as it stands. An empty name skips the lookup and gives a null image.
        const QImage image =
            imageName.isEmpty()
                ? QImage()
                : Bundle::main().image(imageName.contains('.') ? imageName : imageName + ".png");
        // A missing function or script travels as empty text.
        const QVariantMap userInfo{
            {QStringLiteral("floatMenuItemFunction"), member("floatMenuItemFunction")},
            {QStringLiteral("floatMenuItemJs"), member("floatMenuItemJs")}};
        // The action holds its own copy of userInfo, since the loop's variables are gone by the
        // time an item is tapped.
        menu->addCustomButtonTitle(member("floatMenuItemTitle"), image, [userInfo] {
            Q_EMIT NotificationCenter::instance().suspersionBtnClick(userInfo);
        });
    }
    menu->setShouldDismissOnTapOutside(true);
    menu->showViewController(this, QString(), QImage(), 2.0);
}

// MARK: red packet

void RootNavigationContoller::getHongBao() {
    // The reply handler captures nothing of this controller; it reports through NotificationCenter
    // alone.
    BottomStrip::requestRedPacket(this, std::nullopt, [](const QVariantMap& reply) {
        // A reply that does not count as a current packet is dropped, so pages hear of offers
        // only.
        if (!BottomStrip::isCurrentPacket(reply)) return;
        auto member = [&reply](const char* key) {
            const QVariant value = reply.value(QString::fromLatin1(key));
            // Only text is passed on: a missing member or one of another type, a number included,
            // goes out as empty text.
            return value.typeId() == QMetaType::QString ? value.toString() : QString();
        };
        // "urlStr" carries the title: the page screens label their strip with it.
        Q_EMIT NotificationCenter::instance().setCopyrightBtn(
            {{QStringLiteral("urlStr"), member("title")},
             {QStringLiteral("url"), member("url")},
             {QStringLiteral("redpacketID"), member("redpacket_id")}});
    });
}

void RootNavigationContoller::readPreloadData() {
    const QString path = Bundle::main().bundleFilePath(QStringLiteral("PreloadSetting.plist"));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
    const auto value = plist::parse(file.readAll());
    // An absent or unreadable file, or one whose root is not a list, leaves preloadArray unset,
    // which callers can tell from an empty list.
    if (value && value->typeId() == QMetaType::QVariantList) preloadArray = value->toList();
}

void RootNavigationContoller::setScreenOrientation(int code) {
    // Always deferred, even for a caller on the main thread, so orientation() still gives the old
    // code right after this call. Queued changes run in call order, and those still pending when
    // the controller is destroyed are dropped.
    QMetaObject::invokeMethod(
        this,
        [this, code] {
            m_orientation = code;
            applyOrientationPolicy();
        },
        Qt::QueuedConnection);
}

void RootNavigationContoller::applyOrientationPolicy() {
    // Recorded before the window is looked for, so the new mask is journalled even when nothing
    // can turn.
    journal::call(QStringLiteral("supportedOrientations"),
                  {{QStringLiteral("mask"), supportedOrientations()}});
    auto* window = ui::PhoneWindow::current();
    if (!window) return;
    std::optional<ui::InterfaceOrientation> held;
    // Without a screen `held` stays empty and the policy starts with the interface's current
    // orientation.
    if (const auto* screen = platform::Platform::current().screen)
        held = ui::interfaceOrientationFor(screen->deviceOrientation());
    window->setInterfaceOrientation(orientation_policy::afterPolicyChange(
        supportedOrientations(), window->interfaceOrientation(), held,
        preferredInterfaceOrientationForPresentation()));
}

int RootNavigationContoller::supportedOrientations() const {
    // The code starts at 0, so every orientation is allowed until a queued setScreenOrientation()
    // has run.
    return orientation_policy::supportedMask(m_orientation);
}

std::optional<ui::InterfaceOrientation>
RootNavigationContoller::preferredInterfaceOrientationForPresentation() const {
    return orientation_policy::preferred(m_orientation);
}
