#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

// The share panel: a grey dim over the window, a white grid of icon buttons (rows of four, two
// rows at most) and a "取消" bar along the bottom. It hands the tapped item to the caller's
// block and closes; a touch anywhere outside the grid closes it without a word.

namespace ui {

/// One target of the panel: its title and the name of the bundle image drawn as its icon.
class YItem {
public:
    YItem(QString title, QString icon) : title(std::move(title)), icon(std::move(icon)) {}
    virtual ~YItem() = default;

    QString title;
    QString icon;
};

/// An item that opens its own items as the grid's second level instead of closing the panel.
class YGroup : public YItem {
public:
    using YItem::YItem;
    QList<std::shared_ptr<YItem>> items;
};

using YItems = QList<std::shared_ptr<YItem>>;

/// Where the panel's pieces go, in points. SW × SH is the screen as it is turned now; the
/// grid and the bar are in the host's coordinates, a cell in the grid's, and the image and
/// title rectangles in a cell's.
struct SharePanelLayout {
    /// Zero when there is no grid to show (no items, or more than eight).
    QRectF grid;
    QRectF bar;
    /// Height of the "取消" button, centred in the bar.
    qreal closeButtonHeight = 0;
    QRectF image;
    QRectF title;
    qreal titleFont = 0;
    qreal cancelFont = 0;
};

/// The panel's geometry for `count` first-level items over a host of `host` points.
SharePanelLayout sharePanelLayout(QSizeF screen, QSizeF host, int count);
/// Cell `index` of `count` in a grid of `grid` points; the second level lies one screen width
/// to the right.
QRectF sharePanelCell(QSizeF grid, int index, int count, bool more, qreal screenWidth);

class YCenterView;

/// What the grid asks of its owner: how many items, and which.
class YCenterViewDataSource {
public:
    virtual ~YCenterViewDataSource() = default;
    virtual int numberOfItemsWithCenterView(YCenterView* centerView) = 0;
    virtual std::shared_ptr<YItem> itemWithCenterView(YCenterView* centerView, int item) = 0;
};

/// What the grid tells its owner about taps.
class YCenterViewDelegate {
public:
    virtual ~YCenterViewDelegate() = default;
    virtual void didSelectItemWithCenterView(YCenterView* centerView,
                                             const std::shared_ptr<YItem>& item) {
        Q_UNUSED(centerView)
        Q_UNUSED(item)
    }
    virtual void didSelectMoreWithCenterView(YCenterView* centerView,
                                             const std::shared_ptr<YGroup>& item) {
        Q_UNUSED(centerView)
        Q_UNUSED(item)
    }
};

/// One grid button: the item's icon over its title, painted by the grid so that it can grow,
/// shrink and fade past its cell. It never shows a pressed look of its own.
struct YCustomBtn {
    std::shared_ptr<YItem> item;
    QImage icon;
    /// Where the button rests, in the grid's content coordinates.
    QRectF frame;
    /// Where it is drawn now (moves in and out from below).
    QRectF shown;
    qreal scale = 1;
    qreal alpha = 1;
    /// It faded out after a selection and is no longer part of the grid.
    bool gone = false;
};

/// The grid of the panel. It covers the whole panel so that grown buttons are drawn past its
/// white area, but takes only touches inside that area; others go on to the panel.
class YCenterView : public QWidget {
    Q_OBJECT
public:
    YCenterView(QWidget* parent, QSizeF screen);
    ~YCenterView() override;

    YCenterViewDataSource* dataSource = nullptr;
    YCenterViewDelegate* delegate = nullptr;

    /// The white area, in the panel's coordinates.
    void setGridRect(const QRectF& rect);
    /// Lays the buttons of both levels out again for a turned screen, where they stand.
    void relayOut(QSizeF screen, const QRectF& grid);
    QRectF gridRect() const { return m_grid; }

    /// Lays the data source's items out as the first level and moves them in.
    void reloadData();
    /// Moves the visible buttons out downwards, the last one first.
    void dismis();
    /// Back to the first level.
    void scrollBack();

    /// The panel's fade, applied to everything the grid draws.
    void setOpacity(qreal opacity);
    /// Once set the grid takes no more touches.
    void setClosing() { m_closing = true; }
    /// Set by a drag within a pressed button: its release selects nothing.
    bool btnCanceled = false;

