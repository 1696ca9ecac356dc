/*
 * Shows a panel of icon buttons over a dimmed screen and reports the chosen item to a block.
 * YPopView::showToView builds the dim and the panel, then YCenterView asks the panel for its items
 * and slides the buttons in. A click either opens a group's second level or runs the block and
 * closes; a press outside the grid dismisses. Timers and animations reach the buttons by level and
 * index, because the lists can be rebuilt under them. Both ways of closing go through
 * hideWithView, which deletes the panel after a delay.
 */
#include "ui/SharePanel.h"

#include "base/Bundle.h"
#include "base/Journal.h"
#include "ui/Motion.h"
#include "ui/PhoneWindow.h"
#include "ui/TouchInput.h"

#include <QDebug>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QSvgRenderer>
#include <QTimer>
#include <algorithm>

namespace ui {

namespace {

Q_LOGGING_CATEGORY(logPanel, "appshell.ui.sharepanel")

// The panel's timings, in milliseconds.
constexpr int kFadeIn = 250;
// The wait between one button's start and the next: on the way in, button 3 (counted from 0)
// starts after 90 ms.
constexpr int kStagger = 30;
constexpr int kMoveIn = 250;
// On a dismissal the panel goes after kHideDelay plus kHideFade, about 330 ms, so the last part of
// this slide is not seen.
constexpr int kMoveOut = 500;
constexpr int kPress = 150;
constexpr int kSelect = 250;
// Longer than kSelect, so that the chosen button has swelled away before the panel starts to fade.
constexpr int kHideDelay = 300;
constexpr int kHideFade = 30;
constexpr int kDimOut = 150;

/// A finger moves a little while it rests; only a longer move is a drag.
constexpr qreal kDragThreshold = 8;

const QColor kDim(114, 114, 114);
constexpr qreal kDimAlpha = 0.2;
const QColor kTitleColour(0x55, 0x55, 0x55);
const QColor kLine(240, 240, 240);

QFont panelFont(qreal pixels) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    // Qt refuses a pixel size of zero or less, hence the minimum of 1.
    font.setPixelSize(qMax(1, qRound(pixels)));
    return font;
}

bool isPortrait(QSizeF screen) {
    // A square screen counts as landscape.
    return screen.width() < screen.height();
}

/// Image and title of a button with a content rectangle of `cell`.
std::pair<QRectF, QRectF> buttonContent(QSizeF cell, QSizeF screen) {
    // Both heights follow the screen, not the cell, and the pair is centred in the cell's height.
    // On a 375 by 667 screen, a cell 106.72 high gets an image 65 high and a title 15 high,
    // starting at y = 13.36. The rectangles are relative to the cell's top left corner.
    const qreal k = isPortrait(screen) ? 65 : 96;
    const qreal imageHeight = screen.height() * k / 667;
    const qreal titleHeight = screen.width() * 15 / 375;
    const qreal y = (cell.height() - imageHeight - titleHeight) / 2;
    return {QRectF(0, y, cell.width(), imageHeight),
            QRectF(0, y + imageHeight, cell.width(), titleHeight)};
}

/// The dim beneath the panel: a picture only, it never takes a touch.
class DimView : public QWidget {
public:
    explicit DimView(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setOpacity(qreal opacity) {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor colour = kDim;
        // The fade multiplies the resting alpha: at opacity 0.5 the dim is drawn with alpha 0.1.
        colour.setAlphaF(float(kDimAlpha * m_opacity));
        painter.fillRect(rect(), colour);
    }

private:
    qreal m_opacity = 1;
};

} // namespace

// MARK: geometry

QRectF sharePanelCell(QSizeF grid, int index, int count, bool more, qreal screenWidth) {
    // Up to four buttons take the grid's full height; more of them get rows of half height. On a
    // grid 375 wide, index 5 of 8 is column 1, row 1, so x = 93.75 and y is half the grid's
    // height. The second level lies one screen width to the right, out of view until the grid
    // scrolls.
    const qreal w = grid.width() * 0.25;
    const int column = index % 4;
    const int row = index / 4;
    const qreal x = grid.width() * column * 0.25 + (more ? screenWidth : 0);
    if (count < 5) return {x, grid.height() * row, w, grid.height()};
    return {x, grid.height() * row * 0.5, w, grid.height() * 0.5};
}

// The screen decides the proportions, while the bar and the grid are placed upwards from the
// host's bottom. With both 375 by 667 and four items, the bar is 50 high from y = 617 and the grid
// 106.72 high from y = 510.28.
SharePanelLayout sharePanelLayout(QSizeF screen, QSizeF host, int count) {
    SharePanelLayout layout;
    const bool portrait = isPortrait(screen);
    const qreal bar = screen.height() * (portrait ? 50 : 70) / 667;
    layout.bar = QRectF(0, host.height() - bar, host.width(), bar);
    layout.closeButtonHeight = bar;
    // Rounded up: four items make one row, five make two. With no items the grid stays empty, and
    // YCenterView then paints nothing and takes no press.
    const int rows = (count + 3) / 4;
    if (rows == 1 || rows == 2) {
        const qreal factor = portrait ? (rows == 1 ? 0.16 : 0.32) : (rows == 1 ? 0.4 : 0.56);
        const qreal height = host.height() * factor;
        layout.grid = QRectF(0, host.height() - bar - height, host.width(), height);
    }
    const QRectF cell = sharePanelCell(layout.grid.size(), 0, count, false, screen.width());
    std::tie(layout.image, layout.title) = buttonContent(cell.size(), screen);
    layout.titleFont = screen.width() * 9 / 375;
    // Sized by the screen's width, as the titles are, but never taller than half the bar: a
    // wide landscape screen would otherwise cut the word off at the bar's bottom.
    layout.cancelFont = std::min(screen.width() * 16 / 375, bar / 2);
    return layout;
}

// Tries the name as it stands, then the densest picture down to the plain one. A file that is
// absent or cannot be decoded gives way to the next. When the drawing fails too, the result is a
// null image, which paintEvent skips.
QImage yBundleImage(const QString& name) {
    if (name.isEmpty()) return {};
    const Bundle& bundle = Bundle::main();
    const struct {
        QString file;
        qreal ratio;
    } candidates[] = {{name, 1},
                      {name + QStringLiteral("@3x.png"), 3},
                      {name + QStringLiteral("@2x.png"), 2},
                      {name + QStringLiteral(".png"), 1}};
    for (const auto& candidate : candidates) {
        const QString path = bundle.resourcePath(candidate.file);
        if (path.isEmpty()) continue;
        QImage image(path);
        if (image.isNull()) continue;
        // The logical size becomes the pixels divided by the ratio: 180 pixels at ratio 3 are
        // drawn 60 wide.
        image.setDevicePixelRatio(candidate.ratio);
        return image;
    }
    // The shell's own icons are drawings, sharp at every scale.
    const QString svg = bundle.resourcePath(name + QStringLiteral(".svg"));
    QSvgRenderer renderer(svg);
    if (svg.isEmpty() || !renderer.isValid()) return {};
    constexpr qreal ratio = 3;
    QImage image(renderer.defaultSize() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    image.setDevicePixelRatio(ratio);
    return image;
}

// MARK: grid

YCenterView::YCenterView(QWidget* parent, QSizeF screen) : QWidget(parent), m_screen(screen) {}

YCenterView::~YCenterView() {
    qCDebug(logPanel) << "YCenterView";
}

// Moves no buttons: layoutBtnsWith computes their frames from this grid, so it has to be set
// before reloadData.
void YCenterView::setGridRect(const QRectF& rect) {
    m_grid = rect;
    update();
}

void YCenterView::relayOut(QSizeF screen, const QRectF& grid) {
    m_screen = screen;
    m_grid = grid;
    // The level out of view is laid out again too, since a scroll can still bring it back.
    for (const bool more : {false, true}) {
        QList<YCustomBtn>& level = more ? moreBtns : homeBtns;
        const int count = int(level.size());
        for (int i = 0; i < count; ++i) {
            level[i].frame = sharePanelCell(m_grid.size(), i, count, more, m_screen.width());
            level[i].shown = level[i].frame;
        }
    }
    // The second level starts one screen width to the right, so the scroll must take the new width
    // to keep it in place.
    if (m_visibleIsMore) m_scrollX = m_screen.width();
    update();
}

void YCenterView::setOpacity(qreal opacity) {
    m_opacity = opacity;
    update();
}

int YCenterView::buttonCount(bool more) const {
    return int((more ? moreBtns : homeBtns).size());
}

// Gives the resting place in the view's coordinates: the scroll counts, a running slide or scale
// does not. An index out of range gives an empty rectangle.
QRectF YCenterView::buttonFrame(int index, bool more) const {
    const QList<YCustomBtn>& level = more ? moreBtns : homeBtns;
    if (index < 0 || index >= level.size()) return {};
    return level.at(index).frame.translated(m_grid.topLeft() - QPointF(m_scrollX, 0));
}

void YCenterView::reloadData() {
    homeBtns.clear();
    moreBtns.clear();
    // A press holds an index into the lists just cleared.
    m_pressed.reset();
    QList<std::shared_ptr<YItem>> items;
    const int count = dataSource ? dataSource->numberOfItemsWithCenterView(this) : 0;
    for (int i = 0; i < count; ++i)
        items.append(dataSource->itemWithCenterView(this, i));
    layoutBtnsWith(items, false);
    m_visibleIsMore = false;
    btnPositonAnimation(false);
}

// Cells depend on this level's own count, inside a grid sized for the first level. A group of
// three opened from a panel of eight therefore gets cells as high as both rows together.
void YCenterView::layoutBtnsWith(const QList<std::shared_ptr<YItem>>& items, bool isMore) {
    QList<YCustomBtn>& level = isMore ? moreBtns : homeBtns;
    level.clear();
    const int count = int(items.size());
    for (int i = 0; i < count; ++i) {
        YCustomBtn button;
        button.item = items.at(i);
        button.frame = sharePanelCell(m_grid.size(), i, count, isMore, m_screen.width());
        button.shown = button.frame;
        button.icon = yBundleImage(button.item ? button.item->icon : QString());
        level.append(button);
    }
    update();
}

void YCenterView::btnPositonAnimation(bool remove) {
    if (remove) {
        removeAnimation();
    } else {
        moveInAnimation();
    }
}

void YCenterView::moveInAnimation() {
    QList<YCustomBtn>& level = visibleLevel();
    // The distance from the grid's top to the screen's bottom, so that a button shifted by it
    // starts below the visible area.
    const qreal drop = m_screen.height() - m_grid.top();
    for (int i = 0; i < level.size(); ++i) {
        level[i].shown = level[i].frame.translated(0, drop);
        level[i].alpha = 0;
        const bool more = m_visibleIsMore;
        // Captures the level and index, not a pointer: the list may be rebuilt while the timer
        // waits, and the bounds check then drops a button that no longer exists.
        QTimer::singleShot(i * kStagger, this, [this, i, more, drop] {
            motion::run(this, kMoveIn, QEasingCurve::OutCubic, [this, i, more, drop](qreal t) {
                QList<YCustomBtn>& buttons = more ? moreBtns : homeBtns;
                if (i >= buttons.size()) return;
                buttons[i].shown = buttons[i].frame.translated(0, drop * (1 - t));
                buttons[i].alpha = t;
                update();
            });
        });
    }
    update();
}

void YCenterView::removeAnimation() {
    const int count = int(visibleLevel().size());
    const qreal drop = m_screen.height() - m_grid.top();
    const bool more = m_visibleIsMore;
    for (int i = 0; i < count; ++i) {
        // The last button leaves first: of four, index 3 starts after 30 ms and index 0 after 120
        // ms.
        QTimer::singleShot((count - i) * kStagger, this, [this, i, more, drop] {
            QList<YCustomBtn>& buttons = more ? moreBtns : homeBtns;
            if (i >= buttons.size()) return;
            // Read when the timer fires, not when it is set, so that a button still moving in
            // leaves from where it has got to.
            const QRectF from = buttons[i].shown;
            const qreal alpha = buttons[i].alpha;
            motion::run(this, kMoveOut, QEasingCurve::OutCubic,
                        [this, i, more, from, alpha, drop](qreal t) {
                            QList<YCustomBtn>& level = more ? moreBtns : homeBtns;
                            if (i >= level.size()) return;
                            level[i].shown = from.translated(0, drop * t);
                            level[i].alpha = alpha * (1 - t);
                            update();
                        });
        });
    }
}

void YCenterView::dismis() {
    btnPositonAnimation(true);
}

void YCenterView::scrollBack() {
    // Touches go to the first level from here on, even while the second is still scrolling out.
    m_visibleIsMore = false;
    scrollTo(0);
}

void YCenterView::scrollTo(qreal x) {
    const qreal from = m_scrollX;
    motion::run(this, motion::pushMs, QEasingCurve::OutCubic, [this, from, x](qreal t) {
        m_scrollX = motion::mix(from, x, t);
        update();
    });
}

// Starts from the button's present scale, so that a press or release halfway through a change does
// not make it jump. A negative fadeTo leaves the alpha alone. A fadeTo of 0 marks the button gone
// at the end, and it is then neither painted nor hit.
void YCenterView::scaleButton(bool more, int index, qreal to, int milliseconds, qreal fadeTo) {
    QList<YCustomBtn>& buttons = more ? moreBtns : homeBtns;
    if (index < 0 || index >= buttons.size()) return;
    const YCustomBtn& button = buttons.at(index);
    const qreal fromScale = button.scale;
    const qreal fromAlpha = button.alpha;
    motion::run(
        this, milliseconds, QEasingCurve::InOutQuad,
        [this, more, index, fromScale, to, fromAlpha, fadeTo](qreal t) {
            QList<YCustomBtn>& level = more ? moreBtns : homeBtns;
            if (index < 0 || index >= level.size()) return;
            level[index].scale = motion::mix(fromScale, to, t);
            if (fadeTo >= 0) level[index].alpha = motion::mix(fromAlpha, fadeTo, t);
            update();
        },
        [this, more, index, fadeTo] {
            QList<YCustomBtn>& level = more ? moreBtns : homeBtns;
            if (fadeTo == 0 && index >= 0 && index < level.size()) level[index].gone = true;
        });
}

// Tests the resting frame, not the slid or scaled picture, so a moving button is touched where it
// will settle. The result points into the list and must not be kept once the list changes.
YCustomBtn* YCenterView::buttonAt(const QPointF& point) {
    if (!m_grid.contains(point)) return nullptr;
    const QPointF inGrid = point - m_grid.topLeft() + QPointF(m_scrollX, 0);
    for (YCustomBtn& button : visibleLevel())
        if (!button.gone && button.frame.contains(inGrid)) return &button;
    return nullptr;
}

bool YCenterView::event(QEvent* event) {
    if (event->type() == fingerCancelledEvent()) {
        // With the press forgotten, a release that still arrives chooses nothing.
        m_pressed.reset();
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void YCenterView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_grid.contains(event->position())) {
        // An ignored press passes to the parent, YPopView, which dismisses itself. A press on an
        // empty cell inside the grid is kept and does nothing.
        event->ignore();
        return;
    }
    pressAt(event->position());
}

void YCenterView::mouseMoveEvent(QMouseEvent* event) {
    moveTo(event->position());
}

void YCenterView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) releaseAt(event->position());
}

