/*
 * Reads the tab entries from the settings, draws them as a bottom bar and keeps one page per entry
 * at the same index. A press runs through changeViewController, which shows a page, opens the
 * up-menu or hands a function code on through NotificationCenter. The bar's top edge, m_barTop, is
 * shared by layout, slides and the strip, so code that moves the bar must place the strip again as
 * well. Colour and alpha exist as what is drawn now and as lasting values, and two flags mark a
 * passing change for restoreTabBarLook to undo. viewDidLoad makes the bar, buttons and pages;
 * before it has run, the public calls that need the bar mostly return at once.
 */
#include "screens/GXViewController.h"

#include "base/Bundle.h"
#include "base/Colour.h"
#include "base/Http.h"
#include "base/Notifications.h"
#include "base/Settings.h"
#include "screens/BottomStrip.h"
#include "screens/TabGeometry.h"
#include "screens/TabUpMenu.h"
#include "screens/ViewController.h"
#include "ui/Notch.h"
#include "ui/PhoneWindow.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QResizeEvent>
#include <QVariantAnimation>

namespace {

QString text(const char* key) {
    return settings::text(QString::fromLatin1(key));
}

QString entryText(const QVariantMap& entry, const char* key) {
    return setting::text(entry.value(QString::fromLatin1(key)));
}

// "forever" comes as text, number or boolean.
bool foreverFlag(const QVariant& value) {
    // The type decides how the value is read: text goes through setting::isOn, while a number
    // counts as on when it is not 0, so 0.5 is on. A missing value is invalid and means off.
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (value.typeId() == QMetaType::QString) return setting::isOn(value);
    return value.isValid() && value.toDouble() != 0;
}

// The marker is a text of two quote characters, so an entry whose function is left out does not
// match it.
const QString kWebTabMarker = QStringLiteral("\"\"");
constexpr int kLineTag = 1000;

} // namespace

bool ButtonDataModel::isWebTab() const {
    // Both conditions must hold. The prefix also covers "https" and is case-sensitive; an entry
    // with an http address but another function stays a function tab.
    return btn_url.startsWith(QLatin1String("http")) && btn_function == kWebTabMarker;
}

// MARK: button

GXCustomButton::GXCustomButton(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(false);
}

QRectF GXCustomButton::imageRect() const {
    // Either picture counts, whatever the selected state, so the layout does not shift when the
    // tab is selected. titleRect must pass the same inputs, or icon and title would be placed by
    // different layouts.
    const bool hasImage = !normalImage.isNull() || !selectedImage.isNull();
    return tab_geometry::buttonContent(width(), height(), imageSize, !text().isEmpty(), hasImage)
        .image;
}

QRectF GXCustomButton::titleRect() const {
    const bool hasImage = !normalImage.isNull() || !selectedImage.isNull();
    return tab_geometry::buttonContent(width(), height(), imageSize, !text().isEmpty(), hasImage)
        .title;
}

void GXCustomButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool selected = property("selected").toBool();
    // A selected tab without a selected picture falls back to its normal one. The selected state
    // is a dynamic property set by changeViewController, which must call update() itself to get a
    // repaint.
    const QImage& shown = selected && !selectedImage.isNull() ? selectedImage : normalImage;
    if (!shown.isNull()) {
        // Aspect-fit inside the image rectangle.
        const QRectF box = imageRect();
        // Scaling keeps the proportions and the target is then centred. A 48 by 24 picture in a 24
        // by 24 box becomes 24 by 12 and starts 6 below the top of the box.
        QSizeF fitted = QSizeF(shown.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.center().x() - fitted.width() / 2,
                            box.center().y() - fitted.height() / 2, fitted.width(),
                            fitted.height());
        painter.drawImage(target, shown);
    }
    if (!text().isEmpty()) {
        QFont font = painter.font();
        // QFont::setPixelSize needs a size above 0, so any other value is replaced by 11.
        font.setPixelSize(fontSize > 0 ? fontSize : 11);
        painter.setFont(font);
        painter.setPen(selected ? selectedTitleColour : normalTitleColour);
        painter.drawText(titleRect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
}

// MARK: bar view

TabBarView::TabBarView(QWidget* parent) : QWidget(parent) {}

void TabBarView::setBackgroundColor(std::optional<QColor> colour) {
    m_colour = colour;
    update();
}

void TabBarView::setImage(const QImage& image) {
    m_image = image;
    update();
}

void TabBarView::setViewAlpha(double alpha) {
    // The clamp keeps the value within the range that QPainter::setOpacity accepts.
    m_viewAlpha = qBound(0.0, alpha, 1.0);
    update();
}

void TabBarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // This opacity multiplies with the alpha already in the colour or the picture: a colour at 0.5
    // under a view alpha of 0.5 is painted at 0.25. The buttons and the hairline are child widgets
    // that paint themselves and are not faded by it.
    painter.setOpacity(m_viewAlpha);
    if (m_colour) painter.fillRect(rect(), *m_colour);
    if (!m_image.isNull()) painter.drawImage(QRectF(rect()), m_image);
}

