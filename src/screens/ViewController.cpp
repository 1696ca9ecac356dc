/*
 * Runs one web page screen: it loads the start page into m_container and keeps the navigation bar,
 * the bottom distances and the fail page in step with it. viewDidLoad builds the pieces; after
 * that rotation, status bar, scrolling and page commands change the values in constraints, and
 * layOut turns those into geometry. Broadcasts from NotificationCenter reach each page, so the tab
 * handlers first compare pageIndex with the index meant. Looks a page sets for itself are marked
 * by the change flags and undone in webViewDidStartLoad when a page without preferences of its own
 * begins to load.
 */
#include "screens/ViewController.h"
#include "services/device/NetWorkState.h"

#include "web/commands/CacheManager.h"

#include "base/UserDefaults.h"

#include "base/Bundle.h"
#include "base/Colour.h"
#include "base/DeviceIdentity.h"
#include "base/Http.h"
#include "base/Settings.h"
#include "platform/CellularData.h"
#include "platform/Device.h"
#include "platform/Location.h"
#include "platform/Platform.h"
#include "platform/Reachability.h"
#include "platform/UrlOpener.h"
#include "screens/AboutViewController.h"
#include "screens/BottomStrip.h"
#include "screens/CustomNavBar.h"
#include "screens/FunctionCodes.h"
#include "screens/GXViewController.h"
#include "screens/LoadFailPage.h"
#include "screens/LocalPages.h"
#include "screens/NavBarFunctionList.h"
#include "screens/PageShareProbe.h"
#include "screens/PageTitle.h"
#include "screens/QRCodeResultController.h"
#include "screens/SavedCookies.h"
#include "ui/Alerts.h"
#include "ui/Motion.h"
#include "ui/NavigationStack.h"
#include "ui/Notch.h"
#include "ui/PhoneWindow.h"
#include "ui/StatusBar.h"
#include "web/ChromeFlags.h"
#include "web/commands/AppCommands.h"
#include "web/commands/CacheCommands.h"

#include <QCoreApplication>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QResizeEvent>
#include <algorithm>

namespace {

using function_codes::hasFunction;

/// The room below a page under a translucent tab bar: the bar's own height.
constexpr int kTabBarInset = 49;

/// Every page hears the same network loss; only the first to hear it asks, and the next
/// loss may ask again once the network has come back.
bool& lossAlertShown() {
    static bool shown = false;
    return shown;
}

// Missing preferences and a missing key both give an empty string, so callers need one test for
// "not set".
QString preference(const std::optional<QVariantMap>& preferences, const char* key) {
    if (!preferences) return {};
    return preferences->value(QLatin1String(key)).toString();
}

bool showsPageBar(const std::optional<QVariantMap>& preferences) {
    return preference(preferences, "NavBarShow") == QLatin1String("1");
}

QImage bundleImage(const QString& name) {
    if (name.isEmpty()) return {};
    return Bundle::main().image(name);
}

/// A page's colour text as the title takes it; text of the wrong length gives the label's
/// default colour.
QColor pageColour(const QString& text) {
    return colour::colorWithHexString(text, 1).value_or(QColor(Qt::black));
}

} // namespace

ViewController::ViewController(QWidget* parent) : ui::Screen(parent) {}

ViewController::~ViewController() {
    // The fail page's web view goes while its widget is still a child here.
    delete m_failPage;
    // The container is a child widget and is still alive here; without this it could call back
    // into a screen whose own part is already destroyed.
    if (m_container) {
        m_container->setDelegate(nullptr);
        m_container->setJsDelegate(nullptr);
    }
}

// This and the accessors below give null until viewDidLoad has made the piece behind them, so code
// that can run earlier has to check.
QLabel* ViewController::titleLabel() const {
    return m_navView ? m_navView->titleLabel() : nullptr;
}
NavBarButton* ViewController::leftButton() const {
    return m_navView ? m_navView->leftButton() : nullptr;
}
NavBarButton* ViewController::rightBtn() const {
    return m_navView ? m_navView->rightButton() : nullptr;
}
NavBarLine* ViewController::navBarLineView() const {
    return m_navView ? m_navView->lineView() : nullptr;
}
platform::WebView* ViewController::errorWebView() const {
    return m_failPage ? m_failPage->errorWebView() : nullptr;
}

// MARK: load

// A new build ships new bundle files: what the caches hold of the old ones goes.
void ViewController::cleanCachesOfAnOldBuild() {
    if (!settings::isOn(QStringLiteral("isReadResource"))) return;
    const QString build =
        Bundle::main().infoDictionary().value(QStringLiteral("CFBundleVersion")).toString();
    UserDefaults& defaults = UserDefaults::standard();
    // The last build seen is kept in the defaults, which all pages share: the first page to load
    // after a change of build cleans, and the pages after it find the values equal.
    if (defaults.string(QStringLiteral("myBundleVersion")) == build) return;
    defaults.setObject(QStringLiteral("myBundleVersion"), build);
    CacheManager::cleanCache();
}

