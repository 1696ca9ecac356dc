#pragma once

#include "base/Notifications.h"
#include "screens/BarLayout.h"
#include "screens/ScrollHiding.h"
#include "ui/Screen.h"
#include "web/PWKWebView.h"

#include <QColor>
#include <QImage>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <functional>

class BottomStrip;
class CustomNavBar;
class LoadFailPage;
class NavBarFunctionDim;
class NavBarFunctionLists;
class NavBarFunctionTable;
class NavBarButton;
class NavBarLine;
class QLabel;
class QVariantAnimation;

/// The main page screen: one page of the site in the web container, under the drawn
/// navigation bar, with the bottom distances kept free for the tab bar, the strip and the
/// home indicator. It hosts the container as its `delegate` and `jsDelegate`.
///
/// The creator sets the start address and the colours before the view loads; the screen
/// reads them once, at load.
class ViewController : public ui::Screen, public PWKWebViewDelegate, public PWKJSDelegate {
    Q_OBJECT
public:
    explicit ViewController(QWidget* parent = nullptr);
    ~ViewController() override;

    QString beginUrl() const { return m_beginUrl; }
    void setBeginUrl(const QString& address) { m_beginUrl = address; }
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& colour) { m_titleColor = colour; }
    QColor navBgColor() const { return m_navBgColor; }
    void setNavBgColor(const QColor& colour) { m_navBgColor = colour; }
    /// Tab mode: load the start address as soon as the view loads.
    bool loadUrl() const { return m_loadUrl; }
    void setLoadUrl(bool load) { m_loadUrl = load; }

    // The screen's pieces; null until the view has loaded.
    PWKWebView* myWebView() const { return m_container; }
    CustomNavBar* navView() const { return m_navView; }
    QLabel* titleLabel() const;
    NavBarButton* leftButton() const;
    NavBarButton* rightBtn() const;
    NavBarLine* navBarLineView() const;
    QWidget* bottomView() const { return m_bottomView; }
    QWidget* showMenuView() const { return m_showMenuView; }
    /// The load-fail page; null until a load has failed.
    platform::WebView* errorWebView() const;

    /// The bar's height, the page's offsets and the button row; `layOut` applies changes.
    bar_layout::BarGeometry constraints;
    void layOut();

    /// The bar buttons' function codes; a code that is empty or "-1" hides its button.
    QString leftBtnStrFunction() const { return m_leftBtnStrFunction; }
    void setLeftBtnStrFunction(const QString& code);
    QString rightBtnStrFunction() const { return m_rightBtnStrFunction; }
    void setRightBtnStrFunction(const QString& code);

    // The screen's state, read and written by its other pieces.
    QString _urlStr;
    bool keyboardShow = false;
    int statusBarHeight = 0;
    float navBarHeight = 0;
    int tabBarHiddenHeight = 0;
    int tabBarNotHiddenHeight = 0;
    float tabbarAlpha = 1;
    bool iphonexBottom = false;
    QString currentIndex;
    QString SuspersionShowIndex;
    bool isObserver = false;
    bool scorllHiddenNavbar = false;
    bool scorllHiddenTabbar = false;
    bool scrolHiddenNav = false;
    bool scrolHiddenTab = false;
    bool dragScrol = false;
    /// 0 before any load result, 1 after a failure before any page finished, 2 once one has.
    int firstLoadState = 0;
    bool alphaHiddenTabbar = false;
    /// A page replaced or hid that button; the next page without preferences restores it.
    bool changeLaftBtn = false;
    bool changeRightBtn = false;
    QString hongbaoURL;
    QString hongbaoTitle;
    QString redpacketID;
    /// The start page comes from a bundle file.
    bool isLocalHTML = false;
    /// The last value of the status-bar signal.
    bool isStatusBarHidden = false;
    /// The next rotation uses a phone's fixed status-bar heights.
    bool changeOri = false;
    bool navBarHideen = false;
    QString jsTitle;
    QColor navForeverColor;
    bool changeNavColor = false;
    bool isReachable = true;
    QPointF keyBoardPoint;

    // What the container tells its host.
    std::optional<bool> webView(PWKWebView* container,
                                const platform::NavigationAction& action) override;
    void webViewDidStartLoad(PWKWebView* container) override;
    void webViewDidFinishLoad(PWKWebView* container) override;
    void webViewDidFailLoad(PWKWebView* container, const platform::LoadError& error) override;
    void webViewLoading(PWKWebView* container) override;
    void webViewDidScroll(PWKWebView* container) override;
    void webViewDidEndDragging(PWKWebView* container, bool willDecelerate) override;
    void webViewDidEndDecelerating(PWKWebView* container) override;
    void webViewWillBeginDragging(PWKWebView* container) override;
    QString webViewTitle() override;
    void setVCTitle(const QString& title) override;

    // The chrome changes that page commands and per-page preferences ask for.
    void jsHiddenTabbar(bool hidden) override;
    void jsHiddenTabbarNonParametric() override;
    void jsHiddenNavBar(bool hidden) override;
    void jsHiddenNavBarNonParametric() override;
    void jsShowLeftView(bool show) override;
    void jsChangeNabbarColor(const QColor& colour, bool forever) override;
    void jscontrolTabbarForeverHidden() override;
    void jscontrolNavbarForeverHidden() override;
    void jsChangeNavbarAlpha(const QColor& colour, double alpha) override;
    void jsChangeNavbarString(const QString& title, const std::optional<QColor>& colour) override;
    void jsChangeBeforeLineNavcolor(const QString& hexColour, double alpha) override;
    void jsChangeTabbarBtnTitle(const TabButtonChange& change) override;
    /// The tab bar controller set by the creator, else the nearest one among the ancestors.
    TabBarHost* tabBarController() const override;
    void setTabBarController(TabBarHost* tabs) { m_tabs = tabs; }
    /// "tabbarcolor": the page runs under a translucent tab bar and above an opaque one.
    void changeTabbarBgColor(const TabBarColourChange& change);
    void jsCtrlNavLeftBtnFun(const QString& function, const QString& imageUrl,
                             bool forever) override;
    void jsCtrlNavRightBtnFun(const QString& function, const QString& imageUrl,
                              bool forever) override;
    void jsSlideHideTab(bool on) override { scorllHiddenTabbar = on; }
    void jsSlideHideNav(bool on) override { scorllHiddenNavbar = on; }

    /// Runs the action of a function code, as the bar buttons, their lists' rows and the
    /// floating menu hand it over.
    void navBarFuntion(const QString& code);
    /// The bar buttons' actions: "12" toggles that side's list (closing the other one first),
    /// any other code runs.
    void leftCopyBtnAction();
    void rightCopyBtnAction();

    // The buttons' drop-down lists; a list is shown exactly while its button is selected.
    void showLeftNavBarTable();
    void showRightNavBarTable();
    /// Closes whichever list is shown.
    void hiddenNavFunctionList();
    /// Null until that list first opened.
    NavBarFunctionTable* leftNavBarTable() const;
    NavBarFunctionTable* rightNavBarTable() const;
    /// The dim under an open or closing list; null otherwise.
    NavBarFunctionDim* navBarFunCBGView() const;
    /// Touch-up on the left button: its action, or back for a button tagged for back.
    void showLetfView();
    void showMenu();
    /// The left button's tag; 0 runs its function code.
    int leftButtonTag = 0;
    /// Where the app ends when a person confirms closing it; exits the process by default.
    static void setCloseAppHandler(std::function<void(int)> handler);
    /// With `isReadResource` on, a build version other than the one stored last empties the
    /// caches and stores the new one. Every page screen does it as it loads; the app does it
    /// first, before its engine and its launch put anything of theirs in the caches.
    static void cleanCachesOfAnOldBuild();

    /// "functionPWKWebview": codes "5" to "8" act on this page; "999" starts its network watch.
    void functionPWKWebview(const QString& code);
    /// "TabBarClick": the tab `index` was selected. Its page loads its home page the first
    /// time and follows `refreshMode` later ("1" reload, "2" home, "0" preferences again);
    /// every page notes the index for the floating menu.
    void tabBarClick(const QString& index, const QVariantMap& userInfo);
    /// "TabBarFunctionClick": the page of `previousIndex` runs `function`.
    void tabBarFunctionClick(const QVariantMap& object);
    /// "QRCodeResult" and "QRCodeResult12": every page takes the title; the selected tab's page
    /// loads an http address (or opens it in a secondary page) and shows other text.
    void QRCodeResult(const QVariantMap& object);
    void QRCodeResult12(const QVariantMap& object);
    /// Opens `address` in a secondary page in the bar's colours.
    void goToQRVCWithURL(const QString& address);
    /// "SuspersionBtnClick": the page of the tab announced last runs the floating item.
    void suspersionBtnClick(const QVariantMap& userInfo);
    /// The start red packet ("urlStr", "url", "redpacketID"); labels the strip if there is one.
    void setCopyrightBtn(const QVariantMap& object);
    /// Asks for the current red packet; a reply with code "200" replaces what the page knows.
    void getHongBao();
    /// The bottom strip of a single page; null in tab mode or without `is_copyrightBtn`.
    BottomStrip* copyrightBtn() const { return m_strip; }
    /// This page's position among its tab bar controller's pages; 0 without one.
    int pageIndex() const;
    /// The selected tab's index; 0 without a tab bar controller.
    int selectedTabIndex() const;
    /// Loads the start page: the bundle file while it stands in, else the encoded address.
    void reloadSelf();
    /// The cellular-data and Wi-Fi check once the launch screen has gone: with cellular data
    /// denied to the app and no Wi-Fi, the page asks the user to go to the settings.
    void network();
    /// The joined Wi-Fi network ("SSID"); asks for the location permission reading it needs.
    std::optional<QVariantMap> fetchWifiSSIDInfo() const;
    /// The network watch heard a change: a loss asks once for the settings, a return after a
    /// failed first load loads the start page.
    void reachabilityChanged();

    /// A page showed or hid the status bar ("StatusBarHidden").
    void statusBarHidden(bool barHidden);
    /// The interface turned.
    void statusBarOrientationChange();
    /// The keyboard came or went: the page returns to where it was before it came.
    void keyboardWillShow();
    void keyboardWillHide();
    /// The load-fail page asked for a retry.
    void localReload();

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Side { Left, Right };

    void setUpNavBar(double alpha);
    void applyBottomDistances(bool portrait, bool atLoad);
    void applyTitleColour(const QColor& colour);
    void showOwnOrPageTitle(bool progressTick);
    /// The configured code, image and visibility of one button.
    void restoreConfiguredButton(Side side);
    void setButtonCode(Side side, const QString& code);
    void ctrlNavButton(Side side, const QString& code, const QString& imageUrl, bool forever);
    void loadButtonImage(Side side, const QString& code, const QString& imageUrl);
    void restoreNavBackground();
    void watchNetwork();
    void loadStartPage();
    scroll_hiding::Chrome scrollChrome() const;
    bool isLandscapeNow() const;
    int orientationCode() const;
    bool statusBarHiddenNow() const;
    int statusBarFrameHeight() const;
    int statusBarHeightAfterTurn(bool landscape) const;
    void snapBars();

    QString m_beginUrl;
    QColor m_titleColor;
    QColor m_navBgColor;
    bool m_loadUrl = false;
    QString m_leftBtnStrFunction;
    QString m_rightBtnStrFunction;
    /// Whether the page runs under the bar: the line's alpha below 1, or for a clear line
    /// (none configured) the configured bar alpha below 1.
    bool translucentBar() const;
    /// Moves the bar's height and the page's top to the given values over `seconds`; a newer
    /// move finishes the older one at once.
    void moveBar(double seconds, std::optional<double> navHight, std::optional<double> webViewTop);
    /// A move under way jumps to its end.
    void finishBarMove();

    /// The slide container that holds the tab bar controller, or this page without tabs.
    SideMenuHost* slideContainer() const;
    /// Shares what the page offers through the container's share panel.
    void share();
    void gotoBarCode();
    void gotoAbout();
    /// Wipes the caches behind the HUD, when the setting `is_clear_cache` allows.
    void cleanCache();
    /// The current page in the outside browser of `BrowserType`, when `JSControlOpenUrl` allows.
    void openURLWithBrowser();
    void askToCloseApp();
    void connectSignals();
    void listRowSelected(bool left, const QVariantMap& row);
    /// Runs a script of the settings or a floating item in the current web view.
    void runScript(const QString& script);
    void loadHomePage();

    TabBarHost* m_tabs = nullptr;

    PWKWebView* m_container = nullptr;
    CustomNavBar* m_navView = nullptr;
    QWidget* m_bottomView = nullptr;
    QWidget* m_showMenuView = nullptr;
    LoadFailPage* m_failPage = nullptr;
    NavBarFunctionLists* m_lists = nullptr;
    BottomStrip* m_strip = nullptr;
    QPointer<QVariantAnimation> m_barMove;
    QMetaObject::Connection m_networkWatch;
};
