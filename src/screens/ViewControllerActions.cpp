// The main page screen's actions: what its bar buttons, their drop-down lists and the function
// codes that pages post do.

#include "screens/ViewController.h"

#include "base/Settings.h"
#include "platform/Platform.h"
#include "platform/Reachability.h"
#include "screens/AboutViewController.h"
#include "screens/FunctionCodes.h"
#include "screens/NavBarFunctionList.h"
#include "screens/PageShareProbe.h"
#include "screens/QRCodeResultController.h"
#include "ui/Alerts.h"
#include "ui/NavigationStack.h"
#include "web/ChromeHosts.h"
#include "web/commands/AppCommands.h"
#include "web/commands/CacheCommands.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

/// The quit question is on screen or waiting; every page hears "8", one question is asked.
bool& askToCloseShown() {
    // One flag for the whole process, since a function-local static is shared by every page
    // instance; a per-page member would let each page ask its own question.
    static bool shown = false;
    return shown;
}

std::function<void(int)>& closeAppHandler() {
    // The default only asks the Qt event loop to leave with the status, so the button callback
    // that calls it still returns normally.
    static std::function<void(int)> handler = [](int status) { QCoreApplication::exit(status); };
    return handler;
}

} // namespace

void ViewController::setCloseAppHandler(std::function<void(int)> handler) {
    // The replacement applies to every page at once. It must hold a callable: an empty function
    // would throw `std::bad_function_call` when the user confirms.
    closeAppHandler() = std::move(handler);
}

void ViewController::showLetfView() {
    // Any nonzero tag means back, and the button's own function code is then not consulted.
    if (leftButtonTag == 0) {
        leftCopyBtnAction();
    } else if (m_container) {
        m_container->webviewBack();
    }
}

void ViewController::showMenu() {
    rightCopyBtnAction();
}

void ViewController::leftCopyBtnAction() {
    // The code is compared as exact text, and only "12" reaches the lists. With "12" on both
    // buttons and the right list open, a tap on the left first toggles the right list shut, then
    // toggles the left one open; a second left tap finds the right list closed and just shuts the
    // left one.
    if (m_leftBtnStrFunction != QLatin1String("12")) {
        navBarFuntion(m_leftBtnStrFunction);
        return;
    }
    // Both lists never stay open together.
    if (m_lists && m_lists->isShown(NavBarFunctionLists::Side::Right)) showRightNavBarTable();
    showLeftNavBarTable();
}

void ViewController::rightCopyBtnAction() {
    if (m_rightBtnStrFunction != QLatin1String("12")) {
        navBarFuntion(m_rightBtnStrFunction);
        return;
    }
    // The check is needed because the call is a toggle: without it, a left list that was closed
    // would open here.
    if (m_lists && m_lists->isShown(NavBarFunctionLists::Side::Left)) showLeftNavBarTable();
    showRightNavBarTable();
}

void ViewController::showLeftNavBarTable() {
    // Flips the list's state, so callers that want a definite result must test `isShown` first.
    // Does nothing while the lists do not exist.
    if (m_lists) m_lists->toggle(NavBarFunctionLists::Side::Left);
}

void ViewController::showRightNavBarTable() {
    if (m_lists) m_lists->toggle(NavBarFunctionLists::Side::Right);
}

void ViewController::hiddenNavFunctionList() {
    if (m_lists) m_lists->hiddenNavFunctionList();
}

NavBarFunctionTable* ViewController::leftNavBarTable() const {
    return m_lists ? m_lists->table(NavBarFunctionLists::Side::Left) : nullptr;
}

NavBarFunctionTable* ViewController::rightNavBarTable() const {
    return m_lists ? m_lists->table(NavBarFunctionLists::Side::Right) : nullptr;
}

NavBarFunctionDim* ViewController::navBarFunCBGView() const {
    return m_lists ? m_lists->dim() : nullptr;
}

void ViewController::listRowSelected(bool left, const QVariantMap& row) {
    using Side = NavBarFunctionLists::Side;
    const QString code = setting::text(row.value(QStringLiteral("FunctionNum")));
    // Row and code are captured by copy, so the action does not depend on the caller's row staying
    // alive while the list closes.
    auto act = [this, row, code] {
        // Compared as a number, unlike the text test for "12" on the buttons. A row with code 11
        // carries its own script in `JSString`; any other row goes through the same dispatch as a
        // button.
        if (function_codes::integerValue(code) == 11) {
            runScript(setting::text(row.value(QStringLiteral("JSString"))));
        } else {
            navBarFuntion(code);
        }
    };
    // The left list closes before its action runs, while the right one acts first and closes
    // afterwards, and only if still shown, because a toggle on a closed list would reopen it.
    if (left) {
        showLeftNavBarTable();
        act();
        return;
    }
    act();
    // Going back or closing a window starts a load, which has closed the list already.
    if (m_lists && m_lists->isShown(Side::Right)) showRightNavBarTable();
}

void ViewController::runScript(const QString& script) {
    if (!m_container || script.isEmpty()) return;
    m_container->myWebView()->runJavaScript(script, {});
}