// The order matters. setUpNavBar needs m_navView and statusBarHeight, the strip needs tabbarAlpha,
// and the fail page must exist before the delegate is set, since webViewDidFailLoad uses it
// unchecked. layOut runs last, when the pieces and their distances are there.
void ViewController::viewDidLoad() {
    cleanCachesOfAnOldBuild();
    isLocalHTML = LocalPages::getIsLocalHTML(m_beginUrl);
    const bool tabMode = settings::isOn(QStringLiteral("is_bottom_menu"));
    // Tab mode turns this on whatever the setting says; applyBottomDistances then reserves the
    // bottom inset on notched devices.
    iphonexBottom = settings::isOn(QStringLiteral("iphonexBottom")) || tabMode;

    m_container = new PWKWebView(this);
    m_navView = new CustomNavBar(this);
    m_bottomView = new QWidget(this);
    m_bottomView->setAutoFillBackground(true);
    QPalette bottomPalette = m_bottomView->palette();
    bottomPalette.setColor(QPalette::Window,
                           setting::directColour(settings::value(QStringLiteral("iPhoneXColor"))));
    m_bottomView->setPalette(bottomPalette);
    // The coloured bottom area goes to the back so that it does not cover its siblings.
    m_bottomView->lower();
    m_showMenuView = new QWidget(this);
    m_showMenuView->hide();

    if (auto* window = ui::PhoneWindow::current())
        connect(window, &ui::PhoneWindow::interfaceOrientationChanged, this,
                &ViewController::statusBarOrientationChange);
    connect(&NotificationCenter::instance(), &NotificationCenter::statusBarHidden, this,
            &ViewController::statusBarHidden);
    connect(&NotificationCenter::instance(), &NotificationCenter::tabbarcolor, this,
            &ViewController::changeTabbarBgColor);
    connect(&NotificationCenter::instance(), &NotificationCenter::functionPWKWebview, this,
            &ViewController::functionPWKWebview);
    connectSignals();

    // Read before setUpNavBar, which switches the bar's scroll hiding off again when there is no
    // bar to hide.
    scorllHiddenNavbar = settings::isOn(QStringLiteral("SlideHideNavLayout"));
    scorllHiddenTabbar = settings::isOn(QStringLiteral("SlideHideTabLayout"));

    const double alpha = settings::number(QStringLiteral("NavBarAlpha"));
    statusBarHeight = statusBarFrameHeight();
    setUpNavBar(alpha);

    tabbarAlpha = float(settings::number(QStringLiteral("TabbarAlpha")));
    // The screen may have no size yet at this point, so the window's size decides between upright
    // and landscape. Equal sides count as upright.
    QSize view = size();
    if (view.isEmpty() && ui::PhoneWindow::current()) view = ui::PhoneWindow::current()->size();
    applyBottomDistances(view.height() >= view.width(), true);
    // In tab mode the tab bar controller draws the strip.
    if (!tabMode && settings::isOn(QStringLiteral("is_copyrightBtn"))) {
        m_strip = new BottomStrip(this, tabbarAlpha);
        // The strip owns the red packet; these copies let the screen's own fields follow it.
        connect(m_strip, &BottomStrip::redPacketChanged, this, [this] {
            hongbaoURL = m_strip->hongbaoURL;
            hongbaoTitle = m_strip->hongbaoTitle;
            redpacketID = m_strip->redpacketID;
        });
    }

    _urlStr = m_beginUrl;
    m_failPage = new LoadFailPage(this);
    connect(m_failPage, &LoadFailPage::retryRequested, this, &ViewController::localReload);

    // Set before the first load, so that its start, finish or failure is already heard here.
    m_container->setDelegate(this);
    m_container->setJsDelegate(this);
    // A negative value means that none was chosen for this container yet; one set earlier is kept.
    if (m_container->navAlpha < 0) m_container->navAlpha = alpha;

    // In tab mode a remote page whose m_loadUrl is off waits: tabBarClick loads it on the first
    // tap, when currentIndex is still empty. A local page is loaded here in either mode.
    if (!(tabMode && !m_loadUrl) && !isLocalHTML)
        m_container->myWebView()->load(encodedStartUrl(_urlStr));
    if (isLocalHTML)
        m_container->myWebView()->load(
            urlForResourcePath(LocalPages::getHtmlPathWithLocalHtml(m_beginUrl)));
    // Read to see that it is there; applying it would bring back cookies a site deleted.
    saved_cookies::loadSavedCookies();

    if (alpha == 0) {
        m_navView->setCanTouch(false);
        m_navView->titleLabel()->hide();
    }
    connect(m_navView->leftButton(), &QAbstractButton::clicked, this,
            &ViewController::showLetfView);
    connect(m_navView->rightButton(), &QAbstractButton::clicked, this, &ViewController::showMenu);
    isObserver = false;

    NavBarFunctionLists::Host lists;
    // The lists get functions instead of values, so each call reads the bar, the buttons and the
    // orientation as they are at that moment.
    lists.view = this;
    // QRect::bottom() is one less than y plus height, hence the 1: a bar from 0 with height 64
    // gives 63 + 1 = 64.
    lists.navBottom = [this] { return m_navView ? m_navView->geometry().bottom() + 1 : 0; };
    lists.bar = [this]() -> QWidget* { return m_navView; };
    lists.orientationCode = [this] { return orientationCode(); };
    lists.button = [this](NavBarFunctionLists::Side side) -> QWidget* {
        return side == NavBarFunctionLists::Side::Left ? static_cast<QWidget*>(leftButton())
                                                       : static_cast<QWidget*>(rightBtn());
    };
    m_lists = new NavBarFunctionLists(std::move(lists), this);
    connect(m_lists, &NavBarFunctionLists::rowSelected, this,
            [this](nav_list_geometry::Side side, const QVariantMap& row) {
                listRowSelected(side == nav_list_geometry::Side::Left, row);
            });

    layOut();
    // The view loads as it first appears: pieces made now must be shown by hand.
    m_container->show();
    m_navView->show();
    m_bottomView->show();
    if (m_strip) m_strip->show();
}

void ViewController::connectSignals() {
    auto& hub = NotificationCenter::instance();
    connect(&hub, &NotificationCenter::tabBarClick, this, &ViewController::tabBarClick);
    connect(&hub, &NotificationCenter::tabBarFunctionClick, this,
            &ViewController::tabBarFunctionClick);
    connect(&hub, &NotificationCenter::qrCodeResult, this, &ViewController::QRCodeResult);
    connect(&hub, &NotificationCenter::qrCodeResult12, this, &ViewController::QRCodeResult12);
    connect(&hub, &NotificationCenter::suspersionBtnClick, this,
            &ViewController::suspersionBtnClick);
    connect(&hub, &NotificationCenter::setCopyrightBtn, this, &ViewController::setCopyrightBtn);
}

void ViewController::viewWillDisappear(bool animated) {
    ui::Screen::viewWillDisappear(animated);
    hiddenNavFunctionList();
}

// Takes the measures for the first layout from statusBarHeight, the settings and alpha, and then
// dresses the bar. With navBarHideen set, the view stays as a plain area in the status bar's
// colour, without line or title.
void ViewController::setUpNavBar(double alpha) {
    const bar_layout::LoadBar bar =
        bar_layout::loadBar(statusBarHeight, settings::isOn(QStringLiteral("is_nav_menu")), alpha);
    navBarHeight = bar.navBarHeight;
    navBarHideen = bar.navBarHideen;
    constraints.leftBtnTop = bar.leftBtnTop;
    constraints.navHight = bar.navHight;
    constraints.webViewTop = bar.webViewTop;
    QLabel* title = m_navView->titleLabel();
    NavBarLine* line = m_navView->lineView();

    if (!navBarHideen) {
        applyTitleColour(m_titleColor);
        // Zero means the setting is absent, and the label keeps its own font size.
        if (const double size = settings::number(QStringLiteral("NavBarTitleFont")); size != 0) {
            QFont font = title->font();
            font.setPixelSize(int(size));
            title->setFont(font);
        }
        const QString type = settings::text(QStringLiteral("navBackgroundType"));
        if (type == QLatin1String("1")) {
            m_navView->setContents(imageByApplyingAlpha(
                alpha, bundleImage(settings::text(QStringLiteral("navBackgroundImageiOS")))));
        } else if (type == QLatin1String("0")) {
            m_navView->setBackgroundColour(m_navBgColor);
            // Remembered as the colour restoreNavBackground returns to after a page has changed
            // the bar for itself.
            navForeverColor = m_navBgColor;
        }
        const bool showTitle = settings::isOn(QStringLiteral("isNavTitle"));
        title->setVisible(showTitle);
        if (showTitle && !this->title().isEmpty()) title->setText(this->title());
        // The separating line belongs to an opaque bar; with any lower alpha it is hidden.
        line->setVisible(alpha >= 1);
        restoreConfiguredButton(Side::Left);
        restoreConfiguredButton(Side::Right);
        line->setColour(
            setting::directColour(settings::value(QStringLiteral("NavBarLineColor")), alpha));
    } else {
        line->hide();
        m_navView->setBackgroundColour(
            setting::directColour(settings::value(QStringLiteral("StatusBarColor")), alpha));
        title->hide();
        // There is no bar for a scroll to hide or bring back, so the scroll code must leave it
        // alone.
        scorllHiddenNavbar = false;
    }
}

