/*
 * Shows a drop-down menu of rows, each with a picture and a title, under a small pointer and over
 * a dimmed window. The menu object is no widget itself: it owns a mask, which holds a content view
 * with the pointer and the table. The setters update these views whether or not the menu is shown.
 * Showing puts the mask into the current window and fades it in; a tap on a row or on the mask
 * leads to the dismissal, which fades it out and then detaches it for the next time.
 */
#include "ui/NavigationBarMenu.h"

#include "ui/Motion.h"
#include "ui/PhoneWindow.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <cmath>

namespace {

// The number becomes a pixel size, not a typographic point size.
QFont systemFont(int points) {
    QFont font;
    font.setPixelSize(points);
    return font;
}

// Grows the frame outward to whole pixels: a row from 60.5 to 121 becomes 60 to 121. Rows of a
// fractional height can so overlap by a pixel but leave no gap.
QRect rounded(const QRectF& frame) {
    return frame.toAlignedRect();
}

// layOut puts the table at the pointer's height plus a literal 5. Both have to change together, or
// the pointer no longer meets the rows.
constexpr double kTriangleTop = 5;
constexpr int kSeparatorInset = 10;
constexpr int kShowMs = 350;
constexpr int kDismissMs = 150;
constexpr double kMaskAlpha = 0.2;

/// The white upward pointer above the rows.
class Triangle : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.moveTo(width() / 2.0, 0);
        path.lineTo(0, height());
        path.lineTo(width(), height());
        path.closeSubpath();
        painter.fillPath(path, Qt::white);
    }
};

} // namespace

// ---- items and cells

CCNavigationBarMenuItem::CCNavigationBarMenuItem(QImage image, QString title)
    : image(std::move(image)), title(std::move(title)), titleFont(systemFont(13)) {}

std::shared_ptr<CCNavigationBarMenuItem>
CCNavigationBarMenuItem::navigationBarMenuItemWithImage(const QImage& image, const QString& title) {
    return std::make_shared<CCNavigationBarMenuItem>(image, title);
}

// The title's font and colour set here hold until setModel replaces them with the item's own.
CCNavigationBarMenuTableViewCell::CCNavigationBarMenuTableViewCell(QWidget* parent)
    : QWidget(parent), itemImageView(new QLabel(this)), itemTitleLabel(new QLabel(this)) {
    itemImageView->setAlignment(Qt::AlignCenter);
    itemTitleLabel->setTextFormat(Qt::PlainText);
    itemTitleLabel->setFont(systemFont(15));
    QPalette palette = itemTitleLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    itemTitleLabel->setPalette(palette);
    for (QWidget* child :
         {static_cast<QWidget*>(itemImageView), static_cast<QWidget*>(itemTitleLabel)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Does not lay out the title: resizeEvent reads its height, so the item is set before the row gets
// its geometry, as in reloadData.
void CCNavigationBarMenuTableViewCell::setModel(const CCNavigationBarMenuItem& item) {
    QPixmap picture;
    // Fits the picture into 100 by 40 with its proportions kept: 200 by 200 becomes 40 by 40.
    // Without an image the column stays empty, so the titles still line up.
    if (!item.image.isNull())
        picture = QPixmap::fromImage(
            item.image.scaled(QSize(100, 40), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    itemImageView->setPixmap(picture);
    itemTitleLabel->setText(item.title);
    itemTitleLabel->setFont(item.titleFont);
    QPalette palette = itemTitleLabel->palette();
    palette.setColor(QPalette::WindowText, item.titleColor);
    itemTitleLabel->setPalette(palette);
}

void CCNavigationBarMenuTableViewCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int h = height();
    itemImageView->setGeometry(15, (h - 40) / 2, 100, 40);
    // QRect::right() is the last column inside, here 114, hence the + 1. The title starts at 125.
    const int x = itemImageView->geometry().right() + 1 + 10;
    const int textHeight = itemTitleLabel->sizeHint().height();
    itemTitleLabel->setGeometry(x, (h - textHeight) / 2, std::max(0, width() - x), textHeight);
}

// ---- the mask and the table

/// The dimmed screen behind the menu; a tap on it closes the menu.
class CCNavigationBarMenu::Mask : public QWidget {
public:
    Mask(CCNavigationBarMenu* menu) : m_menu(menu) {}

    // Runs from 0 to kMaskAlpha, driven by fade; 0.2 paints black with an alpha of 51.
    double alpha = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, int(std::lround(alpha * 255))));
    }
    // Accepting the press brings the release here too. Taps on the pointer also arrive, as neither
    // it nor the content view handles them.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_menu)
            m_menu->dismiss();
    }

private:
    QPointer<CCNavigationBarMenu> m_menu;
};

