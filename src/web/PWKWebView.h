#pragma once

#include "platform/WebView.h"
#include "ui/PhoneWindow.h"
#include "web/ChromeHosts.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandState.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class PWKWebView;
class PagePreferences;
class PageGestures;
class NavigationPolicy;
class QTimer;
class WebWindowStack;
class QColor;

/// What the container tells the page screen that hosts it: load, progress, scroll and title
/// events. The methods with a body are optional to a host; the others every host answers.
class PWKWebViewDelegate {
public:
    virtual ~PWKWebViewDelegate() = default;

    /// Every navigation decision; nothing means the host does not decide, and the container
    /// allows the navigation without its own scheme rules. False cancels.
    virtual std::optional<bool> webView(PWKWebView* container,
                                        const platform::NavigationAction& action) {
        Q_UNUSED(container)
        Q_UNUSED(action)
        return std::nullopt;
    }
    virtual void webViewDidStartLoad(PWKWebView* container) { Q_UNUSED(container) }
    virtual void webViewDidFinishLoad(PWKWebView* container) { Q_UNUSED(container) }
    virtual void webViewDidFailLoad(PWKWebView* container, const platform::LoadError& error) {
        Q_UNUSED(container)
        Q_UNUSED(error)
    }
    /// Every change of the load progress.
    virtual void webViewLoading(PWKWebView* container) = 0;
    virtual void webViewDidScroll(PWKWebView* container) { Q_UNUSED(container) }
    virtual void webViewDidEndDragging(PWKWebView* container, bool willDecelerate) {
        Q_UNUSED(container)
        Q_UNUSED(willDecelerate)
    }
    virtual void webViewDidEndDecelerating(PWKWebView* container) { Q_UNUSED(container) }
    virtual void webViewWillBeginDragging(PWKWebView* container) { Q_UNUSED(container) }
    /// The title shown now, saved when a stacked window opens.
    virtual QString webViewTitle() = 0;
    /// Shows a saved title again.
    virtual void setVCTitle(const QString& title) = 0;
};

/// The chrome changes that page commands and per-page preferences ask of the host. A host
/// without that piece of chrome ignores the request.
class PWKJSDelegate {
public:
    virtual ~PWKJSDelegate() = default;

    virtual void jsHiddenTabbar(bool hidden) { Q_UNUSED(hidden) }
    virtual void jsHiddenTabbarNonParametric() {}
    virtual void jsHiddenNavBar(bool hidden) { Q_UNUSED(hidden) }
    virtual void jsHiddenNavBarNonParametric() {}
    virtual void jsShowLeftView(bool show) { Q_UNUSED(show) }
    virtual void jsCtrlNavLeftBtnFun(const QString& function, const QString& imageUrl,
                                     bool forever) {
        Q_UNUSED(function)
        Q_UNUSED(imageUrl)
        Q_UNUSED(forever)
    }
    virtual void jsCtrlNavRightBtnFun(const QString& function, const QString& imageUrl,
                                      bool forever) {
        Q_UNUSED(function)
        Q_UNUSED(imageUrl)
        Q_UNUSED(forever)
    }
    virtual void jsChangeNabbarColor(const QColor& colour, bool forever) {
        Q_UNUSED(colour)
        Q_UNUSED(forever)
    }
    virtual void jscontrolTabbarForeverHidden() {}
    virtual void jscontrolNavbarForeverHidden() {}
    virtual void jsChangeNavbarAlpha(const QColor& colour, double alpha) {
        Q_UNUSED(colour)
        Q_UNUSED(alpha)
    }
    virtual void jsChangeNavbarString(const QString& title, const std::optional<QColor>& colour) {
        Q_UNUSED(title)
        Q_UNUSED(colour)
    }
    virtual void jsChangeBeforeLineNavcolor(const QString& hexColour, double alpha) {
        Q_UNUSED(hexColour)
        Q_UNUSED(alpha)
    }
    virtual void jsSlideHideTab(bool on) { Q_UNUSED(on) }
    virtual void jsSlideHideNav(bool on) { Q_UNUSED(on) }
    virtual void jsChangeTabbarBtnTitle(const TabButtonChange& change) { Q_UNUSED(change) }
    /// The tab bar controller that holds the host; none for a host outside the tabs.
    virtual TabBarHost* tabBarController() const { return nullptr; }
};

/// The web container of a page screen: the current web view on top of its stack of windows,
/// the bridge scripts and handlers, the load indicators and the load events. The host page
/// screen is its `delegate` and `jsDelegate`.
class PWKWebView : public QWidget, public commands::CommandHost {
    Q_OBJECT
public:
    explicit PWKWebView(QWidget* parent = nullptr);
    ~PWKWebView() override;

    /// The web view on top; the first read creates the first one.
    platform::WebView* myWebView();

    void setDelegate(PWKWebViewDelegate* delegate) { m_delegate = delegate; }
    void setJsDelegate(PWKJSDelegate* jsDelegate) { m_jsDelegate = jsDelegate; }
    PWKWebViewDelegate* delegate() const { return m_delegate; }
    PWKJSDelegate* jsDelegate() const override { return m_jsDelegate; }