// Works out the page's bottom distance twice, for a hidden and for a shown tab bar, and keeps
// both, so that jsHiddenTabbar and the scroll code can switch between them without measuring
// again. It changes constraints but does not lay out; the caller calls layOut afterwards.
void ViewController::applyBottomDistances(bool portrait, bool atLoad) {
    bar_layout::BottomSettings bottom;
    bottom.tabMode = settings::isOn(QStringLiteral("is_bottom_menu"));
    bottom.copyrightBtn = settings::isOn(QStringLiteral("is_copyrightBtn"));
    bottom.tabbarAlpha = tabbarAlpha;
    bottom.bottomMenuHeight = int(settings::integer(QStringLiteral("bottom_menu_height")));
    // The inset is reserved when both hold: the setting (or tab mode) asks for it and the device
    // has a notch.
    bottom.reserveInset = iphonexBottom && ui::deviceIsNotched();
    const bar_layout::BottomDistances distances = bar_layout::bottomDistances(bottom, portrait);
    tabBarHiddenHeight = distances.tabBarHiddenHeight;
    tabBarNotHiddenHeight = distances.tabBarNotHiddenHeight;
    // Until the tab bar controller places its bar, the bar counts as shown.
    constraints.webViewBottom =
        atLoad ? bar_layout::webViewBottomAtLoad(bottom, distances)
               : bar_layout::webViewBottomAfterRotation(bottom, distances, false);
}

void ViewController::layOut() {
    // A resize can arrive before viewDidLoad has built the pieces.
    if (!m_navView) return;
    const bar_layout::Frames frames = bar_layout::frames(size(), constraints);
    m_container->setGeometry(frames.container);
    if (auto* fail = errorWebView()) {
        fail->widget()->setGeometry(frames.container);
        // Under the container the fail page is covered as long as the container shows.
        // webViewDidFailLoad uncovers it by hiding the container, and the next load covers it
        // again, so neither has to touch this widget.
        fail->widget()->stackUnder(m_container);
        fail->widget()->show();
    }
    m_bottomView->setGeometry(frames.bottomView);
    m_navView->place(frames);
    // The strip sits on the page's bottom edge, in the room its bottom distance leaves.
    if (m_strip) m_strip->setGeometry(0, frames.container.bottom() + 1, width(), 20);
    if (m_lists) m_lists->layOut();
}

void ViewController::resizeEvent(QResizeEvent* event) {
    ui::Screen::resizeEvent(event);
    layOut();
}

// MARK: orientation and status bar

int ViewController::orientationCode() const {
    if (auto* window = ui::PhoneWindow::current())
        return bar_layout::statusBarOrientationCode(window->interfaceOrientation());
    // Without a window the shape decides: 3 for wider than high, 1 otherwise, a square included.
    // isLandscapeNow counts 3 and 4 as landscape, so both sources fit it.
    return width() > height() ? 3 : 1;
}

bool ViewController::isLandscapeNow() const {
    const int code = orientationCode();
    return code == 3 || code == 4;
}

// The window's status bar has the first word; the chrome flags are asked when there is no window,
// and with neither the bar counts as shown.
bool ViewController::statusBarHiddenNow() const {
    if (auto* window = ui::PhoneWindow::current()) return window->statusBar()->isBarHidden();
    const ChromeFlags* flags = ChromeFlags::current();
    return flags && flags->statusBarHiddenNow();
}

int ViewController::statusBarFrameHeight() const {
    if (auto* window = ui::PhoneWindow::current()) return window->statusBar()->barHeight();
    return ui::statusBarHeight(ui::deviceIsNotched(), isLandscapeNow(), false);
}

// The container hides the status bar for landscape and shows it again upright unless a page
// hid it. The turn reaches the container and this screen in no fixed order, so the bar takes
// the height the status bar will have rather than the one it has in the middle of the turn.
int ViewController::statusBarHeightAfterTurn(bool landscape) const {
    const ChromeFlags* flags = ChromeFlags::current();
    const bool hidden = landscape || (flags && flags->statusBarHiddenNow());
    return ui::statusBarHeight(ui::deviceIsNotched(), landscape, hidden);
}

void ViewController::statusBarOrientationChange() {
    if (!m_navView) return;
    const ChromeFlags* flags = ChromeFlags::current();
    bar_layout::RotationInputs in;
    in.orientation = orientationCode();
    in.changeOri = changeOri;
    // Orientation 2 takes the height the status bar has now; the other codes take the height
    // computed for the end of the turn.
    in.statusBarHeight =
        in.orientation == 2 ? statusBarFrameHeight() : statusBarHeightAfterTurn(isLandscapeNow());
    in.navBarHideen = navBarHideen;
    in.notched = ui::deviceIsNotched();
    in.currentSBarHidden = flags && flags->statusBarHiddenNow();
    in.navAlpha = m_container->navAlpha;
    const bar_layout::RotationLayout out = bar_layout::rotationLayout(in);
    // The mark stands for a single turn. It is already copied into the inputs above and must not
    // affect the next one.
    changeOri = false;
    statusBarHeight = out.statusBarHeight;
    navBarHeight = out.navBarHeight;
    // The new heights are kept even when the bar stays where it is, because later moves such as
    // jsHiddenNavBar measure from them.
    if (!out.moveBar) return;
    // Fields left empty in the result mean "keep the present value", so each is tested before it
    // is taken over.
    if (out.leftBtnTop) constraints.leftBtnTop = *out.leftBtnTop;
    if (out.buttonInset) constraints.leftBtnL = constraints.rightBtnR = *out.buttonInset;
    if (out.bottomPortrait) applyBottomDistances(*out.bottomPortrait, false);
    constraints.navHight = out.navHight;
    constraints.webViewTop = out.webViewTop;
    layOut();
}

void ViewController::statusBarHidden(bool barHidden) {
    // Stored before the test below, so a change heard before the bar exists is still known to
    // jsHiddenNavBar later.
    isStatusBarHidden = barHidden;
    if (!m_navView) return;
    // A bar move under way was measured for the status bar as it was: it ends now, and the
    // bar is laid out for the one there is.
    finishBarMove();
    const bar_layout::StatusBarLayout out = bar_layout::statusBarLayout(
        barHidden, ui::deviceIsNotched(), navBarHideen, width() > height());
    if (out.leftBtnTop) constraints.leftBtnTop = *out.leftBtnTop;
    constraints.navHight = out.navHight;
    layOut();
}

void ViewController::keyboardWillShow() {
    keyboardShow = true;
    // The page's offset is kept as the keyboard rises, and keyboardWillHide puts it back, which
    // undoes scrolling done in between.
    if (m_container) keyBoardPoint = m_container->contentOffset();
}

void ViewController::keyboardWillHide() {
    keyboardShow = false;
    if (m_container) m_container->setContentOffset(keyBoardPoint);
}

// MARK: buttons and title

void ViewController::setLeftBtnStrFunction(const QString& code) {
    setButtonCode(Side::Left, code);
}

void ViewController::setRightBtnStrFunction(const QString& code) {
    setButtonCode(Side::Right, code);
}

// Keeps the code even when no button exists yet. The button shows exactly when its code has a
// function, so an empty code hides it.
void ViewController::setButtonCode(Side side, const QString& code) {
    (side == Side::Left ? m_leftBtnStrFunction : m_rightBtnStrFunction) = code;
    if (NavBarButton* button = side == Side::Left ? leftButton() : rightBtn())
        button->setShown(hasFunction(code));
}