// MARK: controller

GXViewController::GXViewController(QWidget* parent) : ui::Screen(parent) {}

GXViewController::~GXViewController() = default;

GXViewController* GXViewController::enclosing(const QWidget* widget) {
    // The walk starts at the widget itself, so passing the controller returns the controller.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<GXViewController*>(const_cast<QWidget*>(w))) return tabs;
    return nullptr;
}

// Reads the settings anew at each call and keeps nothing. The two title colours and the font size
// are bar-wide settings copied into each entry.
QList<ButtonDataModel> GXViewController::getTabbarBtn() {
    QList<ButtonDataModel> items;
    const QColor normal =
        setting::directColour(settings::value(QStringLiteral("tabbar_text_defaultcolor")));
    const QColor selected =
        setting::directColour(settings::value(QStringLiteral("tabbar_text_selectedcolor")));
    const int font = int(settings::integer(QStringLiteral("tabbar_font")));
    for (const QVariant& value : settings::list(QStringLiteral("Tabbar"))) {
        const QVariantMap entry = value.toMap();
        ButtonDataModel item;
        item.btn_txt = entryText(entry, "btn_txt");
        item.btn_url = entryText(entry, "btn_url");
        item.btn_default_pic = entryText(entry, "btn_default_pic");
        item.btn_selected_pic = entryText(entry, "btn_selected_pic");
        item.btn_text_defaultcolor = normal;
        item.btn_text_selectedcolor = selected;
        item.btn_nav_title = entryText(entry, "btn_nav_title");
        item.btn_function = entryText(entry, "btn_function");
        item.item_style = entryText(entry, "item_style");
        // An entry without the key gets mode "0"; one that has the key keeps what it says.
        item.refreshMode = entry.contains(QStringLiteral("refreshMode"))
                               ? entryText(entry, "refreshMode")
                               : QStringLiteral("0");
        // Style "2" leaves a tab with its icon only and style "3" with its title only. Clearing
        // the other part here is enough, since the button works out its layout from what it has.
        if (item.item_style == QLatin1String("2")) item.btn_txt.clear();
        if (item.item_style == QLatin1String("3")) {
            item.btn_default_pic.clear();
            item.btn_selected_pic.clear();
        }
        item.btn_font = font;
        items.append(item);
    }
    return items;
}

QList<ButtonDataModel>& GXViewController::allTabbarArray() {
    // The flag, not an empty list, tells whether the entries were read, so a bar without tabs is
    // not read again each time. Reading twice would also lose the modes that
    // jsChangeTabbarWithIndex has written into this list.
    if (!m_allRead) {
        m_allTabbarArray = getTabbarBtn();
        m_allRead = true;
    }
    return m_allTabbarArray;
}

bool GXViewController::notched() const {
    return ui::deviceIsNotched();
}

// The window's orientation, not this view's size: covered by a pushed screen, the view gets
// its new size only when it shows again, after the turn has been heard.
bool GXViewController::landscape() const {
    if (auto* window = ui::PhoneWindow::current())
        return ui::isLandscape(window->interfaceOrientation());
    return width() > height();
}