void YCenterView::pressAt(const QPointF& point) {
    if (m_closing || m_pressed) return;
    YCustomBtn* button = buttonAt(point);
    if (!button) return;
    // Keeps the level and index, as a pointer would not survive a rebuilt list. The button lies in
    // the visible level's storage, so its distance from the start is its index.
    m_pressed = std::make_pair(m_visibleIsMore, int(button - visibleLevel().data()));
    m_pressPoint = point;
    m_dragged = false;
    didTouchBtn(m_pressed->first, m_pressed->second);
}

void YCenterView::moveTo(const QPointF& point) {
    if (!m_pressed || m_closing) return;
    // Once past the threshold the press stays a drag, even if the finger returns to where it
    // began.
    if (!m_dragged && QLineF(m_pressPoint, point).length() < kDragThreshold) return;
    QList<YCustomBtn>& level = m_pressed->first ? moreBtns : homeBtns;
    m_dragged = true;
    // A drag inside the button cancels its click: releaseAt still finds the button and calls
    // didClickBtn, which sees btnCanceled and returns. A release outside the button is dealt with
    // by releaseAt.
    if (buttonAt(point) == &level[m_pressed->second])
        didCancelBtn(m_pressed->first, m_pressed->second);
}

void YCenterView::releaseAt(const QPointF& point) {
    if (!m_pressed) return;
    const auto pressed = *m_pressed;
    m_pressed.reset();
    if (m_closing) return;
    QList<YCustomBtn>& level = pressed.first ? moreBtns : homeBtns;
    if (buttonAt(point) != &level[pressed.second]) {
        // Released outside: nothing is chosen, and the button settles back.
        scaleButton(pressed.first, pressed.second, 1.0, kPress);
        return;
    }
    didClickBtn(pressed.first, pressed.second);
}

