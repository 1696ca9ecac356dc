/*
 * Builds the floating menu: it wraps the items into rows, draws each one, fades the box in and out
 * and closes it after a choice. The add methods end in addButton, which settles what an item can
 * show and lays the box out again, so items are added first and showViewController is called after
 * them. A tap runs from the item's clicked signal through itemTapped to hideView, whose fade ends
 * in deleteLater. Nothing here clears m_hiding again, so one object serves for one showing and
 * must not be used after it closes.
 */
#include "screens/SuspersionShowView.h"

#include "base/Journal.h"
#include "ui/PhoneWindow.h"

#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace suspersion {

ItemType itemType(const QString& title, bool hasImage) {
    if (!hasImage) return ItemType::TitleOnly;
    if (title.isEmpty()) return ItemType::ImageOnly;
    return ItemType::TitleAndImage;
}

QSize itemSize(ItemType type) {
    return type == ItemType::ImageOnly ? QSize(53, 53) : QSize(60, 53);
}

// x runs past each item's gap and width, y past each full row. In a box 256 wide, titled items
// land at x 5, 70 and 135; a fourth would start at 200 and need 200 + 60 + 5 = 265, so it wraps to
// x 5, y 73, and the height grows from 73 to 136.
BoxLayout flowItems(const QList<ItemType>& items, double windowWidth) {
    BoxLayout layout;
    double x = 0;
    double y = 10;
    for (ItemType type : items) {
        const QSize size = itemSize(type);
        const double gap = type == ItemType::ImageOnly ? 12 : 5;
        x += gap;
        // x already holds the gap on the left; adding it once more keeps the same margin free on
        // the right.
        if (gap + x + size.width() > windowWidth) {
            y += size.height() + 10;
            x = gap;
        }
        layout.items.append(QRect(int(x), int(y), size.width(), size.height()));
        layout.height = int(y) + size.height() + 10;
        x += size.width();
    }
    return layout;
}

} // namespace suspersion

namespace {

QJsonArray frameArray(const QRect& frame) {
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

} // namespace

SuspersionShowButton::SuspersionShowButton(suspersion::ItemType type, const QString& title,
                                           const QImage& image, QWidget* parent)
    : QPushButton(parent), m_type(type), m_title(title), m_image(image) {
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(title);
    // A title under an icon is small; a title alone keeps a button's own 15 points.
    QFont titleFont = font();
    titleFont.setPixelSize(type == suspersion::ItemType::TitleAndImage ? 12 : 15);
    setFont(titleFont);
    resize(suspersion::itemSize(type));
}

QRect SuspersionShowButton::imageRect() const {
    const int w = width(), h = height();
    // An icon above a title is 40 points, centred in the upper 80 percent: in a 60 × 53 item it
    // sits at x 10, y 1. An icon alone is 50 points, centred in the whole item.
    if (m_type != suspersion::ItemType::TitleOnly && !m_title.isEmpty())
        return {(w - 40) / 2, int((h * 0.8 - 40) / 2), 40, 40};
    return {(w - 50) / 2, (h - 50) / 2, 50, 50};
}

QRect SuspersionShowButton::titleRect() const {
    if (m_type == suspersion::ItemType::TitleAndImage)
        return {0, int(height() * 0.8 + 1), width(), int(height() * 0.2)};
    return rect();
}

// The push button's own painting is not called, so an item shows no frame and no pressed look.
void SuspersionShowButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_cornerRadius > 0) {
        QPainterPath corners;
        corners.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        painter.setClipPath(corners);
    }
    if (m_type != suspersion::ItemType::TitleOnly && !m_image.isNull())
        painter.drawImage(imageRect(), m_image);
    if (m_type != suspersion::ItemType::ImageOnly && !m_title.isEmpty()) {
        painter.setPen(Qt::white);
        painter.setFont(font());
        const QRect area = titleRect();
        const QString shown =
            painter.fontMetrics().elidedText(m_title, Qt::ElideRight, area.width());
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, shown);
    }
}

SuspersionShowView* SuspersionShowView::initWithNewWindow() {
    auto* view = new SuspersionShowView(256);
    view->m_usingNewWindow = true;
    return view;
}

SuspersionShowView::SuspersionShowView(double windowWidth, QWidget* parent)
    : QWidget(parent)
    , m_windowWidth(windowWidth)
    , m_contentView(new QWidget(this))
    , m_opacity(new QGraphicsOpacityEffect(m_contentView)) {
    // The layer behind the box is clear: it only takes the taps beside the box.
    setAttribute(Qt::WA_NoSystemBackground);
    // The style selects the box by this name, which keeps its background and border from spreading
    // to the buttons inside.
    m_contentView->setObjectName(QStringLiteral("suspersionContent"));
    m_contentView->setAttribute(Qt::WA_StyledBackground);
    m_contentView->setStyleSheet(
        QStringLiteral("#suspersionContent { background: rgba(26, 26, 26, 128);"
                       " border: 0.5px solid rgb(204, 204, 204); border-radius: 5px; }"));
    // The effect covers the box with its children, so one value fades them all. It starts at 0
    // because fadeTo begins from the current opacity.
    m_opacity->setOpacity(0);
    m_contentView->setGraphicsEffect(m_opacity);
    hide();
}