// Puts back the button from the settings, both code and picture. With a function configured it
// uses the button unchecked, so the bar must exist. The change flags are not touched here.
void ViewController::restoreConfiguredButton(Side side) {
    const bool left = side == Side::Left;
    const QString code = settings::text(left ? QStringLiteral("NavBarLeftBtnFunction")
                                             : QStringLiteral("NavBarRightBtnFunction"));
    setButtonCode(side, code);
    if (hasFunction(code))
        (left ? leftButton() : rightBtn())
            ->setImage(bundleImage(
                settings::text(left ? QStringLiteral("LeftBtn") : QStringLiteral("RightBtn"))));
}

void ViewController::jsCtrlNavLeftBtnFun(const QString& function, const QString& imageUrl,
                                         bool forever) {
    ctrlNavButton(Side::Left, function, imageUrl, forever);
}

void ViewController::jsCtrlNavRightBtnFun(const QString& function, const QString& imageUrl,
                                          bool forever) {
    ctrlNavButton(Side::Right, function, imageUrl, forever);
}

// A button not set for good marks its side, and webViewDidStartLoad restores that side when a page
// without preferences loads. One set for good clears the mark and so survives later loads.
void ViewController::ctrlNavButton(Side side, const QString& code, const QString& imageUrl,
                                   bool forever) {
    if (!m_navView) return;
    setButtonCode(side, code);
    (side == Side::Left ? changeLaftBtn : changeRightBtn) = !forever;
    if (hasFunction(code)) loadButtonImage(side, code, imageUrl);
}

void ViewController::loadButtonImage(Side side, const QString& code, const QString& imageUrl) {
    QPointer<NavBarButton> button = side == Side::Left ? leftButton() : rightBtn();
    // The bundled picture is named after the code: code 5 gives "5navBtn.png".
    const QString fallback = code + QStringLiteral("navBtn.png");
    const QUrl url(imageUrl);
    const QString scheme = url.scheme().toLower();
    // An empty address or a scheme other than http and https is not fetched; the bundled picture
    // is used at once.
    if (imageUrl.isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        button->setImage(bundleImage(fallback));
        return;
    }
    QNetworkReply* reply = http::manager().get(http::request(url));
    // The button is the connection's context, so a reply that arrives after the button has gone
    // does not run this.
    connect(reply, &QNetworkReply::finished, button, [reply, button, fallback] {
        reply->deleteLater();
        QImage image;
        if (reply->error() == QNetworkReply::NoError) image.loadFromData(reply->readAll());
        // A network error and data that is no picture both leave the image null, and both end in
        // the bundled picture.
        if (button) button->setImage(image.isNull() ? bundleImage(fallback) : image);
    });
}

void ViewController::applyTitleColour(const QColor& colour) {
    if (!m_navView) return;
    QLabel* title = m_navView->titleLabel();
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, colour);
    title->setPalette(palette);
}

// Gathers what page_title::titleFor needs to choose the text. progressTick tells a call during
// loading (true, from webViewLoading) from the one at the end. The container and the bar must
// exist.
void ViewController::showOwnOrPageTitle(bool progressTick) {
    platform::WebView* page = m_container->myWebView();
    page_title::Inputs in;
    in.jsTitle = jsTitle;
    in.screenTitle = title();
    in.currentUrl = page->url().toString();
    in.beginUrl = m_beginUrl;
    in.documentTitle = page->title();
    in.canGoBack = page->canGoBack();
    in.progressTick = progressTick;
    in.isNewWindows = m_container->isNewWindows;
    m_navView->titleLabel()->setText(page_title::titleFor(in));
}

void ViewController::restoreNavBackground() {
    const QString type = settings::text(QStringLiteral("navBackgroundType"));
    if (type == QLatin1String("1")) {
        // The colour a page put on the bar has to go, or it would show through a picture with an
        // alpha below 1.
        m_navView->setBackgroundColour(Qt::transparent);
        m_navView->setContents(imageByApplyingAlpha(
            settings::number(QStringLiteral("NavBarAlpha")),
            bundleImage(settings::text(QStringLiteral("navBackgroundImageiOS")))));
    } else if (type == QLatin1String("0")) {
        // The picture is cleared before the lasting colour is set. That colour is the configured
        // one, or the latest one set with forever.
        m_navView->setContents({});
        m_navView->setBackgroundColour(navForeverColor);
    }
    changeNavColor = false;
}

// MARK: container events

std::optional<bool> ViewController::webView(PWKWebView*, const platform::NavigationAction&) {
    return true;
}

// Gives the bar the look of the page that begins to load. With preferences the page's orientation,
// title, colours and buttons are applied; without them the lasting values return. It also brings
// the container back after a failed load.
void ViewController::webViewDidStartLoad(PWKWebView* container) {
    hiddenNavFunctionList();
    const std::optional<QVariantMap>& page = container->preloadDic;
    ChromeFlags* flags = ChromeFlags::current();
    const std::optional<QString> forever = flags ? flags->foreverOrientationCode() : std::nullopt;
    const bool navMenu = settings::isOn(QStringLiteral("is_nav_menu"));
    if (page) {
        const QString wanted = preference(page, "ControlOrientation");
        if (!wanted.isEmpty() && flags) {
            // "All" and "portrait" give way to an orientation a page chose for good.
            if (wanted == QLatin1String("0") || wanted == QLatin1String("1")) {
                if (forever && *forever != wanted) flags->setScreenOrientation(wanted.toInt());
            } else {
                flags->setScreenOrientation(wanted.toInt());
            }
        }
        if (navMenu && showsPageBar(page)) {
            if (const QString text = preference(page, "Title"); !text.isEmpty())
                m_navView->titleLabel()->setText(text);
            applyTitleColour(pageColour(preference(page, "TitleColor")));
            for (const Side side : {Side::Left, Side::Right}) {
                const bool left = side == Side::Left;
                // Each side has three cases: "-2" asks for the button from the settings, a code
                // without a function hides the button and marks the side as changed, and a real
                // function shows the page's own button, also marked, because forever is false.
                const QString code = preference(page, left ? "LeftBarFun" : "RightBarFun");
                if (code == QLatin1String("-2")) {
                    restoreConfiguredButton(side);
                } else if (!hasFunction(code)) {
                    setButtonCode(side, {});
                    (left ? changeLaftBtn : changeRightBtn) = true;
                } else {
                    ctrlNavButton(side, code, preference(page, left ? "LeftBarImg" : "RightBarImg"),
                                  false);
                }
            }
        }
    } else if (navMenu) {
        QString here = QString::number(orientationCode());
        if (here == QLatin1String("3")) here = QStringLiteral("2");
        if (flags && forever && *forever != here) {
            flags->setScreenOrientation(forever->toInt());
        } else if (flags && !forever && here != QLatin1String("1") && here != QLatin1String("0")) {
            flags->setScreenOrientation(0);
            // Marks the turn just asked for; statusBarOrientationChange hands the mark to the
            // layout and clears it.
            changeOri = true;
        }
        // m_titleColor also holds a colour set through jsChangeNavbarString, so such a colour
        // outlives the page that set it.
        applyTitleColour(m_titleColor);
        // Each flag brings back its own button only, so a button set for good stays.
        if (changeLaftBtn) restoreConfiguredButton(Side::Left);
        if (changeRightBtn) restoreConfiguredButton(Side::Right);
        // The flag is set for a colour that was not chosen for good, so a lasting colour is left
        // in place.
        if (changeNavColor) restoreNavBackground();
    }
    // A failed load hides the container; showing it again covers the fail page beneath.
    container->show();
}