/// The white rows with softened corners and separators between them; a tap selects a row.
class CCNavigationBarMenu::Table : public QWidget {
public:
    Table(CCNavigationBarMenu* menu, QWidget* parent) : QWidget(parent), m_menu(menu) {}

    QList<CCNavigationBarMenuTableViewCell*> cells;
    // The menu's row height, copied here by layOut. Separators and taps need the same value that
    // placed the cells.
    double rowHeight = 60;
    QColor separator = Qt::yellow;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath corners;
        corners.addRoundedRect(QRectF(rect()), 2, 2);
        painter.fillPath(corners, Qt::white);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // None under the last row.
        for (int row = 1; row < cells.size(); ++row) {
            // The last pixel line of the row above: at a height of 60 the first separator lies at
            // y 59.
            const int y = int(std::lround(row * rowHeight)) - 1;
            painter.fillRect(QRect(kSeparatorInset, y, width() - 2 * kSeparatorInset, 1),
                             separator);
        }
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !m_menu || rowHeight <= 0) return;
        const QPointF at = event->position();
        if (!rect().contains(at.toPoint())) return;
        // At a row height of 60, a tap at y 130 gives row 2. The table, grown to whole pixels, can
        // be slightly taller than its rows, so the result is checked against the cells.
        const int row = int(at.y() / rowHeight);
        if (row >= 0 && row < cells.size()) m_menu->select(row);
    }

private:
    QPointer<CCNavigationBarMenu> m_menu;
};

// ---- the menu

CCNavigationBarMenu::CCNavigationBarMenu(QPointF origin, double width, QObject* parent)
    : QObject(parent), m_origin(origin), m_width(width), m_triangleFrame(width - 25, 0, 16, 12) {
    // Made without a parent, so the destructor deletes it; the other views are its descendants and
    // go with it.
    m_maskView = new Mask(this);
    m_contentView = new QWidget(m_maskView);
    // The content view owns this effect, which fades pointer and rows as one, apart from the
    // mask's own alpha.
    auto* opacity = new QGraphicsOpacityEffect(m_contentView);
    opacity->setOpacity(0);
    m_contentView->setGraphicsEffect(opacity);
    m_triangleView = new Triangle(m_contentView);
    m_tableView = new Table(this, m_contentView);
    m_tableView->separator = m_separatorColor;
    applyTriangle();
    reloadData();
}

CCNavigationBarMenu::~CCNavigationBarMenu() {
    // The mask holds every view; while shown, the window would keep it.
    delete m_maskView.data();
}

void CCNavigationBarMenu::setItems(const QList<Item>& items) {
    m_items = items;
    reloadData();
}

void CCNavigationBarMenu::setSeparatorColor(const QColor& colour) {
    m_separatorColor = colour;
    if (m_tableView) {
        m_tableView->separator = colour;
        m_tableView->update();
    }
}

void CCNavigationBarMenu::setRowHeight(double height) {
    m_rowHeight = height;
    reloadData();
}

// The frame's top is ignored, as applyTriangle sets its own. Its height moves the rows: a pointer
// 20 high puts the table at y 25.
void CCNavigationBarMenu::settriangleFrame(const QRectF& frame) {
    m_triangleFrame = frame;
    applyTriangle();
    layOut();
}

void CCNavigationBarMenu::applyTriangle() {
    m_triangleFrame.moveTop(kTriangleTop);
    if (m_triangleView) m_triangleView->setGeometry(rounded(m_triangleFrame));
}

QWidget* CCNavigationBarMenu::maskView() const {
    return m_maskView.data();
}

QWidget* CCNavigationBarMenu::tableView() const {
    return m_tableView.data();
}

// The next reloadData deletes the cell, so don't keep the pointer across setItems or setRowHeight.
CCNavigationBarMenuTableViewCell* CCNavigationBarMenu::cellForRow(int row) const {
    if (!m_tableView || row < 0 || row >= m_tableView->cells.size()) return nullptr;
    return m_tableView->cells[row];
}