// The order matters: the view size and bar height come first, then the bar, its entries, pages and
// buttons, then the layout, and the first selection last, because it needs buttons and pages in
// place.
void GXViewController::viewDidLoad() {
    auto& hub = NotificationCenter::instance();
    connect(&hub, &NotificationCenter::tabbarcolor, this, [this](const TabBarColourChange& change) {
        QVariantMap userInfo{{QStringLiteral("forever"), change.forever}};
        // Colour and alpha are passed on only when they are set, since changeTabbarBgColor chooses
        // between a colour change and an alpha change by whether the "color" key is present.
        if (change.color) userInfo.insert(QStringLiteral("color"), *change.color);
        if (change.alpha) userInfo.insert(QStringLiteral("alpha"), *change.alpha);
        changeTabbarBgColor(userInfo);
    });
    connect(&hub, &NotificationCenter::setCopyrightBtn, this, [this](const QVariantMap& object) {
        if (m_strip) m_strip->setCopyrightBtn(object);
    });
    if (auto* window = ui::PhoneWindow::current())
        connect(window, &ui::PhoneWindow::interfaceOrientationChanged, this,
                &GXViewController::statusBarOrientationChange);

    QSize view = size();
    // The bar's place is worked out from the height, so a view still without a size takes the
    // window's. With a height of 0 and a bar of 49 the top would come out at -49.
    if (view.isEmpty() && ui::PhoneWindow::current()) {
        view = ui::PhoneWindow::current()->size();
        resize(view);
    }
    previousIndex = 0;
    m_configuredHeight = int(settings::integer(QStringLiteral("bottom_menu_height")));
    tabbarHeight = tab_geometry::barHeight(m_configuredHeight, notched(), landscape());
    m_rowInset = tab_geometry::rowInset(notched(), landscape());

    m_tabBarView = new TabBarView(this);
    const double alpha = settings::number(QStringLiteral("TabbarAlpha"));
    const QString background = text("tabBackgroundType");
    // For type "1" the alpha is drawn into the picture, for type "0" it goes into the colour. The
    // picture case leaves tabForeverColor empty, and restoreTabBarLook relies on that to know that
    // the picture is the lasting look.
    if (background == QLatin1String("1")) {
        m_tabBarView->setImage(
            imageChangeAlpha(alpha, Bundle::main().image(text("tabBackgroundImage"))));
        m_tabAlpha = alpha;
    } else if (background == QLatin1String("0")) {
        m_tabAlpha = alpha;
        const QColor colour =
            setting::directColour(settings::value(QStringLiteral("TabbarBgColor")), m_tabAlpha);
        m_tabBarView->setBackgroundColor(colour);
        tabForeverColor = colour;
    } else {
        m_tabAlpha = 0;
    }

    if (settings::isOn(QStringLiteral("is_copyrightBtn"))) m_strip = new BottomStrip(this, alpha);

    bottomItems = getTabbarBtn();
    tabBarCount = int(bottomItems.size());
    // Runs over the same list in the same order as getTabbarBtn, so a tab's index also finds its
    // up-menu rows.
    for (const QVariant& value : settings::list(QStringLiteral("Tabbar")))
        m_allUpDatas.append(value.toMap().value(QStringLiteral("btn_upItems")).toList());

    const QColor titleColour =
        setting::directColour(settings::value(QStringLiteral("NavBarTitleColor")));
    const bool navColour = text("navBackgroundType") == QLatin1String("0");
    const QColor navBg = setting::directColour(settings::value(QStringLiteral("NavBarBgColor")),
                                               settings::number(QStringLiteral("NavBarAlpha")));
    auto makePage = [&](const QString& address, const QString& title) {
        auto* page = new ViewController(this);
        page->hide();
        page->setBeginUrl(address);
        page->setTitle(title);
        page->setTitleColor(titleColour);
        if (navColour) page->setNavBgColor(navBg);
        return page;
    };
    bool anyWebTab = false;
    for (int i = 0; i < tabBarCount; ++i) {
        const ButtonDataModel& item = bottomItems[i];
        const bool web = item.isWebTab();
        anyWebTab = anyWebTab || web;
        // A function tab gets a page without an address, so that a button's tag is also its page's
        // index. restyleTabButton needs that page when it turns such a tab into a web tab.
        m_pages.append(web ? makePage(item.btn_url, item.btn_nav_title) : makePage({}, {}));
        m_tabBarView->buttons.append(creatButton(item, i));
    }
    if (!anyWebTab) {
        // No web tab: one page on the main address stands for them all.
        auto* single = makePage(text("MainUrl"), {});
        single->setLoadUrl(true);
        // The page on the main address takes the place of page 0, so the other indexes stay as
        // they were. Three function tabs give the main page and two empty ones; no tabs at all
        // give the main page alone.
        if (!m_pages.isEmpty()) delete m_pages.takeFirst();
        m_pages.prepend(single);
    }

    m_tabBarView->line = new QWidget(m_tabBarView);
    m_tabBarView->line->setObjectName(QStringLiteral("tabBarLine"));
    m_tabBarView->line->setProperty("tag", kLineTag);
    m_tabBarView->line->setAutoFillBackground(true);
    QPalette linePalette = m_tabBarView->line->palette();
    linePalette.setColor(
        QPalette::Window,
        setting::directColour(settings::value(QStringLiteral("TabBarLineColor")), alpha));
    m_tabBarView->line->setPalette(linePalette);
    // The hairline shows only on a fully opaque bar; changeTabbarBgColor applies the same rule to
    // later alphas.
    m_tabBarView->line->setVisible(alpha >= 1);

    m_barTop = height() - tabbarHeight;
    layOutBar();
    // Made while the screen may already be on screen: show what was added.
    m_tabBarView->show();
    m_tabBarView->raise();
    if (m_strip) {
        m_strip->show();
        m_strip->raise();
    }

    if (anyWebTab) {
        const qint64 home = settings::integer(QStringLiteral("HomePage"));
        // Goes the way of a touch, so the home tab is marked selected and its tabBarClick is sent
        // too. An index that names no tab is skipped.
        if (home >= 0 && home < tabBarCount) changeViewController(m_tabBarView->buttons[int(home)]);
    } else {
        // With no web tab, no button carries "indexUrl" and a press would not show a page, so page
        // 0 is shown directly and no button is marked.
        showPage(0);
    }
}