void YCenterView::didTouchBtn(bool more, int index) {
    // A drag that ended outside the button left the flag set; a new touch starts afresh.
    btnCanceled = false;
    scaleButton(more, index, 1.2, kPress);
}

void YCenterView::didCancelBtn(bool more, int index) {
    // Later moves of the same drag come here too, and must not start the scale again.
    if (btnCanceled) return;
    btnCanceled = true;
    scaleButton(more, index, 1.0, kPress);
}

void YCenterView::didClickBtn(bool more, int index) {
    if (btnCanceled) {
        btnCanceled = false;
        return;
    }
    std::shared_ptr<YItem> item;
    // First-level items come from the data source, second-level ones from the group opened last.
    if (!more) {
        if (dataSource) item = dataSource->itemWithCenterView(this, index);
    } else if (currentGroup && index < currentGroup->items.size()) {
        item = currentGroup->items.at(index);
    }
    if (!item) return;
    scaleButton(more, index, 1.0, kSelect);

    if (auto group = std::dynamic_pointer_cast<YGroup>(item)) {
        currentGroup = group;
        if (!delegate) return;
        // Fills the second level before the scroll starts, so that its buttons are there as they
        // come into view. The panel stays open for a group.
        layoutBtnsWith(group->items, true);
        m_visibleIsMore = true;
        scrollTo(m_grid.width());
        delegate->didSelectMoreWithCenterView(this, group);
        return;
    }

    // The chosen button swells away; the others shrink away.
    m_closing = true;
    for (int i = 0; i < visibleLevel().size(); ++i) {
        if (visibleLevel().at(i).gone) continue;
        scaleButton(more, i, i == index ? 1.7 : 0.3, kSelect, 0);
    }
    // The delegate runs the block and schedules the panel's removal while the animations above
    // play.
    if (delegate) delegate->didSelectItemWithCenterView(this, item);
}