// Cells take over an item's values when they are built, so a later change to an item shows only
// after another call.
void CCNavigationBarMenu::reloadData() {
    if (!m_tableView) return;
    qDeleteAll(m_tableView->cells);
    m_tableView->cells.clear();
    for (const Item& item : m_items) {
        auto* cell = new CCNavigationBarMenuTableViewCell(m_tableView);
        // Taps fall through to the table, which works out the row from the position.
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A null item still gets a blank cell, which keeps cell and item indexes equal for select.
        if (item) cell->setModel(*item);
        // A child added to a parent that is already on screen stays hidden until it is shown.
        cell->show();
        m_tableView->cells << cell;
    }
    layOut();
}

// The heights follow the items and the row height held now, so rows set after creation show.
void CCNavigationBarMenu::layOut() {
    if (!m_contentView || !m_tableView) return;
    const double pointer = m_triangleFrame.height();
    const double rows = m_rowHeight * double(m_items.size());
    // Three rows of 60 under a pointer 12 high give a height of 180 + 12 + 5 = 197.
    m_contentView->setGeometry(
        rounded(QRectF(m_origin.x(), m_origin.y(), m_width, rows + pointer + 5)));
    m_tableView->setGeometry(rounded(QRectF(0, pointer + 5, m_width, rows)));
    m_tableView->rowHeight = m_rowHeight;
    for (int row = 0; row < m_tableView->cells.size(); ++row)
        m_tableView->cells[row]->setGeometry(
            rounded(QRectF(0, row * m_rowHeight, m_width, m_rowHeight)));
    m_tableView->update();
}

void CCNavigationBarMenu::select(int row) {
    if (row < 0 || row >= m_items.size()) return;
    // A copy, because the handler may replace the items while it runs.
    const Item item = m_items[row];
    // This only starts the fade, so the handler runs with the menu still on screen.
    dismiss();
    if (m_didSelectMenuItem) m_didSelectMenuItem(this, item);
}

// Needs a living mask and content view; show and dismiss check the mask first. It starts from the
// values reached so far, so a dismissal halfway through the fade-in does not jump.
void CCNavigationBarMenu::fade(double to, int milliseconds, std::function<void()> done) {
    // A stopped move drops its `done`. Without this, a show during a dismissal would end with its
    // mask hidden and detached.
    if (m_fade) m_fade->stop();
    auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(m_contentView->graphicsEffect());
    const double contentFrom = opacity ? opacity->opacity() : 0;
    const double maskFrom = m_maskView->alpha;
    // The rows go to full opacity while the mask stops at 0.2.
    const double maskTo = to > 0 ? kMaskAlpha : 0;
    m_fade = ui::motion::run(
        this, milliseconds, QEasingCurve::InOutQuad,
        [this, opacity, contentFrom, maskFrom, to, maskTo](qreal t) {
            if (opacity) opacity->setOpacity(ui::motion::mix(contentFrom, to, t));
            if (m_maskView) {
                m_maskView->alpha = ui::motion::mix(maskFrom, maskTo, t);
                m_maskView->update();
            }
        },
        std::move(done));
}

void CCNavigationBarMenu::show() {
    ui::PhoneWindow* window = ui::PhoneWindow::current();
    if (!window || !m_maskView) return;
    // A dismissed mask has no parent, and one still shown may sit in another window; both are
    // added to the current one.
    if (m_maskView->parentWidget() != window) window->addOverlay(m_maskView);
    m_maskView->show();
    m_maskView->raise();
    if (auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(m_contentView->graphicsEffect()))
        opacity->setOpacity(0);
    m_maskView->alpha = 0;
    fade(1, kShowMs, {});
}

void CCNavigationBarMenu::dismiss() {
    // No parent means not shown. A repeated call during the fade starts it again from the opacity
    // reached, for another 150 ms.
    if (!m_maskView || !m_maskView->parentWidget()) return;
    fade(0, kDismissMs, [this] {
        if (!m_maskView) return;
        m_maskView->hide();
        // Once detached, the mask no longer goes when the window does, and the next show can add
        // it again.
        m_maskView->setParent(nullptr);
    });
}
