#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QVariantAnimation;

/// One row of a drop-down menu: an image and a title, red in a 13-point font unless changed.
class CCNavigationBarMenuItem {
public:
    CCNavigationBarMenuItem(QImage image, QString title);
    static std::shared_ptr<CCNavigationBarMenuItem>
    navigationBarMenuItemWithImage(const QImage& image, const QString& title);

    QImage image;
    QString title;
    QColor titleColor = Qt::red;
    QFont titleFont;
};

/// A drop-down menu row: the item's image (100 × 40, aspect fit) and its title after it.
class CCNavigationBarMenuTableViewCell : public QWidget {
    Q_OBJECT
public:
    explicit CCNavigationBarMenuTableViewCell(QWidget* parent = nullptr);

    void setModel(const CCNavigationBarMenuItem& item);

    QLabel* itemImageView;
    QLabel* itemTitleLabel;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

/// A small menu that drops down under a navigation bar: rows with softened corners, a white
/// pointer above them and a dimmed mask over the whole screen behind both. A row tap closes
/// the menu and then reports the row's item; a tap on the mask only closes it.
class CCNavigationBarMenu : public QObject {
    Q_OBJECT
public:
    using Item = std::shared_ptr<CCNavigationBarMenuItem>;
    using DidSelectMenuItem = std::function<void(CCNavigationBarMenu* menu, const Item& item)>;

    /// The menu's top left corner and width on the screen, in points.
    CCNavigationBarMenu(QPointF origin, double width, QObject* parent = nullptr);
    ~CCNavigationBarMenu() override;

    QPointF origin() const { return m_origin; }
    double width() const { return m_width; }

    /// Stores the items and shows them; the content and the rows take the height they need.
    void setItems(const QList<Item>& items);
    const QList<Item>& items() const { return m_items; }
    void setSeparatorColor(const QColor& colour);
    QColor separatorColor() const { return m_separatorColor; }
    /// Stores the row height and lays the rows out again at it.
    void setRowHeight(double height);
    double rowHeight() const { return m_rowHeight; }
    /// Stores the pointer's frame and applies it at once (its y is always 5).
    void settriangleFrame(const QRectF& frame);
    /// Only stores the frame; the pointer moves at the next `settriangleFrame`.
    void setTriangleFrame(const QRectF& frame) { m_triangleFrame = frame; }
    QRectF triangleFrame() const { return m_triangleFrame; }
    void setDidSelectMenuItem(DidSelectMenuItem block) { m_didSelectMenuItem = std::move(block); }

    /// Puts the mask and the menu on the app's window and fades them in.
    void show();
    /// Fades both out and takes them off the window.
    void dismiss();

    QWidget* maskView() const;
    QWidget* contentView() const { return m_contentView; }
    QWidget* triangleView() const { return m_triangleView; }
    QWidget* tableView() const;
    /// The row's cell; null for no such row.
    CCNavigationBarMenuTableViewCell* cellForRow(int row) const;

private:
    class Mask;
    class Table;

    void applyTriangle();
    void reloadData();
    void layOut();
    void select(int row);
    void fade(double to, int milliseconds, std::function<void()> done);

    QPointF m_origin;
    double m_width = 0;
    QList<Item> m_items;
    QColor m_separatorColor = Qt::yellow;
    double m_rowHeight = 60;
    QRectF m_triangleFrame;
    DidSelectMenuItem m_didSelectMenuItem;

    QPointer<Mask> m_maskView;
    QPointer<QWidget> m_contentView;
    QPointer<QWidget> m_triangleView;
    QPointer<Table> m_tableView;
    QPointer<QVariantAnimation> m_fade;
};