GXCustomButton* GXViewController::creatButton(const ButtonDataModel& item, int index) {
    auto* button = new GXCustomButton(m_tabBarView);
    button->normalImage = Bundle::main().image(item.btn_default_pic);
    button->selectedImage = Bundle::main().image(item.btn_selected_pic);
    button->setText(item.btn_txt);
    button->normalTitleColour = item.btn_text_defaultcolor;
    button->selectedTitleColour = item.btn_text_selectedcolor;
    // The tag is the index into m_pages and bottomItems alike, and changeViewController looks both
    // up by it.
    button->tag = index;
    button->imageSize = QSizeF(24, 24);
    // The quote marker is swapped for "indexUrl" here, so later code tests the button's function
    // and not the entry. That lets restyleTabButton change a tab's kind by setting this one text.
    button->function = item.isWebTab() ? QStringLiteral("indexUrl") : item.btn_function;
    button->fontSize = item.btn_font != 0 ? item.btn_font : 11;
    // Tabs act on touch-down.
    connect(button, &QAbstractButton::pressed, this,
            [this, button] { changeViewController(button); });
    return button;
}

void GXViewController::layOutBar() {
    if (!m_tabBarView) return;
    const int w = width();
    // A resting, visible bar sits at the bottom and a hidden one just below the view. While a bar
    // slides into view its top is left alone, so that the layout does not make it jump.
    if (!m_barHidden && !(m_barMove && m_barMove->state() == QAbstractAnimation::Running))
        m_barTop = height() - tabbarHeight;
    else if (m_barHidden)
        m_barTop = height();
    m_tabBarView->setGeometry(0, int(m_barTop), w, int(tabbarHeight));
    const int n = int(m_tabBarView->buttons.size());
    // The inset stays free of buttons at the lower end of the bar, while the bar itself still
    // covers the full height.
    const int rowHeight = int(tabbarHeight) - m_rowInset;
    for (int i = 0; i < n; ++i) {
        // Taking both edges from the index spreads the rounding and leaves no gap. For a width of
        // 320 and 3 tabs the edges are 0, 106, 213 and 320, so the widths are 106, 107 and 107.
        const int left = i * w / n;
        const int right = (i + 1) * w / n;
        m_tabBarView->buttons[i]->setGeometry(left, 0, right - left, rowHeight);
    }
    if (m_tabBarView->line) {
        m_tabBarView->line->setGeometry(0, 0, w, 1);
        m_tabBarView->line->raise();
    }
    // Pages whose view is not loaded are skipped; showPage gives a page its geometry before
    // loading it.
    for (ViewController* page : m_pages)
        if (page->isViewLoaded()) page->setGeometry(rect());
    changeCopyrightBtnFrame();
}

void GXViewController::resizeEvent(QResizeEvent* event) {
    ui::Screen::resizeEvent(event);
    layOutBar();
    // An open menu is placed for the new size at once, without a slide. m_menuHidden turns false
    // only when the opening slide ends, so a menu still on its way up is not touched here.
    if (m_menu && !m_menuHidden) {
        const QRectF frame = tab_geometry::upMenuFrame(width(), height(), tabBarCount, m_menuIndex,
                                                       m_menu->rowCount(), tabbarHeight);
        m_menu->setGeometry(frame.toRect());
    }
}

ui::Screen* GXViewController::appearanceChild() const {
    return m_selected >= 0 && m_selected < m_pages.size() ? m_pages[m_selected] : nullptr;
}

void GXViewController::showPage(int index) {
    // Choosing the page already shown does nothing here, so it gets no second round of appearance
    // calls. changeViewController still sends its tabBarClick.
    if (index < 0 || index >= m_pages.size() || index == m_selected) return;
    ViewController* old = m_selected >= 0 ? m_pages[m_selected] : nullptr;
    ViewController* page = m_pages[index];
    // Read once, so that each beginAppearance is matched by an endAppearance even if the state
    // were to change in between.
    const bool appeared = isAppeared();
    if (old && appeared) old->beginAppearance(false, false);
    // The page's view, and its web view, come at the tab's first selection; the page then
    // hears "TabBarClick" and loads its address.
    page->setGeometry(rect());
    page->loadViewIfNeeded();
    if (appeared) page->beginAppearance(true, false);
    // The new page is shown before the old one is hidden, so there is no moment without a page.
    // m_selected changes before the end calls, so appearanceChild names the new page by then.
    page->show();
    if (old) old->hide();
    m_selected = index;
    if (old && appeared) old->endAppearance();
    if (appeared) page->endAppearance();
    // After these calls the order from back to front is page, menu, bar, strip. The bar must lie
    // over the menu, because the menu slides out from behind it.
    if (m_tabBarView) m_tabBarView->raise();
    if (m_menu) m_menu->raise();
    if (m_tabBarView) m_tabBarView->raise();
    if (m_strip) m_strip->raise();
}