void ViewController::webViewDidFinishLoad(PWKWebView* container) {
    // firstLoadState is 0 before any result, 1 after a failure and 2 once a page has arrived. A
    // failure moves it on from 0 alone, so 2 stays and the retries made when the network returns
    // stop.
    firstLoadState = 2;
    saved_cookies::saveCookies();
    // A failed load may have stopped the menu's pan; a page that arrives brings it back.
    if (SideMenuHost* menu = slideContainer()) menu->setCanPanShowLeft(true);
    // At the end of a load a title is filled in when the label is still empty; text that
    // webViewLoading or a page already put there is kept.
    if (!m_navView->titleLabel()->text().isEmpty() ||
        !settings::isOn(QStringLiteral("is_nav_menu")) ||
        !settings::isOn(QStringLiteral("isNavTitle")))
        return;
    const std::optional<QVariantMap>& page = container->preloadDic;
    const QString pageTitle = preference(page, "Title");
    // The page's configured title counts when it is not empty and the page shows the bar;
    // otherwise the title rules choose.
    if (page && !pageTitle.isEmpty() && showsPageBar(page)) {
        m_navView->titleLabel()->setText(pageTitle);
    } else {
        showOwnOrPageTitle(false);
    }
}

// Works while a page is loading. Unlike webViewDidFinishLoad it sets the title even when there
// already is one, so the text follows the page as it becomes known.
void ViewController::webViewLoading(PWKWebView* container) {
    if (!m_navView) return;
    const std::optional<QVariantMap>& page = container->preloadDic;
    if (settings::isOn(QStringLiteral("is_nav_menu")) &&
        settings::isOn(QStringLiteral("isNavTitle"))) {
        const bool pageBar = page && showsPageBar(page);
        applyTitleColour(pageBar ? pageColour(preference(page, "TitleColor")) : m_titleColor);
        const QString pageTitle = preference(page, "Title");
        if (pageBar && !pageTitle.isEmpty()) {
            m_navView->titleLabel()->setText(pageTitle);
        } else {
            showOwnOrPageTitle(true);
        }
    }
    if (settings::number(QStringLiteral("TabbarAlpha")) < 1 &&
        settings::isOn(QStringLiteral("is_bottom_menu"))) {
        // The page runs under the translucent bar and can scroll its end clear of it.
        constraints.webViewBottom = tabBarHiddenHeight;
        layOut();
        container->myWebView()->setBottomInset(kTabBarInset);
    }
    // snapBars sets these two marks, so bars that a scroll hid come back with the next load, while
    // a bar hidden by a page's command alone is not brought back here.
    if (scorllHiddenNavbar && scrolHiddenNav) {
        scrolHiddenNav = false;
        jsHiddenNavBar(false);
    }
    if (scorllHiddenTabbar && scrolHiddenTab) {
        scrolHiddenTab = false;
        jsHiddenTabbar(false);
    }
}

// A failure either shows the fail page or, on a first launch with nothing loaded so far, leaves
// the screen as it is and waits for the network.
void ViewController::webViewDidFailLoad(PWKWebView* container, const platform::LoadError& error) {
    if (firstLoadState == 0) firstLoadState = 1;
    if (KeyChainStore::getFirstLoad().value_or(QString()) == QLatin1String("1") &&
        firstLoadState == 1) {
        // A first launch shows no fail page; the page comes when the network does.
        isReachable = false;
        watchNetwork();
        return;
    }
    m_failPage->showError(error);
    // Uncovers the fail page, which layOut places and shows below the container.
    container->hide();
    layOut();
    // Over a failed page with history the pan is the page's way back, not the menu's.
    if (settings::isOn(QStringLiteral("is_bottom_menu")))
        if (SideMenuHost* menu = slideContainer())
            menu->setCanPanShowLeft(!container->myWebView()->canGoBack());
}

void ViewController::watchNetwork() {
    // One connection is enough: each further failure comes through here too, and a second
    // connection would load the start page twice.
    if (m_networkWatch) return;
    auto* reachability = platform::Platform::current().reachability;
    if (!reachability) return;
    m_networkWatch = connect(reachability, &platform::Reachability::changed, this, [this] {
        auto* network = platform::Platform::current().reachability;
        if (!network) return;
        const bool reachable = network->isReachable();
        // Acts on the moment the network returns; repeated reports of a reachable network do
        // nothing.
        const bool cameBack = reachable && !isReachable;
        isReachable = reachable;
        // Once a page has arrived, a returning network must not replace it with the start page.
        if (cameBack && firstLoadState != 2) loadStartPage();
    });
}

void ViewController::loadStartPage() {
    if (m_container) m_container->myWebView()->load(startPageUrl(m_beginUrl, isLocalHTML));
}

void ViewController::localReload() {
    if (!m_container) return;
    platform::WebView* page = m_container->myWebView();
    // With history the current page is loaded again; without any the start page is loaded by its
    // address.
    if (page->canGoBack()) {
        page->reload();
    } else {
        loadStartPage();
    }
}

QString ViewController::webViewTitle() {
    return m_navView ? m_navView->titleLabel()->text() : QString();
}

void ViewController::setVCTitle(const QString& title) {
    if (m_navView) m_navView->titleLabel()->setText(title);
}

// MARK: scroll hiding

scroll_hiding::Chrome ViewController::scrollChrome() const {
    scroll_hiding::Chrome chrome;
    chrome.navMenu = settings::isOn(QStringLiteral("is_nav_menu"));
    chrome.hideNav = scorllHiddenNavbar;
    chrome.tabMode = settings::isOn(QStringLiteral("is_bottom_menu"));
    chrome.hideTab = scorllHiddenTabbar;
    chrome.fullBar = bar_layout::fullBarHeight(isLandscapeNow(), ui::deviceIsNotched(),
                                               statusBarHiddenNow(), navBarHeight);
    chrome.navHight = constraints.navHight;
    if (const TabBarHost* tabs = tabBarController()) chrome.tabBar = tabs->tabBarFrame();
    chrome.viewHeight = height();
    chrome.tabbarAlpha = tabbarAlpha;
    chrome.webViewBottom = constraints.webViewBottom;
    chrome.tabBarHiddenHeight = tabBarHiddenHeight;
    chrome.tabBarNotHiddenHeight = tabBarNotHiddenHeight;
    return chrome;
}

void ViewController::webViewWillBeginDragging(PWKWebView*) {
    dragScrol = true;
}

void ViewController::webViewDidScroll(PWKWebView* container) {
    // dragScrol is set when a finger begins to drag and lasts until the page rests, fling
    // included. Scrolling from other causes, such as restoring the offset after the keyboard, does
    // not move the bars.
    if (!dragScrol || !m_navView) return;
    platform::WebView* page = container->myWebView();
    // How far the page can scroll: a content height of 2000 in a container of 600 gives 1400. Zero
    // or less means that the page fits.
    const double range = page->contentsSize().height() - container->height();
    const auto step = scroll_hiding::scrollStep(scrollChrome(), container->startY,
                                                page->scrollPosition().y(), range);
    if (!step) return;
    container->startY = step->startY;
    if (step->showBars) {
        // Each bar is brought back only if the settings allow scrolling to hide it, because one of
        // the two may be excluded.
        if (scorllHiddenNavbar) jsHiddenNavBar(false);
        if (scorllHiddenTabbar) jsHiddenTabbar(false);
        return;
    }
    // Puts the page back to the given offset while the bars take up the finger's movement.
    if (step->holdOffsetY) container->setContentOffset(QPointF(0, *step->holdOffsetY));
    if (step->navHight) {
        // The finger now sets the height. The animation is stopped where it is, since
        // finishBarMove would make the bar jump to its end.
        if (m_barMove) m_barMove->stop();
        constraints.navHight = *step->navHight;
    }
    // The tab bar follows the finger; placing it shows it and moves its strip along.
    if (step->tabBar)
        if (TabBarHost* tabs = tabBarController()) tabs->placeTabBar(step->tabBar->top());
    if (step->webViewBottom) constraints.webViewBottom = *step->webViewBottom;
    // The tab bar has already been placed by its controller, so a layout is needed just for the
    // values kept here.
    if (step->navHight || step->webViewBottom) layOut();
}