void ViewController::navBarFuntion(const QString& code) {
    using function_codes::Action;
    if (!m_container) return;
    PWKWebView* container = m_container;
    // The code is looked up for the bar's reader here, while `functionPWKWebview` looks its codes
    // up for a different reader; a change to one mapping has to be checked against the switch that
    // uses it.
    switch (function_codes::actionFor(function_codes::Reader::NavBar, code)) {
    case Action::Share:
        share();
        break;
    case Action::Scan:
        gotoBarCode();
        break;
    case Action::About:
        gotoAbout();
        break;
    case Action::CleanCache:
        cleanCache();
        break;
    case Action::OpenInBrowser:
        openURLWithBrowser();
        break;
    case Action::Forward:
        container->myWebView()->goForward();
        break;
    case Action::Back:
        container->webviewBack();
        break;
    case Action::Reload:
        container->myWebView()->reload();
        break;
    case Action::AskToClose:
        askToCloseApp();
        break;
    case Action::ShowLeftMenu:
        // With the setting on but no slide container around the page, the tap has no effect and
        // shows no notice.
        if (!settings::isOn(QStringLiteral("is_left_menu"))) {
            ui::showNotice(QStringLiteral("没有开启展示左栏功能"));
        } else if (SideMenuHost* menu = slideContainer()) {
            menu->showLeftViewController();
        }
        break;
    case Action::RedPacket:
        // The page opens with the address and title known before this tap; the request that
        // follows can only serve a later one. With no address yet, the tap just sends the request.
        if (!hongbaoURL.isEmpty())
            QRCodeResultController::pushWithUrl(navigationStack(), hongbaoURL, hongbaoTitle);
        getHongBao();
        break;
    case Action::BackHome:
        container->webViewGoBackHome();
        break;
    case Action::CloseTop:
        container->closeWindowWithRefresh(false);
        break;
    case Action::CloseTopRefresh:
        container->closeWindowWithRefresh(true);
        break;
    // The other actions belong to other readers.
    default:
        break;
    }
}

// The container checks the share switch itself, since no command gate stands in front.
void ViewController::share() {
    // The page details arrive through a callback, and the container may be gone by then; the
    // guarded pointer turns null in that case and the share is dropped.
    QPointer<PWKWebView> container = m_container;
    gatherPageShareMsg(container, [container](const commands::ShareMsg& record) {
        if (container) commands::jsShareMsg(*container, record);
    });
}

// The scanned text reaches the page's `qrResult` in mode "0" of the setting `qrCallbackType`.
void ViewController::gotoBarCode() {
    if (!m_container) return;
    m_container->getQRCallbackType();
    m_container->jsScanQRCodeWithCallback(QStringLiteral("qrResult"));
}

void ViewController::gotoAbout() {
    // The screen is created only once a stack is found, so nothing is allocated when there is none
    // to push onto.
    if (ui::NavigationStack* stack = navigationStack()) stack->push(new AboutViewController, true);
}

void ViewController::cleanCache() {
    if (!settings::isOn(QStringLiteral("is_clear_cache"))) {
        ui::showNotice(QStringLiteral("没有开启清除缓存功能"));
        return;
    }
    commands::cleanCacheBehindHud(window());
}

void ViewController::openURLWithBrowser() {
    if (!settings::isOn(QStringLiteral("JSControlOpenUrl"))) {
        ui::showNotice(QStringLiteral("没有开启浏览器打开地址功能"));
        return;
    }
    // Without a container or web view an empty address is passed on. Full encoding keeps the
    // escapes, so a space in the address stays "%20".
    const platform::WebView* view = m_container ? m_container->myWebView() : nullptr;
    commands::openInSettingBrowser(view ? view->url().toString(QUrl::FullyEncoded) : QString());
}

void ViewController::askToCloseApp() {
    if (askToCloseShown()) return;
    // Set before the alert goes up, so another request that comes while it is showing returns at
    // the test above. Both buttons must clear it, or the question could never be asked again.
    askToCloseShown() = true;
    ui::showAlert(ui::Alert{
        QStringLiteral("提醒"),
        QStringLiteral("是否关闭应用"),
        {ui::AlertButton::cancel([] { askToCloseShown() = false; }), ui::AlertButton::ok([] {
             // Cleared before the handler runs, so a handler that returns without ending the app
             // leaves the question available.
             askToCloseShown() = false;
             closeAppHandler()(0);
         })}});
}

void ViewController::functionPWKWebview(const QString& code) {
    using function_codes::Action;
    if (!m_container) return;
    switch (function_codes::actionFor(function_codes::Reader::FunctionPWKWebview, code)) {
    case Action::Forward:
        m_container->myWebView()->goForward();
        break;
    case Action::Back:
        m_container->webviewBack();
        break;
    case Action::Reload:
        m_container->myWebView()->reload();
        break;
    case Action::AskToClose:
        // The left menu posts "8" to every page; one question is enough.
        askToCloseApp();
        break;
    case Action::WatchNetwork: {
        // A second "999" would watch twice and ask twice.
        if (isObserver) break;
        // Marked before connecting and not reset here, so repeated codes on this page stop at the
        // test above. Without a reachability object, only the single check below runs.
        isObserver = true;
        if (auto* reachability = platform::Platform::current().reachability)
            connect(reachability, &platform::Reachability::changed, this,
                    &ViewController::reachabilityChanged);
        // The signal reports changes only, so the state at this moment needs its own check.
        network();
        break;
    }
    default:
        break;
    }
}