void GXViewController::changeViewController(QWidget* widget) {
    auto* button = qobject_cast<GXCustomButton*>(widget);
    // The hairline, and any button that is not on this bar, ends here.
    if (!button || !m_tabBarView->buttons.contains(button)) return;
    const int tag = button->tag;
    if (button->function == QLatin1String("indexUrl")) {
        // Comes before the tabBarClick signal below, since the page must have loaded its view to
        // act on it.
        showPage(tag);
        button->setProperty("selected", true);
        button->update();
        // The test for the same button matters: without it, a second press on the selected tab
        // would clear the mark just set.
        if (m_previousBtn && m_previousBtn != button) {
            m_previousBtn->setProperty("selected", false);
            m_previousBtn->update();
        }
        // Changes for web tabs only. A function tab or a menu row can therefore report the web tab
        // from which the user came.
        previousIndex = tag;
        // The mode comes from the live list, not from bottomItems, so a change made by
        // jsChangeTabbarWithIndex counts from the next press.
        const QString mode =
            tag < allTabbarArray().size() ? allTabbarArray()[tag].refreshMode : QStringLiteral("0");
        m_previousBtn = button;
        Q_EMIT NotificationCenter::instance().tabBarClick(QString::number(tag),
                                                          {{QStringLiteral("refreshMode"), mode}});
        if (m_menu && !m_menuHidden) hiddenItemTable();
    } else if (button->function == QLatin1String("10")) {
        upMenuTab(tag);
    } else {
        // The page and the selected mark stay as they are; listeners get the code and its context
        // as text.
        Q_EMIT NotificationCenter::instance().tabBarFunctionClick(
            {{QStringLiteral("previousIndex"), QString::number(previousIndex)},
             {QStringLiteral("function"), button->function},
             {QStringLiteral("index"), QString::number(tag)},
             {QStringLiteral("count"), QString::number(tabBarCount)},
             {QStringLiteral("url"), bottomItems.value(tag).btn_url}});
    }
}

void GXViewController::selectedIndex(qint64 index) {
    if (!m_tabBarView || index < 0 || index >= m_tabBarView->buttons.size()) return;
    changeViewController(m_tabBarView->buttons[int(index)]);
}

void GXViewController::jsChangeTabbarWithIndex(qint64 index, const QString& refreshMode) {
    QList<ButtonDataModel>& all = allTabbarArray();
    if (index < 0 || index >= all.size()) return;
    all[int(index)].refreshMode = refreshMode;
}

int GXViewController::indexOfPage(const ViewController* page) const {
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == page) return i;
    return -1;
}

QColor GXViewController::tabBarBackground() const {
    if (!m_tabBarView) return Qt::transparent;
    return m_tabBarView->backgroundColor().value_or(QColor(Qt::transparent));
}

// MARK: restyling a tab

namespace {

/// A tab colour as "ChangeTabbar" writes it: "#" reads as "0x", the empty text is clear.
QColor tabTitleColour(QString text) {
    // Traced for " #ff0000 ": the replacement gives " 0xff0000 ", trimming gives "0xff0000", and
    // cutting the prefix leaves "ff0000" for directColour.
    text.replace(QLatin1Char('#'), QLatin1String("0x"));
    text = text.trimmed();
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) text = text.mid(2);
    return setting::directColour(text);
}

} // namespace

void GXViewController::setButtonImage(GXCustomButton* button, bool selected, const QString& name) {
    QImage& slot = selected ? button->selectedImage : button->normalImage;
    // A picture that arrives after the button was restyled again is dropped.
    const int generation =
        button->property(selected ? "selectedImageRequest" : "imageRequest").toInt() + 1;
    // Each of the two picture slots counts its own requests, starting from 0 while the property is
    // unset. If request 1 is still loading when a restyle makes it 2, the late reply finds 2
    // instead of 1 and is dropped. Bundle pictures count as well, so they too overrule a download
    // under way.
    button->setProperty(selected ? "selectedImageRequest" : "imageRequest", generation);
    if (!name.startsWith(QLatin1String("http"))) {
        slot = Bundle::main().image(name);
        button->update();
        return;
    }
    const QUrl url(name);
    const QString scheme = url.scheme().toLower();
    // The earlier test looks only at the first letters, so a name such as "httpicon" gets this
    // far. It has no usable scheme, and the slot is emptied without a request.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        slot = QImage();
        button->update();
        return;
    }
    QNetworkReply* reply = http::manager().get(http::request(url));
    QPointer<GXCustomButton> target = button;
    connect(reply, &QNetworkReply::finished, button, [reply, target, selected, generation] {
        reply->deleteLater();
        if (!target) return;
        const char* key = selected ? "selectedImageRequest" : "imageRequest";
        if (target->property(key).toInt() != generation) return;
        // The image stays null when the request fails or the data is no picture, so the slot is
        // then emptied. Until the reply comes the old picture remains.
        QImage image;
        if (reply->error() == QNetworkReply::NoError) image.loadFromData(reply->readAll());
        (selected ? target->selectedImage : target->normalImage) = image;
        target->update();
    });
}

