#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>

/// One tab button's new look and action, as the "ChangeTabbar" command's `content` gives it.
/// Empty texts mean "leave as it is", except where the style says otherwise.
struct TabButtonChange {
    QString title;
    QString fontSize;
    QString colorDefault;
    QString colorSelect;
    /// Which tab; 0 is the first.
    int num = 0;
    QString imageDefault;
    QString imageSelect;
    QString url;
    QString function;
    /// The tab's new refresh mode (`clickEvent`).
    QString refreshMode;
    /// The page's own title (`name`).
    QString navTitle;
    /// The tab to select afterwards; 0 selects nothing.
    int selectId = 0;
    /// "2" icon only, "3" title only.
    QString style;
};

/// What the pages and their container use of the tab bar controller that holds them. The
/// tab bar controller implements it; a page finds it among its ancestors.
class TabBarHost {
public:
    virtual ~TabBarHost() = default;

    /// The lasting alpha of the bar; 0 while none was set.
    virtual double tabAlpha() const = 0;
    /// The bar's current background colour.
    virtual QColor tabBarBackground() const = 0;
    virtual bool isTabBarHidden() const = 0;
    /// Hides or shows the bar, animated.
    virtual void tabBarHidden(bool hidden) = 0;
    /// The bar's frame in the tab bar controller's view, which its pages fill; none without
    /// a bar.
    virtual std::optional<QRectF> tabBarFrame() const { return std::nullopt; }
    /// Puts the bar's top at `top` at once, shown, as a scrolling page pushes it; the strip
    /// follows.
    virtual void placeTabBar(double top) { Q_UNUSED(top) }
    /// The number of tabs.
    virtual int tabCount() const = 0;
    virtual void selectedIndex(int index) = 0;
    virtual void jsChangeTabbarWithIndex(int index, const QString& refreshMode) = 0;
    /// Restyles button `change.num` and its page (title, font, colours, images, address,
    /// code, page title); `num` is in range. Selection and refresh mode come separately.
    virtual void restyleTabButton(const TabButtonChange& change) = 0;
    /// A page without per-page preferences brings back the bar's lasting alpha and colour
    /// where a page changed them for itself; `addressChange` tells the two occasions apart.
    virtual void restoreTabBarLook(bool addressChange) = 0;
};

/// What a page uses of the slide container that holds it: the left menu.
class SideMenuHost {
public:
    virtual ~SideMenuHost() = default;

    /// Toggles the left menu open.
    virtual void showLeftViewController() = 0;
    virtual void closeSideBar() = 0;
    /// Whether a pan may open the closed menu; a pan on the open menu can always close it.
    virtual void setCanPanShowLeft(bool allowed) = 0;
};