void ViewController::webViewDidEndDragging(PWKWebView*, bool willDecelerate) {
    // A flung page snaps once it has come to rest.
    if (willDecelerate) return;
    // Without a fling the movement ends with the finger, so the bars settle at once.
    dragScrol = false;
    snapBars();
}

void ViewController::webViewDidEndDecelerating(PWKWebView*) {
    dragScrol = false;
    snapBars();
}

// Brings a bar that stopped part way to fully shown or fully hidden. The two bars are decided
// separately, and a bar with neither result stays as it is. A hide is also marked, so that
// webViewLoading can undo it.
void ViewController::snapBars() {
    if (!m_container) return;
    const double range = m_container->myWebView()->contentsSize().height() - m_container->height();
    const scroll_hiding::SnapResult out =
        scroll_hiding::snap(scrollChrome(), m_container->startY, range);
    if (out.nav == scroll_hiding::Snap::Show) {
        jsHiddenNavBar(false);
    } else if (out.nav == scroll_hiding::Snap::Hide) {
        jsHiddenNavBar(true);
        scrolHiddenNav = true;
    }
    if (out.tab == scroll_hiding::Snap::Show) {
        jsHiddenTabbar(false);
    } else if (out.tab == scroll_hiding::Snap::Hide) {
        jsHiddenTabbar(true);
        scrolHiddenTab = true;
    }
}

// The shared way to hide or show the bar, used by page commands, scrolling and loading.
// navBarHideen, the button's top and the line change at once; height and page top follow in the
// animation. Code that reads navBarHideen during a move therefore sees the target state.
void ViewController::jsHiddenNavBar(bool hidden) {
    if (!m_navView) return;
    bar_layout::NavBarMoveInputs in;
    in.hide = hidden;
    in.landscape = isLandscapeNow();
    in.notched = ui::deviceIsNotched();
    in.isStatusBarHidden = isStatusBarHidden;
    in.statusBarHidden = statusBarHiddenNow();
    in.navBarHeight = navBarHeight;
    in.navHight = constraints.navHight;
    in.translucent = translucentBar();
    const bar_layout::NavBarMove move = bar_layout::navBarMove(in);
    navBarHideen = hidden;
    if (move.leftBtnTop) constraints.leftBtnTop = *move.leftBtnTop;
    m_navView->lineView()->setVisible(!hidden);

    moveBar(move.seconds, move.navHight, move.webViewTop);
}

void ViewController::finishBarMove() {
    if (!m_barMove) return;
    // Jumping to the last moment applies the end values and lays out; stopping alone would leave
    // the bar part way.
    m_barMove->setCurrentTime(m_barMove->duration());
    m_barMove->stop();
}

void ViewController::moveBar(double seconds, std::optional<double> navHight,
                             std::optional<double> webViewTop) {
    // An earlier move is completed first. The new one then starts from that move's target, and two
    // animations do not write the same distances.
    finishBarMove();
    const double fromBar = constraints.navHight;
    const double fromTop = constraints.webViewTop;
    // An empty target means that this distance stays: start and end are then equal and the mix
    // does not change it.
    const double toBar = navHight.value_or(fromBar);
    const double toTop = webViewTop.value_or(fromTop);
    // A bar measured with another status bar can give a negative time: that is no move.
    const int milliseconds = int(std::max(0.0, seconds) * 1000);
    // Half a second becomes 500; zero, negative times and fractions under a millisecond end here,
    // and the target is set directly without an animation.
    if (milliseconds <= 0) {
        constraints.navHight = toBar;
        constraints.webViewTop = toTop;
        layOut();
        return;
    }
    m_barMove = ui::motion::run(this, milliseconds, QEasingCurve::InOutQuad,
                                [this, fromBar, fromTop, toBar, toTop](qreal t) {
                                    constraints.navHight = ui::motion::mix(fromBar, toBar, t);
                                    constraints.webViewTop = ui::motion::mix(fromTop, toTop, t);
                                    layOut();
                                });
}

// Judges by the line's colour, which carries the bar's alpha after setup. A fully clear line says
// nothing about the bar, so the setting decides then.
bool ViewController::translucentBar() const {
    const QColor line = m_navView ? m_navView->lineView()->colour() : QColor(Qt::transparent);
    if (line.alpha() == 0) return settings::number(QStringLiteral("NavBarAlpha")) < 1;
    return line.alphaF() < 1;
}

void ViewController::jsHiddenNavBarNonParametric() {
    // Toggles by what is on screen. With navBarHeight 64 the limit is 20: a height of 64, or one
    // part way such as 30, hides the bar, and 20 shows it.
    jsHiddenNavBar(constraints.navHight > navBarHeight - 44);
}

void ViewController::jscontrolNavbarForeverHidden() {
    jsHiddenNavBar(true);
}

// MARK: tab bar and left menu

TabBarHost* ViewController::tabBarController() const {
    if (m_tabs) return m_tabs;
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* tabs = dynamic_cast<TabBarHost*>(up)) return tabs;
    return nullptr;
}

void ViewController::jsHiddenTabbar(bool hidden) {
    TabBarHost* tabs = tabBarController();
    if (!tabs) return;
    // With an opaque bar the page's bottom edge moves along. Under a translucent bar the page
    // already runs beneath it, and its size stays.
    if (settings::number(QStringLiteral("TabbarAlpha")) == 1) {
        // alphaHiddenTabbar is set once a colour change has made the bar translucent. The page
        // then keeps the larger room even while the bar shows.
        constraints.webViewBottom =
            hidden || alphaHiddenTabbar ? tabBarHiddenHeight : tabBarNotHiddenHeight;
        layOut();
    }
    tabs->tabBarHidden(hidden);
}

void ViewController::jsHiddenTabbarNonParametric() {
    if (TabBarHost* tabs = tabBarController()) jsHiddenTabbar(!tabs->isTabBarHidden());
}

void ViewController::jscontrolTabbarForeverHidden() {
    if (tabBarController()) jsHiddenTabbar(true);
}

SideMenuHost* ViewController::slideContainer() const {
    // The search starts above the tab bar controller when that is a widget, and otherwise above
    // this screen.
    QWidget* from = dynamic_cast<QWidget*>(tabBarController());
    for (QWidget* up = from ? from->parentWidget() : parentWidget(); up; up = up->parentWidget())
        if (auto* menu = dynamic_cast<SideMenuHost*>(up)) return menu;
    return nullptr;
}

void ViewController::jsShowLeftView(bool show) {
    SideMenuHost* menu = slideContainer();
    if (!menu) return;
    if (show) {
        menu->showLeftViewController();
    } else {
        menu->closeSideBar();
    }
}