void GXViewController::restyleTabButton(const TabButtonChange& change) {
    // An empty field in the change mostly means "leave as it is"; the icon-only and title-only
    // styles are the exceptions, as they clear the other part.
    if (!m_tabBarView || change.num < 0 || change.num >= m_tabBarView->buttons.size()) return;
    GXCustomButton* button = m_tabBarView->buttons[change.num];
    ViewController* page = m_pages.value(change.num);
    const bool iconOnly = change.style == QLatin1String("2");
    const bool titleOnly = change.style == QLatin1String("3");
    if (!change.title.isEmpty() || iconOnly) button->setText(iconOnly ? QString() : change.title);
    if (!change.fontSize.isEmpty()) {
        const int size = int(setting::number(change.fontSize));
        if (size > 0) button->fontSize = size;
    }
    if (!change.colorDefault.isEmpty())
        button->normalTitleColour = tabTitleColour(change.colorDefault);
    if (!change.colorSelect.isEmpty())
        button->selectedTitleColour = tabTitleColour(change.colorSelect);
    // Pictures are taken as a pair: one name without the other changes neither slot, unless the
    // style is title-only.
    if ((!change.imageDefault.isEmpty() && !change.imageSelect.isEmpty()) || titleOnly) {
        setButtonImage(button, false, titleOnly ? QString() : change.imageDefault);
        setButtonImage(button, true, titleOnly ? QString() : change.imageSelect);
    }
    if (!change.url.isEmpty()) {
        // The tab becomes a web tab; the new address loads at its page's next home load.
        if (page) page->setBeginUrl(change.url);
        button->function = QStringLiteral("indexUrl");
    }
    // Must follow the address step: when a change brings both an address and a function, the
    // function wins.
    if (!change.function.isEmpty()) button->function = change.function;
    if (!change.navTitle.isEmpty() && page) page->jsTitle = change.navTitle;
    button->update();
}

// MARK: the lasting look

void GXViewController::restoreTabBarLook(bool addressChange) {
    if (!m_tabBarView) return;
    const QString type = text("tabBackgroundType");
    const bool image = type == QLatin1String("1");
    const bool colour = type == QLatin1String("0");
    auto lastingImage = [this] {
        m_tabBarView->setImage(
            imageChangeAlpha(m_tabAlpha, Bundle::main().image(text("tabBackgroundImage"))));
    };
    if (changeTabbarAlpha && (image || colour)) {
        if (image && tabForeverColor) {
            // For a picture bar with a lasting colour, an address change alters only the opacity
            // of the whole bar view; other callers get the lasting colour set again.
            if (addressChange) {
                m_tabBarView->setViewAlpha(m_tabAlpha);
            } else {
                m_tabBarView->setBackgroundColor(tabForeverColor);
            }
        } else if (image) {
            lastingImage();
        } else if (const std::optional<QColor> now = m_tabBarView->backgroundColor()) {
            QColor lasting = *now;
            lasting.setAlphaF(float(m_tabAlpha));
            m_tabBarView->setBackgroundColor(lasting);
        }
        changeTabbarAlpha = false;
    }
    if (changeTabbarColor) {
        if (image && !tabForeverColor) {
            // A passing colour had emptied the picture, so the colour is removed and the picture
            // made anew.
            m_tabBarView->setBackgroundColor(std::nullopt);
            lastingImage();
        } else if (image || colour) {
            m_tabBarView->setBackgroundColor(tabForeverColor);
        }
        changeTabbarColor = false;
    }
}

// MARK: hiding and the strip

void GXViewController::tabBarHidden(bool hidden) {
    if (!m_tabBarView) return;
    // Set before the move, so that a layout during the slide already treats the bar as hidden.
    m_barHidden = hidden;
    moveBar(hidden ? height() : height() - tabbarHeight, hidden);
}

std::optional<QRectF> GXViewController::tabBarFrame() const {
    if (!m_tabBarView) return std::nullopt;
    // Built from m_barTop, so during a slide it gives the bar's momentary place.
    return QRectF(0, m_barTop, width(), tabbarHeight);
}

void GXViewController::placeTabBar(double top) {
    if (!m_tabBarView) return;
    stopBarMove();
    m_tabBarView->show();
    // The place lasts until the next layOutBar, which works the top out from the view's height
    // again.
    applyBarTop(top);
}