    /// Where button `index` of a level rests, in the panel's coordinates; for tests and shots.
    QRectF buttonFrame(int index, bool more = false) const;
    int buttonCount(bool more = false) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layoutBtnsWith(const QList<std::shared_ptr<YItem>>& items, bool isMore);
    void btnPositonAnimation(bool remove);
    void moveInAnimation();
    void removeAnimation();
    // A button is its level (second or first) and its index there.
    void didTouchBtn(bool more, int index);
    void didCancelBtn(bool more, int index);
    void didClickBtn(bool more, int index);
    /// Animates a button's scale, and its alpha when `fadeTo` is 0 or more; faded to 0 it
    /// leaves the grid.
    void scaleButton(bool more, int index, qreal to, int milliseconds, qreal fadeTo = -1);
    void scrollTo(qreal x);
    // One finger's press, move and release.
    void pressAt(const QPointF& point);
    void moveTo(const QPointF& point);
    void releaseAt(const QPointF& point);
    /// The button under `point` (panel coordinates) of the level shown, or null.
    YCustomBtn* buttonAt(const QPointF& point);
    QList<YCustomBtn>& visibleLevel() { return m_visibleIsMore ? moreBtns : homeBtns; }

    QList<YCustomBtn> homeBtns;
    QList<YCustomBtn> moreBtns;
    /// Which level takes part in the next animation.
    bool m_visibleIsMore = false;
    std::shared_ptr<YGroup> currentGroup;

    QSizeF m_screen;
    QRectF m_grid;
    qreal m_scrollX = 0;
    qreal m_opacity = 1;
    bool m_closing = false;
    // The press under way: the button's level and index, and where it began.
    std::optional<std::pair<bool, int>> m_pressed;
    QPointF m_pressPoint;
    bool m_dragged = false;
};

/// The panel's bottom bar with its "取消" button, which takes no touches: a touch there closes
/// the panel as a touch outside does.
class YBottomBar : public QWidget {
    Q_OBJECT
public:
    YBottomBar(QWidget* parent, QSizeF screen, qreal buttonHeight, qreal font);

    /// On the second level the button fades away.
    void setIsMoreBar(bool isMoreBar);
    /// The screen's width and the bar's sizes, after a turn.
    void setMetrics(qreal screenWidth, qreal buttonHeight, qreal font);
    bool isMoreBar() const { return m_isMoreBar; }
    /// Fades the bar out and calls closeClick.
    void close();
    void setOpacity(qreal opacity);

    std::function<void()> backClick;
    std::function<void()> closeClick;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void btnResetPosition();

    bool m_isMoreBar = false;
    qreal m_screenWidth;
    qreal m_buttonHeight;
    qreal m_font;
    qreal m_buttonAlpha = 0;
    qreal m_barAlpha = 1;
    qreal m_opacity = 1;
};

/// The share panel over a host view (the window), with the dim beneath it.
class YPopView : public QWidget, private YCenterViewDataSource, private YCenterViewDelegate {
    Q_OBJECT
public:
    using SelectBlock = std::function<void(const std::shared_ptr<YItem>& item)>;

    /// Builds and shows a panel over `host` with `items`; `block` gets the tapped item once,
    /// before the panel closes (for a group, the panel stays and shows its items).
    static YPopView* showToView(QWidget* host, const YItems& items, SelectBlock block);
    /// The same with one item per icon name, titled by the title at the same place.
    static YPopView* showToView(QWidget* host, const QStringList& images, const QStringList& titles,
                                SelectBlock block);
    /// 0.3 seconds later fades `view` out over 0.03 seconds and removes it.
    static void hideWithView(QWidget* view);
    /// hideWithView for every panel directly over `view`.
    static void hideFromView(QWidget* view);

    YPopView(const QRectF& frame, int count, QWidget* host);
    ~YPopView() override;

    void showItems();
    void hideItems();
    void hide();

    YCenterView* centerView() const { return m_centerView; }
    YBottomBar* bottomBar() const { return m_bottomBar; }
    QWidget* blackView() const { return m_blackView; }
    /// The first-level items, in their order.
    const YItems& items() const { return m_items; }

protected:
    /// A touch that reaches the panel itself is outside the grid: the panel goes.
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int numberOfItemsWithCenterView(YCenterView* centerView) override;
    std::shared_ptr<YItem> itemWithCenterView(YCenterView* centerView, int item) override;
    void didSelectItemWithCenterView(YCenterView* centerView,
                                     const std::shared_ptr<YItem>& item) override;
    void didSelectMoreWithCenterView(YCenterView* centerView,
                                     const std::shared_ptr<YGroup>& item) override;
    void dismiss();
    void setOpacity(qreal opacity);
    void fadeOutBlackView();

    SharePanelLayout m_layout;
    YCenterView* m_centerView = nullptr;
    QPointer<YBottomBar> m_bottomBar;
    QPointer<QWidget> m_blackView;
    YItems m_items;
    SelectBlock m_selectBlock;
    bool m_closing = false;
};

/// The bundle's image of that name (with or without ".png", "@2x", "@3x" or ".svg"), else the
/// shell's own; null when neither has one. Its device pixel ratio says its size in points.
QImage yBundleImage(const QString& name);

} // namespace ui