SuspersionShowButton* SuspersionShowView::addCustomButtonTitle(const QString& title,
                                                               const QImage& image,
                                                               std::function<void()> action) {
    return addButton(suspersion::ItemType::TitleAndImage, title, image, std::move(action));
}

SuspersionShowButton* SuspersionShowView::addButtonTitle(const QString& title,
                                                         std::function<void()> action) {
    return addButton(suspersion::ItemType::TitleOnly, title, {}, std::move(action));
}

SuspersionShowButton* SuspersionShowView::addButtonImage(const QImage& image,
                                                         std::function<void()> action) {
    return addButton(suspersion::ItemType::ImageOnly, {}, image, std::move(action));
}

SuspersionShowButton* SuspersionShowView::addButton(suspersion::ItemType requested,
                                                    const QString& title, const QImage& image,
                                                    std::function<void()> action) {
    using suspersion::ItemType;
    // What was really passed in overrides the request. The image test comes second, so with
    // neither title nor image the item ends up as TitleOnly.
    ItemType type = requested;
    if (title.isEmpty()) type = ItemType::ImageOnly;
    if (image.isNull()) type = ItemType::TitleOnly;
    auto* item = new SuspersionShowButton(type, title, image, m_contentView);
    item->actionBlock = std::move(action);
    connect(item, &QPushButton::clicked, this, [this, item] { itemTapped(item); });
    m_inputs.append(item);
    layOut();
    return item;
}

void SuspersionShowView::showViewController(QWidget* host, const QString& title,
                                            const QImage& image, double duration) {
    Q_UNUSED(title)
    Q_UNUSED(image)
    Q_UNUSED(duration)
    if (m_usingNewWindow) {
        auto* window = ui::PhoneWindow::current();
        // Without a window there is nothing to lie over: the menu is deleted unshown and no
        // journal entry is written.
        if (!window) {
            deleteLater();
            return;
        }
        window->addOverlay(this);
    } else if (host) {
        setParent(host);
        setGeometry(host->rect());
    }
    layOut();
    // setParent hides a widget, so showing must come after it.
    show();
    raise();
    // Item frames are relative to the box, the box's own frame to this layer.
    QJsonArray items;
    for (const SuspersionShowButton* item : std::as_const(m_inputs))
        items.append(frameArray(item->geometry()));
    journal::call(QStringLiteral("floatMenu"),
                  {{QStringLiteral("frame"), frameArray(m_contentView->geometry())},
                   {QStringLiteral("items"), items}});
    fadeTo(1, {});
}

void SuspersionShowView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void SuspersionShowView::layOut() {
    QList<suspersion::ItemType> types;
    for (const SuspersionShowButton* item : std::as_const(m_inputs))
        types.append(item->subuttonType());
    const suspersion::BoxLayout layout = suspersion::flowItems(types, m_windowWidth);
    for (qsizetype i = 0; i < m_inputs.size(); ++i) {
        m_inputs[i]->setGeometry(layout.items[i]);
        m_inputs[i]->setCornerRadius(3);
    }
    m_windowHeight = layout.height;
    const int w = int(m_windowWidth), h = int(m_windowHeight);
    m_contentView->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

void SuspersionShowView::itemTapped(SuspersionShowButton* item) {
    if (m_hiding) return;
    // Runs a copy, because the action may itself call hideView, which clears actionBlock and would
    // destroy the function while it is still running. The hideView below then returns at once.
    const std::function<void()> action = item->actionBlock;
    if (action) action();
    hideView();
}

void SuspersionShowView::hideView() {
    if (m_hiding) return;
    m_hiding = true;
    // A second tap during the fade finds no action.
    for (SuspersionShowButton* item : std::as_const(m_inputs))
        item->actionBlock = nullptr;
    journal::call(QStringLiteral("floatMenuHidden"));
    fadeTo(0, [this] { deleteLater(); });
}

void SuspersionShowView::fadeTo(double opacity, const std::function<void()>& done) {
    // A fade stopped part way does not emit finished, so its done callback is dropped. The new
    // fade starts from the opacity reached so far, say 0.4, and the box does not jump.
    if (m_fade) m_fade->stop();
    auto* fade = new QVariantAnimation(this);
    fade->setDuration(300);
    // In with an ease-in, out with the usual ease-in-out.
    fade->setEasingCurve(opacity > 0 ? QEasingCurve::InQuad : QEasingCurve::InOutQuad);
    fade->setStartValue(m_opacity->opacity());
    fade->setEndValue(opacity);
    connect(fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_opacity->setOpacity(value.toDouble()); });
    connect(fade, &QVariantAnimation::finished, this, [done] {
        if (done) done();
    });
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Taps inside the box but between items do nothing; beside it they close the box when it
// asks for that. Either way they stop here and never reach the page below.
void SuspersionShowView::mousePressEvent(QMouseEvent* event) {
    m_pressedOutside = !m_contentView->geometry().contains(event->position().toPoint());
    event->accept();
}

void SuspersionShowView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const bool outside = !m_contentView->geometry().contains(event->position().toPoint());
    // Both ends of the tap must lie beside the box: a finger that slides out of it, or into it,
    // does not close the menu.
    if (m_pressedOutside && outside && m_dismissOnTapOutside) hideView();
    m_pressedOutside = false;
}