// A newer move replaces the older one, whose end must not run.
void GXViewController::stopBarMove() {
    if (!m_barMove) return;
    // Disconnecting before the stop keeps any last signal of the old move from setting m_barTop
    // again.
    m_barMove->disconnect(this);
    m_barMove->stop();
    m_barMove->deleteLater();
}

void GXViewController::moveBar(double targetTop, bool hideAtStart) {
    stopBarMove();
    const double seconds = tab_geometry::barTravelSeconds(m_barTop, targetTop, tabbarHeight);
    // A hidden bar still runs through the whole slide, because each step also moves the strip,
    // which travels down with m_barTop.
    if (hideAtStart) {
        m_tabBarView->hide();
    } else {
        m_tabBarView->show();
    }
    // With no travel time there is nothing to animate, and the bar is put in place directly.
    if (seconds <= 0) {
        applyBarTop(targetTop);
        return;
    }
    auto* move = new QVariantAnimation(this);
    move->setStartValue(m_barTop);
    move->setEndValue(targetTop);
    move->setDuration(int(seconds * 1000));
    connect(move, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyBarTop(value.toDouble()); });
    m_barMove = move;
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

void GXViewController::applyBarTop(double top) {
    m_barTop = top;
    m_tabBarView->move(0, int(top));
    changeCopyrightBtnFrame();
}

void GXViewController::changeCopyrightBtnFrame() {
    if (!m_strip) return;
    // The strip's place follows from m_barTop, so this must run after each change of it.
    const double top = tab_geometry::stripTop(height(), m_barTop, notched(), landscape());
    m_strip->setGeometry(0, int(top), width(), 20);
}

void GXViewController::statusBarOrientationChange() {
    if (!notched() || !m_tabBarView) return;
    // The configured height keeps counting after a rotation, as the pages' insets do.
    tabbarHeight = tab_geometry::barHeight(m_configuredHeight, true, landscape());
    m_rowInset = tab_geometry::rowInset(true, landscape());
    layOutBar();
}

// MARK: colour

QImage GXViewController::imageChangeAlpha(double alpha, const QImage& image) {
    if (image.isNull()) return {};
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    // The ratio is set before painting so that sizes agree: a picture of 48 pixels at ratio 2 is
    // drawn 24 units wide and then fills the new image exactly.
    out.setDevicePixelRatio(image.devicePixelRatio());
    // A new QImage holds undefined pixels, so it is cleared before the faded picture is painted
    // over it.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setOpacity(qBound(0.0, alpha, 1.0));
    painter.drawImage(QPoint(0, 0), image);
    return out;
}

void GXViewController::changeTabbarBgColor(const QVariantMap& userInfo) {
    if (!m_tabBarView) return;
    const bool forever = foreverFlag(userInfo.value(QStringLiteral("forever")));
    // A missing or empty alpha comes out as 0; otherwise setting::number reads it, whether it came
    // as text or as a number.
    const double alpha = userInfo.value(QStringLiteral("alpha")).toString().isEmpty()
                             ? userInfo.value(QStringLiteral("alpha")).toDouble()
                             : setting::number(userInfo.value(QStringLiteral("alpha")));
    if (userInfo.contains(QStringLiteral("color"))) {
        const std::optional<QColor> colour =
            colour::colorWithHexString(userInfo.value(QStringLiteral("color")).toString(), alpha);
        // A colour that does not read changes nothing on the bar.
        if (!colour) return;
        // The picture would be painted over the colour, so a picture bar gives it up here;
        // restoreTabBarLook brings it back after a passing change.
        if (text("tabBackgroundType") == QLatin1String("1")) m_tabBarView->setImage({});
        // A lasting change also clears the flag, so an earlier passing colour is no longer undone
        // later.
        changeTabbarColor = !forever;
        if (forever) {
            m_tabAlpha = alpha;
            tabForeverColor = *colour;
        }
        m_tabBarView->line->setVisible(alpha >= 1);
        m_tabBarView->setBackgroundColor(*colour);
        return;
    }
    changeTabbarAlpha = !forever;
    const std::optional<QColor> current = m_tabBarView->backgroundColor();
    if (forever) {
        m_tabAlpha = alpha;
        if (current) {
            QColor lasting = *current;
            lasting.setAlphaF(float(alpha));
            tabForeverColor = lasting;
        }
    }
    // An alpha of 0, which a missing one also gives, updates the flag and the lasting values above
    // but leaves what is drawn untouched.
    if (alpha == 0) return;
    m_tabBarView->line->setVisible(alpha >= 1);
    // A bar with a colour keeps it and takes the new alpha; a bar without one has its picture
    // drawn anew from the bundle at that alpha.
    if (current) {
        QColor shown = *current;
        shown.setAlphaF(float(alpha));
        m_tabBarView->setBackgroundColor(shown);
    } else {
        m_tabBarView->setImage(
            imageChangeAlpha(alpha, Bundle::main().image(text("tabBackgroundImage"))));
    }
}

