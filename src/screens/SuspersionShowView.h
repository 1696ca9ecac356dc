#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <functional>

class QGraphicsOpacityEffect;
class QVariantAnimation;

/// The layout of the floating menu's box, as plain arithmetic.
namespace suspersion {

/// What an item shows.
enum class ItemType { TitleAndImage = 0, TitleOnly = 1, ImageOnly = 2 };

/// The type an item gets: image only without a title, then title only without an image (a
/// missing image wins over an empty title).
ItemType itemType(const QString& title, bool hasImage);
/// 60 × 53 with a title, 53 × 53 for an image alone.
QSize itemSize(ItemType type);

struct BoxLayout {
    QList<QRect> items;
    int height = 70;
};
/// Rows of items from the left, 10 points from the top and 10 between rows; the gap before an
/// item is 5, or 12 for an image alone. Without items the box keeps 70.
BoxLayout flowItems(const QList<ItemType>& items, double windowWidth);

} // namespace suspersion

/// One item of the floating menu: an icon over a one-line title, or either alone.
class SuspersionShowButton : public QPushButton {
    Q_OBJECT
public:
    SuspersionShowButton(suspersion::ItemType type, const QString& title, const QImage& image,
                         QWidget* parent);

    suspersion::ItemType subuttonType() const { return m_type; }
    std::function<void()> actionBlock;

    /// Where the image and the title are drawn inside the item.
    QRect imageRect() const;
    QRect titleRect() const;
    /// The item's corners are rounded by this much; what it draws stays inside them.
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) {
        m_cornerRadius = radius;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    suspersion::ItemType m_type;
    QString m_title;
    QImage m_image;
    double m_cornerRadius = 0;
};

/// The floating menu: a small box of items in the middle of the app, above everything, over a
/// clear layer that takes every tap beside it. A tapped item runs its action once and the box
/// fades out; it deletes itself when gone.
class SuspersionShowView : public QWidget {
    Q_OBJECT
public:
    /// A box in a layer of its own over the whole app window.
    static SuspersionShowView* initWithNewWindow();
    /// A box shown inside a host widget.
    explicit SuspersionShowView(double windowWidth = 256, QWidget* parent = nullptr);

    SuspersionShowButton* addCustomButtonTitle(const QString& title, const QImage& image,
                                               std::function<void()> action);
    SuspersionShowButton* addButtonTitle(const QString& title, std::function<void()> action);
    SuspersionShowButton* addButtonImage(const QImage& image, std::function<void()> action);

    void setShouldDismissOnTapOutside(bool on) { m_dismissOnTapOutside = on; }
    /// Shows the box over `host` (or over the app window when made with its own window). The
    /// title, image and duration are not used: the box stays until a tap closes it.
    void showViewController(QWidget* host, const QString& title, const QImage& image,
                            double duration);
    /// Fades out and goes; the items' actions are dropped at once.
    void hideView();

    QWidget* contentView() const { return m_contentView; }
    const QList<SuspersionShowButton*>& inputs() const { return m_inputs; }
    double windowWidth() const { return m_windowWidth; }
    double windowHeight() const { return m_windowHeight; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SuspersionShowButton* addButton(suspersion::ItemType type, const QString& title,
                                    const QImage& image, std::function<void()> action);
    void layOut();
    void itemTapped(SuspersionShowButton* item);
    void fadeTo(double opacity, const std::function<void()>& done);

    double m_windowWidth;
    double m_windowHeight = 70;
    QWidget* m_contentView;
    QGraphicsOpacityEffect* m_opacity;
    QPointer<QVariantAnimation> m_fade;
    QList<SuspersionShowButton*> m_inputs;
    bool m_usingNewWindow = false;
    bool m_dismissOnTapOutside = false;
    bool m_pressedOutside = false;
    bool m_hiding = false;
};