void ViewController::jsChangeTabbarBtnTitle(const TabButtonChange& change) {
    TabBarHost* tabs = tabBarController();
    // A number outside the tabs is dropped here, before it reaches the controller.
    if (!tabs || change.num < 0 || change.num >= tabs->tabCount()) return;
    TabButtonChange button = change;
    // Style "2" keeps the pictures alone and "3" the title alone. This works on a copy, so the
    // caller's change stays as it was.
    if (button.style == QLatin1String("2")) button.title.clear();
    if (button.style == QLatin1String("3")) {
        button.imageDefault.clear();
        button.imageSelect.clear();
    }
    tabs->restyleTabButton(button);
    // Zero stands for no new selection, and an empty refreshMode for no refresh. The restyling
    // comes first either way.
    if (button.selectId != 0) tabs->selectedIndex(button.selectId);
    if (!button.refreshMode.isEmpty())
        tabs->jsChangeTabbarWithIndex(button.num, button.refreshMode);
}

void ViewController::changeTabbarBgColor(const TabBarColourChange& change) {
    TabBarHost* tabs = tabBarController();
    double alpha = 0;
    // The controller's own alpha wins if it is not zero, then the one sent with the change. With
    // neither there is nothing to work from and the layout stays.
    if (tabs && tabs->tabAlpha() != 0) {
        alpha = tabs->tabAlpha();
    } else if (change.alpha) {
        alpha = change.alpha->toDouble();
    } else {
        return;
    }
    tabbarAlpha = float(alpha);
    alphaHiddenTabbar = alpha != 1;
    // An opaque bar keeps the page above it only while it shows; without tabs there is none.
    const bool barShown = tabs && !tabs->isTabBarHidden();
    constraints.webViewBottom =
        alpha != 1 || !barShown ? tabBarHiddenHeight : tabBarNotHiddenHeight;
    layOut();
}

// MARK: navigation bar look

void ViewController::jsChangeNabbarColor(const QColor& colour, bool forever) {
    if (!m_navView) return;
    // A configured picture is cleared so that the new colour can be seen.
    if (settings::text(QStringLiteral("navBackgroundType")) == QLatin1String("1"))
        m_navView->setContents({});
    changeNavColor = !forever;
    if (forever) navForeverColor = colour;
    m_navView->setBackgroundColour(colour);
}

// Colours the bar and moves just the page's top: to 0 for an opaque bar, and otherwise up by the
// status bar's height on a device without a notch. The bar's own height stays, hence the empty
// first target.
void ViewController::jsChangeNavbarAlpha(const QColor& colour, double alpha) {
    if (!m_navView) return;
    if (settings::text(QStringLiteral("navBackgroundType")) == QLatin1String("1"))
        m_navView->setContents({});
    m_navView->setBackgroundColour(colour);
    m_navView->lineView()->setVisible(alpha >= 1);
    const double bar = navBarHeight;
    if (alpha == 1) {
        // The time follows the part of the 44-point bar that shows. With navBarHeight 64, a height
        // of 64 gives 0.5 s, 42 gives 0.25 s, and 20 gives 0, which sets the place at once.
        moveBar((constraints.navHight - bar + 44) / 44 * 0.5, std::nullopt, 0.0);
    } else {
        moveBar((bar - constraints.navHight) / 44 * 0.5, std::nullopt,
                ui::deviceIsNotched() ? 0.0 : -double(statusBarFrameHeight()));
    }
}

void ViewController::jsChangeNavbarString(const QString& title,
                                          const std::optional<QColor>& colour) {
    if (!m_navView) return;
    m_navView->titleLabel()->setText(title);
    // Without a colour the text alone changes. A given colour is also remembered, and later loads
    // apply it again.
    if (!colour) return;
    m_titleColor = *colour;
    applyTitleColour(*colour);
}

void ViewController::jsChangeBeforeLineNavcolor(const QString& hexColour, double alpha) {
    if (!m_navView) return;
    NavBarLine* line = m_navView->lineView();
    if (alpha < 1) {
        line->hide();
        return;
    }
    // Text that is no colour gives a clear line, and translucentBar then falls back to the
    // configured alpha.
    line->setColour(colour::colorWithHexString(hexColour, 1).value_or(QColor(Qt::transparent)));
    line->show();
}

// MARK: reachability

void ViewController::reachabilityChanged() {
    auto* reachability = platform::Platform::current().reachability;
    if (!isObserver || !reachability) return;
    if (reachability->isReachable()) {
        // The network is back, so the next loss may ask again, whichever page hears of it.
        lossAlertShown() = false;
        // Loads again when the first load failed and nothing has arrived since; reloadSelf limits
        // this to the page whose index matches its currentIndex.
        if (!isReachable && firstLoadState == 1) reloadSelf();
        isReachable = true;
        return;
    }
    isReachable = false;
    if (lossAlertShown()) return;
    lossAlertShown() = true;
    ui::showAlert(
        ui::Alert{QStringLiteral("网络连接异常"),
                  QStringLiteral("无法连接到网络，是否前去设置？"),
                  {ui::AlertButton::cancel(),
                   ui::AlertButton{QStringLiteral("设置"), ui::AlertButton::Style::Default, [] {
                                       if (auto* opener = platform::Platform::current().opener)
                                           opener->openSettings();
                                   }}}});
}

// MARK: tab and shell signals

int ViewController::pageIndex() const {
    const GXViewController* tabs = GXViewController::enclosing(this);
    return tabs ? tabs->indexOfPage(this) : 0;
}

int ViewController::selectedTabIndex() const {
    const GXViewController* tabs = GXViewController::enclosing(this);
    return tabs ? tabs->selectedPage() : 0;
}

void ViewController::loadHomePage() {
    if (m_container) m_container->myWebView()->load(startPageUrl(m_beginUrl, isLocalHTML));
}

void ViewController::reloadSelf() {
    if (pageIndex() == function_codes::integerValue(currentIndex)) loadHomePage();
}

void ViewController::tabBarClick(const QString& index, const QVariantMap& userInfo) {
    // Stored before the test, on each page that hears the signal: suspersionBtnClick later
    // compares it with the page's own index to find the page in front.
    SuspersionShowIndex = index;
    if (!m_container || pageIndex() != function_codes::integerValue(index)) return;
    // currentIndex is filled at the end of this method, so an empty one marks the first tap on
    // this page. It loads the start page whatever the refresh mode says.
    if (currentIndex.isEmpty()) {
        loadHomePage();
    } else {
        const QString mode = setting::text(userInfo.value(QStringLiteral("refreshMode")));
        platform::WebView* page = m_container->myWebView();
        // On later taps "1" reloads, "2" returns to the start page and "0" calls resetLastPage;
        // another value leaves the page as it is.
        if (mode == QLatin1String("1")) {
            page->reload();
        } else if (mode == QLatin1String("2")) {
            const QString local =
                isLocalHTML ? LocalPages::getHtmlPathWithLocalHtml(m_beginUrl) : QString();
            if (!local.isEmpty()) {
                page->load(urlForResourcePath(local));
            } else {
                m_container->backtToHome(encodedStartUrl(m_beginUrl).toString(QUrl::FullyEncoded));
            }
        } else if (mode == QLatin1String("0")) {
            m_container->resetLastPage(page);
        }
    }
    currentIndex = index;
}