void YCenterView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_opacity);
    if (!m_grid.isEmpty()) painter.fillRect(m_grid, Qt::white);
    if (m_grid.isEmpty()) return;

    const QFont font = panelFont(m_screen.width() * 9 / 375);
    painter.setFont(font);
    // Paints both levels, since a scroll can show parts of the two at once.
    for (const QList<YCustomBtn>* level : {&homeBtns, &moreBtns}) {
        for (const YCustomBtn& button : *level) {
            if (button.gone || button.alpha <= 0) continue;
            const QRectF at = button.shown.translated(m_grid.topLeft() - QPointF(m_scrollX, 0));
            painter.save();
            // setOpacity replaces the earlier value instead of multiplying it, so the view's own
            // opacity has to be included again.
            painter.setOpacity(m_opacity * button.alpha);
            // Scales about the cell's centre, then moves the origin to its top left corner, from
            // which buttonContent measures its rectangles.
            painter.translate(at.center());
            painter.scale(button.scale, button.scale);
            painter.translate(-at.width() / 2, -at.height() / 2);
            const auto [imageRect, titleRect] = buttonContent(at.size(), m_screen);
            // The icon keeps its own size, centred in its place.
            const QImage& icon = button.icon;
            if (!icon.isNull()) {
                const QSizeF size = icon.deviceIndependentSize();
                painter.drawImage(
                    QRectF(imageRect.center() - QPointF(size.width(), size.height()) / 2, size),
                    icon);
            }
            painter.setPen(kTitleColour);
            painter.drawText(titleRect, Qt::AlignCenter | Qt::TextSingleLine, button.item->title);
            painter.restore();
        }
    }
}

