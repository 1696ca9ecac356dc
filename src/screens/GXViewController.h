#pragma once

#include "ui/Screen.h"
#include "web/ChromeHosts.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QVariantList>
#include <optional>

class BottomStrip;
class QVariantAnimation;
class TabUpMenu;
class ViewController;

/// One entry of the `Tabbar` setting, as the bar reads it.
struct ButtonDataModel {
    QString btn_txt;
    QString btn_url;
    QString btn_default_pic;
    QString btn_selected_pic;
    QColor btn_text_defaultcolor;
    QColor btn_text_selectedcolor;
    QString btn_nav_title;
    QString btn_function;
    QString item_style;
    QString refreshMode;
    int btn_font = 0;

    /// A web tab has an http(s) address and the two-quote marker; all others hand a code on.
    bool isWebTab() const;
};

/// A tab's button on the drawn bar: its icon over its title, normal or selected.
class GXCustomButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit GXCustomButton(QWidget* parent);

    /// "indexUrl" for a web tab, the entry's `btn_function` otherwise.
    QString function;
    QSizeF imageSize;
    int tag = 0;
    QImage normalImage;
    QImage selectedImage;
    QColor normalTitleColour;
    QColor selectedTitleColour;
    int fontSize = 11;

    QRectF imageRect() const;
    QRectF titleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The drawn tab bar: a background colour and image under the tab buttons and the hairline.
class TabBarView : public QWidget {
    Q_OBJECT
public:
    explicit TabBarView(QWidget* parent);

    /// No value: the bar has no background colour.
    std::optional<QColor> backgroundColor() const { return m_colour; }
    void setBackgroundColor(std::optional<QColor> colour);
    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    void setViewAlpha(double alpha);

    QList<GXCustomButton*> buttons;
    /// The hairline along the top edge (tag 1000).
    QWidget* line = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_colour;
    QImage m_image;
    double m_viewAlpha = 1;
};

/// The bottom tab bar controller: one main page screen per `Tabbar` entry under a drawn bar.
/// A tab's page is made with the bar but loads its view, and so its web view, only when the
/// tab is first selected, just before the page hears "TabBarClick".
class GXViewController : public ui::Screen, public TabBarHost {
    Q_OBJECT
public:
    explicit GXViewController(QWidget* parent = nullptr);
    ~GXViewController() override;

    /// The tab bar controller holding `widget`, or null.
    static GXViewController* enclosing(const QWidget* widget);

    TabBarView* tabBarView() const { return m_tabBarView; }
    double tabbarHeight = 49;
    int tabBarCount = 0;
    QList<ButtonDataModel> bottomItems;
    qint64 previousIndex = 0;
    /// The bar's lasting alpha; 0 while none was set.
    double tabAlpha() const override { return m_tabAlpha; }
    /// The bar's lasting colour; none while the bar shows an image and none was set.
    std::optional<QColor> tabForeverColor;
    bool changeTabbarColor = false;
    bool changeTabbarAlpha = false;
    BottomStrip* copyrightBtn() const { return m_strip; }

    /// The pages, one a tab; a page's view loads at its tab's first selection.
    const QList<ViewController*>& viewControllers() const { return m_pages; }
    int selectedPage() const { return m_selected; }
    /// Entries read again on first use; they hold the live `refreshMode` of each tab.
    QList<ButtonDataModel>& allTabbarArray();

    /// A touch on a tab button (or the hairline, which does nothing).
    void changeViewController(QWidget* button);
    /// As if tab button `index` were touched; an index that names no tab does nothing.
    void selectedIndex(qint64 index);
    void selectedIndex(int index) override { selectedIndex(qint64(index)); }
    void jsChangeTabbarWithIndex(qint64 index, const QString& refreshMode);
    void jsChangeTabbarWithIndex(int index, const QString& refreshMode) override {
        jsChangeTabbarWithIndex(qint64(index), refreshMode);
    }
    /// YES slides the bar out and hides it at the start; NO shows it and slides it back.
    void tabBarHidden(bool hidden) override;
    bool isTabBarHidden() const override { return m_barHidden; }
    std::optional<QRectF> tabBarFrame() const override;
    void placeTabBar(double top) override;
    QColor tabBarBackground() const override;
    int tabCount() const override { return tabBarCount; }
    void restyleTabButton(const TabButtonChange& change) override;
    void restoreTabBarLook(bool addressChange) override;
    /// The index of `page` among the tab pages; -1 for a page that is none of them.
    int indexOfPage(const ViewController* page) const;
    void changeCopyrightBtnFrame();
    /// "tabbarcolor": "color", "alpha" and "forever" (text, number or boolean).
    void changeTabbarBgColor(const QVariantMap& userInfo);
    void statusBarOrientationChange();
    /// The image redrawn at `alpha`.
    static QImage imageChangeAlpha(double alpha, const QImage& image);

    static QList<ButtonDataModel> getTabbarBtn();

    // The up-menu.
    TabUpMenu* itemTableView();
    QVariantList upMenuItemsAtBottomIndex(int index) const;
    void showItemTableAtIndex(int index);
    void hiddenItemTable();
    void setItemTableViewHidden(bool hidden);
    bool itemTableViewHidden() const { return m_menuHidden; }
    int selectedBottomIndex() const { return m_menuIndex; }
    void selectedUpMenuItemAtIndex(int row, int bottomIndex);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;
    Screen* appearanceChild() const override;

private:
    bool notched() const;
    bool landscape() const;
    void showPage(int index);
    void layOutBar();
    void moveBar(double targetTop, bool hideAtStart);
    void stopBarMove();
    void applyBarTop(double top);
    GXCustomButton* creatButton(const ButtonDataModel& item, int index);
    /// A bundle image, or for a name beginning with "http" the picture at that address.
    void setButtonImage(GXCustomButton* button, bool selected, const QString& name);
    void upMenuTab(int index);
    void moveMenu(const QRectF& to, int milliseconds, const std::function<void()>& done);

    TabBarView* m_tabBarView = nullptr;
    BottomStrip* m_strip = nullptr;
    TabUpMenu* m_menu = nullptr;
    QList<ViewController*> m_pages;
    QList<ButtonDataModel> m_allTabbarArray;
    bool m_allRead = false;
    QList<QVariantList> m_allUpDatas;
    QVariantList m_upTableItems;
    QPointer<GXCustomButton> m_previousBtn;
    int m_selected = -1;
    int m_configuredHeight = 0;
    int m_rowInset = 0;
    double m_barTop = 0;
    bool m_barHidden = false;
    bool m_menuHidden = true;
    int m_menuIndex = 0;
    QPointer<QVariantAnimation> m_barMove;
    QPointer<QVariantAnimation> m_menuMove;
    double m_tabAlpha = 0;
};