    /// The vertical offset at which the last drag began; negative: ignore scrolling until the
    /// next drag.
    float startY = -10;
    bool loadFail = false;
    int errorCode = 0;
    /// The navigation bar's alpha that goes with every colour handed to the host.
    double navAlpha = -1;
    /// The per-page preferences of the page being loaded.
    std::optional<QVariantMap> preloadDic;
    bool isNewWindows = false;
    /// The root controller has taken the launch screen's progress report.
    bool isPopupPrompt = false;
    bool isOpenOtherApp = false;

    /// Composes the user agent (once per process: it belongs to the engine's profile).
    void creatUserAgent();
    void reload();
    /// Looks up and applies the per-page preferences for `webView`'s address, the last
    /// matching entry winning.
    void resetLastPage(platform::WebView* webView);

    /// The page's scroll offset, and moving it.
    QPointF contentOffset() const;
    void setContentOffset(const QPointF& offset);

    /// Whether the device reaches a network now.
    static bool isExistenceNetwork();
    /// The same as text: "WiFi", "2G,3G,4G网络", "NotReachable".
    static std::optional<QString> resultExistenceNetwork();
    /// Percent-unescapes GB 18030 text.
    static QString stringFromGBK(const QString& text);
    /// A short text toast over the container.
    void showMessage(const QString& text);

    // The stacked windows; the operations keep their names and live in the stack.
    WebWindowStack& windowStack() const { return *m_windows; }
    /// The swipes and the pull of the top window; none before the first web view.
    PageGestures* pageGestures() const { return m_gestures; }
    void openNewWindowWithUrl(const QString& address);
    void closeWindowWithRefresh(bool refresh);
    void webviewBack();
    void webViewGoBackHome();
    void backtToHome(const QString& address);

    // What page commands use of the container.
    platform::WebView* currentWebView() const override;
    WebWindowStack* windows() const override { return m_windows; }
    QObject* lifetime() const override { return const_cast<PWKWebView*>(this); }
    ui::Screen* hostScreen() const override;
    commands::CommandState& commandState() override { return m_commandState; }
    double navigationBarAlpha() const override { return navAlpha; }
    void setNavigationBarAlpha(double alpha) override { navAlpha = alpha; }
    bool canRefresh() const { return m_canRefresh; }
    void setCanRefresh(bool on) override;

    /// The engine behind every container; set once at start-up.
    static void setEngine(platform::WebEngine* engine);
    static platform::WebEngine* engine();

    /// Local-resource interception; the switch is one for the whole process.
    void wkRegisterScheme();
    void wkUNRegisterScheme();
    void openAndCloseWKRegisterSchemeWithSwitch(bool on);
    bool isWKRegisterScheme() const;
    /// The navigation delegate and script panels of every web view of this container.
    NavigationPolicy* navigationPolicy();

    // Reading codes; the operations keep their names and live in the scanning collaborator.
    void getQRCallbackType();
    void jsScanQRCodeWithCallback(const std::optional<QString>& callbackName);

    /// The once-per-launch version check; the load events start it.
    void checkVersionAndStoreVersion();
    /// After a finished page: the version service's style sheet and script as "cssDic" opens
    /// them, and the bundle's page libraries where local resources are in use.
    void injectStyleAndScript(platform::WebView* webView);

    /// The interface turned: status bar and the notch's margins follow.
    void statusBarOrientationChange(ui::InterfaceOrientation orientation);

    /// Scroll events of the page, as the window's gesture arbiter reports them.
    void scrollViewWillBeginDragging();
    void scrollViewDidEndDragging(bool willDecelerate);
    void scrollViewDidEndDecelerating();

Q_SIGNALS:
    /// A message a page posted to one of the container's handlers.
    void scriptMessage(const QString& handler, const QVariant& body);

private:
    friend class WebWindowStack;
    std::unique_ptr<platform::WebView> makeWebView();
    void connectLoadEvents(platform::WebView* webView);
    void attachGestures(platform::WebView* webView);
    /// What a navigation's start does to the chrome and the indicators, for the page at
    /// `address`; also run for a window that a close uncovers.
    void didStartProvisionalNavigation(const QUrl& address);
    void progressChanged(platform::WebView* webView, double progress);
    void didFinishNavigation(platform::WebView* webView);
    void didFailNavigation(const platform::LoadError& error);
    void scrollViewDidScroll();
    void isReloadView();
    void reloadTimerRemove();
    void reloadStoppedPage();
    void endLoadIndicators();

    commands::CommandState m_commandState;
    std::unique_ptr<PagePreferences> m_preferences;
    PWKWebViewDelegate* m_delegate = nullptr;
    PWKJSDelegate* m_jsDelegate = nullptr;
    WebWindowStack* m_windows;
    /// Swipes and the pull over the top window.
    PageGestures* m_gestures = nullptr;
    class LoadProgressBar* m_progressView = nullptr;
    bool m_canRefresh = false;
    double m_hiddenHudPro = 0;
    double m_hiddeLunchImgPro = 0;
    QTimer* m_reloadTimer = nullptr;
    int m_timerCount = 0;
    int m_timerCountJudge = 0;
    bool m_hudShown = false;
    /// The finger's drag on the page set off up or down: it scrolls, and its end is told.
    bool m_scrollDrag = false;
    NavigationPolicy* m_navigationPolicy = nullptr;
    /// The menu of a long press on the page; made with the first web view that wants one.
    class LongPressMenu* m_longPressMenu = nullptr;
};