// MARK: bottom bar

YBottomBar::YBottomBar(QWidget* parent, QSizeF screen, qreal buttonHeight, qreal font)
    : QWidget(parent), m_screenWidth(screen.width()), m_buttonHeight(buttonHeight), m_font(font) {
    // The button takes no touches: they go on to the panel, which closes.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Runs beside the panel's own fade; paintEvent multiplies the two.
    motion::run(this, kFadeIn, QEasingCurve::Linear, [this](qreal t) {
        m_buttonAlpha = t;
        update();
    });
}

void YBottomBar::setOpacity(qreal opacity) {
    m_opacity = opacity;
    update();
}

void YBottomBar::setMetrics(qreal screenWidth, qreal buttonHeight, qreal font) {
    m_screenWidth = screenWidth;
    m_buttonHeight = buttonHeight;
    m_font = font;
    update();
}

void YBottomBar::setIsMoreBar(bool isMoreBar) {
    m_isMoreBar = isMoreBar;
    // Starts from the present value, so that a change during the first fade does not jump.
    const qreal from = m_buttonAlpha;
    const qreal to = isMoreBar ? 0 : 1;
    motion::run(this, kFadeIn, QEasingCurve::Linear, [this, from, to](qreal t) {
        m_buttonAlpha = motion::mix(from, to, t);
        update();
    });
}

