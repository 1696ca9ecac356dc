#pragma once

#include "screens/BarLayout.h"
#include "ui/Screen.h"
#include "web/PWKWebView.h"

#include <QColor>
#include <QPointer>
#include <QUrl>
#include <optional>

class CustomNavBar;
class NavBarButton;
class NavBarLine;
class QLabel;
class QVariantAnimation;
namespace ui {
class GestureArbiter;
class NavigationStack;
} // namespace ui

/// The address an outside party (another app, a push, a scanned code) names, as the app may
/// load it: http, https and data as they are, file: only inside the bundle, nothing else.
std::optional<QUrl> confinedOutsideUrl(const QString& address);

/// The secondary page screen: one address in its own container under a plain bar with a back
/// button, pushed whenever the app opens an address outside the main page.
class QRCodeResultController : public ui::Screen, public PWKWebViewDelegate, public PWKJSDelegate {
    Q_OBJECT
public:
    explicit QRCodeResultController(QWidget* parent = nullptr);
    ~QRCodeResultController() override;

    /// How every opener shows an address: a new screen on `beginUrl` with `title` (none: the
    /// page's document title) and the bar's colours from the settings, pushed animated.
    static QRCodeResultController* pushWithUrl(ui::NavigationStack* stack, const QString& beginUrl,
                                               const QString& title = {});

    // Set by the opener before the view loads.
    QString beginUrl;
    /// Loaded instead when `beginUrl` is empty.
    QUrl openUrl;
    QColor titleColor;
    /// Kept for openers; the bar takes its colour from the settings.
    QColor navBgColor;

    // The screen's pieces; null until the view has loaded.
    PWKWebView* myWebView() const { return m_container; }
    CustomNavBar* navView() const { return m_navView; }
    QLabel* titleLabel() const;
    NavBarButton* leftButton() const;
    NavBarLine* navBarLineView() const;

    /// The bar's height (`navHight`), the page's offsets and the button row (`navBtnTop` is
    /// `leftBtnTop`); `layOut` applies changes.
    bar_layout::BarGeometry constraints;
    void layOut();

    bool scorllHiddenNavbar = false;
    bool navBarHidden = false;
    /// The full bar for the current orientation.
    float navBarHeight = 0;

    /// The back button and the right swipe: back in the page's history, else off the stack.
    void back();
    /// Whether a finger that moved `translation` and lifted at `velocity` (points, points a
    /// second) swiped right: far enough, mostly sideways and still moving.
    static bool isRightSwipe(QPointF translation, QPointF velocity);
    void reloadHomePage();
    void statusBarOrientationChange();

    // What the container tells its host.
    std::optional<bool> webView(PWKWebView* container,
                                const platform::NavigationAction& action) override;
    void webViewDidFinishLoad(PWKWebView* container) override;
    void webViewLoading(PWKWebView* container) override;
    void webViewDidScroll(PWKWebView* container) override;
    void webViewDidEndDragging(PWKWebView* container, bool willDecelerate) override;
    void webViewDidEndDecelerating(PWKWebView* container) override;
    QString webViewTitle() override;
    void setVCTitle(const QString& title) override;

    // The chrome this screen has; every other request is ignored.
    void jsHiddenNavBar(bool hidden) override;
    void jsHiddenNavBarNonParametric() override;
    void jsChangeNabbarColor(const QColor& colour, bool forever) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void attachSwipe(ui::GestureArbiter* arbiter);
    void panEnded(QWidget* widget, QPointF translation, QPointF velocity, bool cancelled);
    void showDocumentTitle();
    void snapBar();
    double hiddenBarHeight() const { return navBarHeight - 44; }
    double translucentTop() const;

    PWKWebView* m_container = nullptr;
    CustomNavBar* m_navView = nullptr;
    QPointer<QVariantAnimation> m_barMove;
};