// MARK: up-menu

TabUpMenu* GXViewController::itemTableView() {
    // Made at first use. The bar must exist by then, as it is raised over the new menu.
    if (!m_menu) {
        m_menu = new TabUpMenu(this);
        m_menu->setGeometry(0, height(), 0, 0);
        connect(m_menu, &TabUpMenu::rowTapped, this, [this](int row) {
            hiddenItemTable();
            selectedUpMenuItemAtIndex(row, m_menuIndex);
        });
        // Closed, the list is hidden, not only moved below the view: a turn gives the view
        // another height, and a list left at the old one would show and take taps.
        m_menu->hide();
        // The bar covers what of the list reaches behind it.
        m_tabBarView->raise();
        if (m_strip) m_strip->raise();
    }
    return m_menu;
}

QVariantList GXViewController::upMenuItemsAtBottomIndex(int index) const {
    // QList::value returns an empty list for an index outside the tabs.
    return m_allUpDatas.value(index);
}

void GXViewController::upMenuTab(int index) {
    // A second press on the tab whose menu is open closes it. Another tab's press fills the same
    // menu with its own rows and slides it in again from below.
    if (!m_menuHidden && index == m_menuIndex) {
        hiddenItemTable();
        return;
    }
    m_upTableItems = upMenuItemsAtBottomIndex(index);
    // The rows go in before the menu is shown, because its frame is worked out from rowCount().
    itemTableView()->setRows(m_upTableItems);
    showItemTableAtIndex(index);
}

void GXViewController::moveMenu(const QRectF& to, int milliseconds,
                                const std::function<void()>& done) {
    if (m_menuMove) {
        // Cutting the old move off first means its done step cannot run late, so a closing that is
        // replaced by an opening does not hide the menu afterwards.
        m_menuMove->disconnect(this);
        m_menuMove->stop();
        m_menuMove->deleteLater();
    }
    auto* move = new QVariantAnimation(this);
    // Starts from where the menu is now, so a closing begun halfway through an opening carries on
    // from that point.
    move->setStartValue(QRectF(m_menu->geometry()));
    move->setEndValue(to);
    move->setDuration(milliseconds);
    connect(move, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_menu->setGeometry(value.toRectF().toRect()); });
    connect(move, &QVariantAnimation::finished, this, [this, to, done] {
        m_menu->setGeometry(to.toRect());
        done();
    });
    m_menuMove = move;
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

void GXViewController::showItemTableAtIndex(int index) {
    TabUpMenu* menu = itemTableView();
    const QRectF frame = tab_geometry::upMenuFrame(width(), height(), tabBarCount, index,
                                                   menu->rowCount(), tabbarHeight);
    // Places the menu just below the view at its final width and height, so the slide changes only
    // its top.
    menu->setGeometry(QRectF(frame.x(), height(), frame.width(), frame.height()).toRect());
    menu->show();
    moveMenu(frame, 300, [this, index] {
        // Index and open state change when the slide has ended; until then m_menuIndex names the
        // tab whose menu was open before.
        m_menuIndex = index;
        m_menuHidden = false;
    });
}

void GXViewController::hiddenItemTable() {
    if (!m_menu) return;
    const QRect now = m_menu->geometry();
    moveMenu(QRectF(now.x(), height(), now.width(), now.height()), 200, [this] {
        m_menuHidden = true;
        m_menu->hide();
    });
}

void GXViewController::setItemTableViewHidden(bool hidden) {
    if (hidden) {
        hiddenItemTable();
    } else {
        // Opens at the tab used last, with the rows the menu already holds.
        showItemTableAtIndex(m_menuIndex);
    }
}

void GXViewController::selectedUpMenuItemAtIndex(int row, int bottomIndex) {
    Q_UNUSED(bottomIndex);
    // Rows count within m_upTableItems, the entries of the tab last opened through upMenuTab.
    if (row < 0 || row >= m_upTableItems.size()) return;
    const QVariantMap item = m_upTableItems[row].toMap();
    const QString jump = setting::text(item.value(QStringLiteral("jumpToUrl")));
    QVariantMap object{{QStringLiteral("previousIndex"), QString::number(previousIndex)}};
    // An address wins over a function code: a row with both is sent as function "other" with its
    // "jumpUrl", and its own code is left out.
    if (!jump.isEmpty()) {
        object.insert(QStringLiteral("function"), QStringLiteral("other"));
        object.insert(QStringLiteral("jumpUrl"), jump);
    } else {
        object.insert(QStringLiteral("function"),
                      setting::text(item.value(QStringLiteral("function"))));
    }
    Q_EMIT NotificationCenter::instance().tabBarFunctionClick(object);
}