void ViewController::tabBarFunctionClick(const QVariantMap& object) {
    using function_codes::Action;
    const QString previous = setting::text(object.value(QStringLiteral("previousIndex")));
    // A function tab has no page to act on here: the page that was in front before the tap, named
    // by previousIndex, carries the function out.
    if (!m_container || pageIndex() != function_codes::integerValue(previous)) return;
    const QString code = setting::text(object.value(QStringLiteral("function")));
    platform::WebView* page = m_container->myWebView();
    switch (function_codes::actionFor(function_codes::Reader::TabBarFunctionClick, code)) {
    // An address that confinedOutsideUrl turns down gives no value, and the present page stays.
    case Action::LoadJumpUrl:
        // The address comes from the settings' rows; it is still confined to what pages load.
        if (const auto url =
                confinedOutsideUrl(setting::text(object.value(QStringLiteral("jumpUrl")))))
            page->load(*url);
        break;
    case Action::LinkOrScript: {
        const QString url = setting::text(object.value(QStringLiteral("url")));
        // The part before the first colon is the scheme: "tel:123" gives "tel". Text without a
        // colon is returned whole, which is why the colon is tested again before loading.
        const QString scheme = url.section(QLatin1Char(':'), 0, 0).toLower();
        if (scheme == QLatin1String("tel") || scheme == QLatin1String("mailto") ||
            scheme == QLatin1String("sms")) {
            if (url.contains(QLatin1Char(':'))) page->load(QUrl(url));
        } else {
            // Whatever has none of the three schemes is run in the page as a script.
            runScript(url);
        }
        break;
    }
    default:
        // The other codes mean here what they mean on the bar.
        navBarFuntion(code);
        break;
    }
}

void ViewController::QRCodeResult(const QVariantMap& object) {
    const QString address = setting::text(object.value(QStringLiteral("urlString")));
    const QString title = setting::text(object.value(QStringLiteral("title")));
    if (!title.isEmpty() && m_navView) m_navView->titleLabel()->setText(title);
    // Just the page of the selected tab opens the address or shows the alert; otherwise each page
    // would do so.
    if (!m_container || pageIndex() != selectedTabIndex()) return;
    // A scanned web address is loaded in this page if it passes the confinement, and is dropped
    // silently if not. Other text is shown in an alert.
    if (address.startsWith(QLatin1String("http"))) {
        if (const auto url = confinedOutsideUrl(address)) m_container->myWebView()->load(*url);
        return;
    }
    ui::showAlert(ui::Alert{QString(), address, {ui::AlertButton::ok()}});
}

void ViewController::QRCodeResult12(const QVariantMap& object) {
    const QString address = setting::text(object.value(QStringLiteral("urlString")));
    const QString title = setting::text(object.value(QStringLiteral("title")));
    if (!title.isEmpty() && m_navView) m_navView->titleLabel()->setText(title);
    if (!m_container || pageIndex() != selectedTabIndex()) return;
    if (address.startsWith(QLatin1String("http"))) {
        // The difference from QRCodeResult: the address opens in a screen of its own and this page
        // stays where it is.
        goToQRVCWithURL(address);
        return;
    }
    ui::showAlert(ui::Alert{QString(), address, {ui::AlertButton::ok()}});
}

void ViewController::goToQRVCWithURL(const QString& address) {
    // Every opener of a secondary page takes the bar's colours from the settings there.
    QRCodeResultController::pushWithUrl(navigationStack(), address);
}

void ViewController::suspersionBtnClick(const QVariantMap& userInfo) {
    if (!m_container || pageIndex() != function_codes::integerValue(SuspersionShowIndex)) return;
    const QString code = setting::text(userInfo.value(QStringLiteral("floatMenuItemFunction")));
    // Code "11" carries its own script in the item; the other codes mean what they mean on the
    // navigation bar.
    if (code == QLatin1String("11")) {
        runScript(setting::text(userInfo.value(QStringLiteral("floatMenuItemJs"))));
    } else {
        navBarFuntion(code);
    }
}

// MARK: red packet

void ViewController::setCopyrightBtn(const QVariantMap& object) {
    // With a strip the values go through it, and its redPacketChanged signal fills the fields
    // here. Without one they are written directly, unless the link is fixed.
    if (m_strip) {
        m_strip->setCopyrightBtn(object);
        return;
    }
    if (BottomStrip::fixedLink()) return;
    hongbaoTitle = object.value(QStringLiteral("urlStr")).toString();
    hongbaoURL = object.value(QStringLiteral("url")).toString();
    redpacketID = object.value(QStringLiteral("redpacketID")).toString();
}

void ViewController::getHongBao() {
    if (m_strip) {
        m_strip->getHongBao();
        return;
    }
    // The reply may come after the screen has gone, so the pointer is tested before the fields are
    // written.
    QPointer<ViewController> self(this);
    BottomStrip::requestRedPacket(this, redpacketID, [self](const QVariantMap& reply) {
        // The reply is judged when it arrives: one that is not for the current packet, or that
        // finds a fixed link, leaves the fields alone.
        if (!self || !BottomStrip::isCurrentPacket(reply) || BottomStrip::fixedLink()) return;
        auto text = [&reply](const char* key) {
            const QVariant value = reply.value(QString::fromLatin1(key));
            // A value of another type counts as empty text and is not converted, so a number or a
            // map does not end up as an address or a title.
            return value.typeId() == QMetaType::QString ? value.toString() : QString();
        };
        self->hongbaoURL = text("url");
        self->hongbaoTitle = text("title");
        self->redpacketID = text("redpacket_id");
    });
}

// MARK: Wi-Fi check

namespace {

/// Wi-Fi is off and the app may not use cellular data: one question a run, whichever page
/// hears it first.
bool& wifiAlertShown() {
    static bool shown = false;
    return shown;
}

} // namespace

// Asks about Wi-Fi when cellular data is restricted and no network name is found. The restriction
// state comes through a callback, so the tests are made when it reports and not when this is
// called.
void ViewController::network() {
    platform::CellularData* cellular = platform::Platform::current().cellular;
    if (!cellular) return;
    QPointer<ViewController> self(this);
    cellular->startRestrictionUpdates([self](platform::CellularRestriction state) {
        if (!self || state != platform::CellularRestriction::Restricted) return;
        const std::optional<QVariantMap> wifi = self->fetchWifiSSIDInfo();
        // A network name means that Wi-Fi is connected, and there is nothing to ask.
        if (wifi && !setting::text(wifi->value(QStringLiteral("SSID"))).isEmpty()) return;
        if (self->pageIndex() != function_codes::integerValue(self->currentIndex)) return;
        if (wifiAlertShown()) return;
        // Set before the alert opens, so that another page or a second report does not add one on
        // top. Both buttons clear it, and a later report may ask again.
        wifiAlertShown() = true;
        ui::showAlert(ui::Alert{
            QStringLiteral("提示"),
            QStringLiteral("您已关闭无线局域网"),
            {ui::AlertButton::cancel([] { wifiAlertShown() = false; }),
             ui::AlertButton{QStringLiteral("去设置"), ui::AlertButton::Style::Default, [] {
                                 wifiAlertShown() = false;
                                 if (auto* opener = platform::Platform::current().opener)
                                     opener->openSettings();
                             }}}});
    });
}

std::optional<QVariantMap> ViewController::fetchWifiSSIDInfo() const {
    return NetWorkState::currentWifiInfo();
}