void YBottomBar::close() {
    // Uses its own factor, m_barAlpha, so that it does not overwrite a button fade still running.
    motion::run(this, kFadeIn, QEasingCurve::Linear, [this](qreal t) {
        m_barAlpha = 1 - t;
        update();
    });
    btnResetPosition();
    if (closeClick) closeClick();
}

// The button is drawn upright; there is no turn to take back.
void YBottomBar::btnResetPosition() {}

void YBottomBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(m_opacity * m_barAlpha * m_buttonAlpha);
    // The button is as high as the bar; its white fills the bar's whole pixels.
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRectF(0, 0, m_screenWidth, 1), kLine);
    // The widget is rounded out to whole pixels and can be taller than the button. On a 667 by 375
    // screen the button is 39.36 high in a widget 40 high, so it starts 0.32 down.
    const QRectF button(0, (height() - m_buttonHeight) / 2, m_screenWidth, m_buttonHeight);
    painter.setPen(Qt::black);
    painter.setFont(panelFont(m_font));
    painter.drawText(button, Qt::AlignCenter, QStringLiteral("取消"));
}

// MARK: panel

YPopView* YPopView::showToView(QWidget* host, const YItems& items, SelectBlock block) {
    if (!host) return nullptr;
    auto* phoneWindow = qobject_cast<PhoneWindow*>(host);
    // The count is passed separately because m_items is not filled yet and the constructor needs
    // it for the layout.
    auto* panel = new YPopView(QRectF(host->rect()), int(items.size()), host);
    QJsonArray titles;
    for (const auto& item : items)
        titles.append(item ? item->title : QString());
    journal::call(QStringLiteral("sharePanel"), {{QStringLiteral("items"), titles}});

    // The dim covers the screen at once; only the panel fades in.
    QWidget* window = PhoneWindow::current() ? PhoneWindow::current() : host->window();
    // Belongs to the window, not the panel, so that it can cover more than the host. The panel
    // therefore has to remove it itself.
    auto* dim = new DimView(window);
    if (auto* keyWindow = qobject_cast<PhoneWindow*>(window)) {
        keyWindow->addOverlay(dim);
    } else {
        dim->setGeometry(window->rect());
        dim->show();
    }
    dim->setGeometry(0, 0, window->width(), window->height());
    panel->m_blackView = dim;

    if (phoneWindow) {
        phoneWindow->addOverlay(panel);
    } else {
        panel->setParent(host);
        panel->setGeometry(host->rect());
        panel->show();
    }
    panel->raise();
    panel->m_selectBlock = std::move(block);
    panel->setOpacity(0);
    motion::run(panel, kFadeIn, QEasingCurve::Linear, [panel](qreal t) { panel->setOpacity(t); });
    // Has to come before showItems, because reloadData asks the panel for its items and is
    // answered from m_items.
    panel->m_items = items;
    panel->showItems();
    return panel;
}

YPopView* YPopView::showToView(QWidget* host, const QStringList& images, const QStringList& titles,
                               SelectBlock block) {
    YItems items;
    // The images set the count: three images with two titles make three items, the last with an
    // empty title. Surplus titles are dropped.
    for (qsizetype i = 0; i < images.size(); ++i)
        items.append(std::make_shared<YItem>(titles.value(i), images.at(i)));
    return showToView(host, items, std::move(block));
}

// Waits, fades a panel and then deletes it. A widget of another type is deleted without a fade.
// The QPointer covers a view destroyed in the meantime.
void YPopView::hideWithView(QWidget* view) {
    QPointer<QWidget> target(view);
    QTimer::singleShot(kHideDelay, view, [target] {
        if (!target) return;
        auto* panel = qobject_cast<YPopView*>(target.data());
        motion::run(
            target, kHideFade, QEasingCurve::Linear,
            [panel](qreal t) {
                if (panel) panel->setOpacity(1 - t);
            },
            [target] {
                if (target) target->deleteLater();
            });
    });
}

void YPopView::hideFromView(QWidget* view) {
    if (!view) return;
    for (auto* panel : view->findChildren<YPopView*>(Qt::FindDirectChildrenOnly))
        hideWithView(panel);
}

YPopView::YPopView(const QRectF& frame, int count, QWidget* host) : QWidget(host) {
    setGeometry(frame.toRect());
    QWidget* window = PhoneWindow::current() ? PhoneWindow::current() : host->window();
    // Proportions come from the whole window, placement from the frame, which is smaller when the
    // host is just a part of the window.
    const QSizeF screen = window->size();
    m_layout = sharePanelLayout(screen, frame.size(), count);

    m_centerView = new YCenterView(this, screen);
    // Covers the whole panel, not just the grid, because the buttons slide across the area below
    // the grid as well.
    m_centerView->setGeometry(rect());
    m_centerView->setGridRect(m_layout.grid);
    m_centerView->dataSource = this;
    m_centerView->delegate = this;

    auto* bar = new YBottomBar(this, screen, m_layout.closeButtonHeight, m_layout.cancelFont);
    // Outward to whole pixels: where the bar's top falls inside a pixel (landscape), the
    // grid's last, partly painted row would let the tab bar show through.
    bar->setGeometry(m_layout.bar.toAlignedRect());
    QPointer<YPopView> self(this);
    bar->backClick = [self] {
        if (self) self->m_centerView->scrollBack();
    };
    bar->closeClick = [self] {
        if (self) self->dismiss();
    };
    m_bottomBar = bar;
}

// The window turned under the panel: the grid and the bar follow the new screen, as a panel
// opened on it would stand.
void YPopView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A widget's first resize event has no valid old size; the constructor has already laid that
    // size out.
    if (!m_centerView || event->oldSize() == event->size() || !event->oldSize().isValid()) return;
    QWidget* window = PhoneWindow::current() ? PhoneWindow::current() : this->window();
    const QSizeF screen = window->size();
    m_layout = sharePanelLayout(screen, QSizeF(size()), int(m_items.size()));
    m_centerView->setGeometry(rect());
    m_centerView->relayOut(screen, m_layout.grid);
    if (m_bottomBar) {
        m_bottomBar->setMetrics(screen.width(), m_layout.closeButtonHeight, m_layout.cancelFont);
        m_bottomBar->setGeometry(m_layout.bar.toAlignedRect());
    }
}

YPopView::~YPopView() {
    qCDebug(logPanel) << "YPopView";
    // The dim is the window's child and would outlive a panel deleted without a dismissal. If its
    // removal is already scheduled, the second deleteLater changes nothing.
    if (m_blackView) m_blackView->deleteLater();
}

void YPopView::setOpacity(qreal opacity) {
    // The grid and the bar do the painting, so the fade is handed to them. The dim fades
    // separately.
    m_centerView->setOpacity(opacity);
    if (m_bottomBar) m_bottomBar->setOpacity(opacity);
}

void YPopView::showItems() {
    m_centerView->reloadData();
}

void YPopView::hideItems() {
    m_centerView->dismis();
}

// Hides the name of QWidget::hide, which is not virtual: called on a YPopView this deletes the
// panel after the delay, while a call through a QWidget pointer just makes it invisible.
void YPopView::hide() {
    hideWithView(this);
}

void YPopView::fadeOutBlackView() {
    QPointer<QWidget> dim = m_blackView;
    if (!dim) return;
    motion::run(
        dim, kDimOut, QEasingCurve::Linear,
        [dim](qreal t) {
            // The cast relies on showToView, which stores a DimView in m_blackView.
            if (auto* view = static_cast<DimView*>(dim.data())) view->setOpacity(1 - t);
        },
        [dim] {
            if (dim) dim->deleteLater();
        });
}

void YPopView::dismiss() {
    // The flag is shared with didSelectItemWithCenterView: whichever comes first closes the panel,
    // and the other then does nothing.
    if (m_closing) return;
    m_closing = true;
    // Stops the grid's input first, so that no item can be chosen while the buttons slide away.
    m_centerView->setClosing();
    hideItems();
    hide();
    fadeOutBlackView();
}

void YPopView::mousePressEvent(QMouseEvent* event) {
    // Gets the presses that YCenterView ignores, those on the cancel bar included, since the bar
    // lets touches through.
    if (event->button() == Qt::LeftButton) dismiss();
}

int YPopView::numberOfItemsWithCenterView(YCenterView*) {
    return int(m_items.size());
}

std::shared_ptr<YItem> YPopView::itemWithCenterView(YCenterView*, int item) {
    return item >= 0 && item < m_items.size() ? m_items.at(item) : nullptr;
}

void YPopView::didSelectItemWithCenterView(YCenterView*, const std::shared_ptr<YItem>& item) {
    if (m_closing) return;
    // Set before the block runs, so that a dismiss from inside it does nothing. The grid is
    // already animating its buttons away, so hideItems is not called here.
    m_closing = true;
    // The block may show an alert or a sheet; the panel closes after it all the same.
    if (m_selectBlock) m_selectBlock(item);
    hide();
    fadeOutBlackView();
}

void YPopView::didSelectMoreWithCenterView(YCenterView*, const std::shared_ptr<YGroup>& item) {
    // A group is reported to the block as well, so the block has to tell a YGroup from a plain
    // item.
    if (m_selectBlock) m_selectBlock(item);
    // The bar fades from view, but a press in its place still dismisses the panel.
    if (m_bottomBar) m_bottomBar->setIsMoreBar(true);
}

} // namespace ui
