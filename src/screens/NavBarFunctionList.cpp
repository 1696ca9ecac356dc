/*
 * Drops a list of functions from either side of the navigation bar over a dimmed view. toggle is
 * the centre: it flips the button's "selected" property, which serves as the record of what is
 * shown, makes the table on first use and animates it between the frames of nav_list_geometry.
 * Both lists share one dim, whose tag counts the lists that hold it; the last to finish closing
 * removes it. A tap on the dim closes what is open, and a tap on a row leaves as rowSelected.
 */
#include "screens/NavBarFunctionList.h"

#include "base/Colour.h"
#include "base/Settings.h"
#include "ui/Motion.h"

#include <QMouseEvent>
#include <QPainter>

// MARK: table

NavBarFunctionTable::NavBarFunctionTable(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void NavBarFunctionTable::setRows(const QVariantList& rows) {
    m_rows = rows;
    // The pressed index belonged to the old rows and could point past the new ones.
    m_pressed = -1;
    update();
}

int NavBarFunctionTable::rowAt(int y) const {
    // Checked before dividing, because integer division rounds toward zero and a point just above
    // the list would count as row 0.
    if (y < 0) return -1;
    const int row = y / kRowHeight;
    return row < rowCount() ? row : -1;
}

void NavBarFunctionTable::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont font = painter.font();
    font.setPixelSize(17);
    painter.setFont(font);
    for (int row = 0; row < rowCount(); ++row) {
        const QRect cell(0, row * kRowHeight, width(), kRowHeight);
        painter.fillRect(cell, row == m_pressed ? QColor(217, 217, 217) : cellColour);
        painter.setPen(textColour);
        // Outside text is drawn as plain text, on one line, as a default cell lays it out: a
        // name too long for the list ends in an ellipsis rather than being cut mid-letter.
        const QString name =
            setting::text(m_rows[row].toMap().value(QStringLiteral("FunctionName")));
        // In a list 100 wide this leaves 81 for the name, and the ellipsis is measured against
        // that width.
        const QRect text = cell.adjusted(15, 0, -4, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(name, Qt::ElideRight, text.width()));
        if (row + 1 < rowCount()) {
            painter.setPen(QPen(separatorColour, 0.5));
            // bottom() is the cell's last pixel row, so with the half-unit pen the line covers its
            // lower half. It stays inside the cell, and the next row's fill does not paint over
            // it.
            painter.drawLine(QPointF(0, cell.bottom() + 0.75),
                             QPointF(width(), cell.bottom() + 0.75));
        }
    }
}

void NavBarFunctionTable::mousePressEvent(QMouseEvent* event) {
    m_pressed = rowAt(int(event->position().y()));
    update();
    event->accept();
}

void NavBarFunctionTable::mouseReleaseEvent(QMouseEvent* event) {
    const int row = rowAt(int(event->position().y()));
    // rowAt looks at y alone, so the rectangle test is what rejects a finger that slid off
    // sideways. A press and release below the last row both give -1, which the check on `row`
    // filters out.
    const bool same = row == m_pressed && rect().contains(event->position().toPoint());
    m_pressed = -1;
    update();
    event->accept();
    // Emitted last, so a slot that hides the list or changes its rows finds the highlight already
    // cleared.
    if (same && row >= 0) Q_EMIT rowTapped(row);
}

// MARK: dim

NavBarFunctionDim::NavBarFunctionDim(QWidget* parent) : QWidget(parent) {
    // Qt must paint what lies behind first, since the dim is translucent.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void NavBarFunctionDim::setAlpha(double alpha) {
    m_alpha = qBound(0.0, alpha, 1.0);
    update();
}

void NavBarFunctionDim::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor black(Qt::black);
    black.setAlphaF(float(m_alpha));
    painter.fillRect(rect(), black);
}

void NavBarFunctionDim::mousePressEvent(QMouseEvent* event) {
    // Accepting the press keeps it from the page below and makes this widget receive the release.
    event->accept();
}

void NavBarFunctionDim::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Sliding off the dim before letting go cancels the tap.
    if (rect().contains(event->position().toPoint())) Q_EMIT tapped();
}

// MARK: geometry

namespace nav_list_geometry {

// Code 3 insets the left list by 44 and code 4 the right one; any other code gives 0 for both.
int inset(Side side, int orientationCode) {
    return orientationCode == (side == Side::Left ? 3 : 4) ? 44 : 0;
}

// In a 375 by 667 view with navBottom 64 and no inset, a shown list is 667 - 88 - 64 = 515 high,
// at x 0 on the left and 275 on the right. Created ignores the inset, so with 44 the right list is
// made at 275 and slides to 231 as it opens. A view too short for the list gives height 0, not a
// negative one.
QRect frame(Side side, State state, int viewWidth, int viewHeight, int navBottom, int inset) {
    constexpr int width = 100;
    const bool left = side == Side::Left;
    const int x = left ? (state == State::Created ? 0 : inset)
                       : viewWidth - width - (state == State::Created ? 0 : inset);
    if (state == State::Shown)
        return {x, navBottom, width, std::max(0, viewHeight - 88 - navBottom)};
    // The left list folds up above the view, the right one into the bar's bottom edge.
    return {x, left ? -1 : navBottom, width, 0};
}

} // namespace nav_list_geometry

// MARK: the lists

namespace {

using nav_list_geometry::Side;
using nav_list_geometry::State;

constexpr int kMoveMs = 500;
constexpr double kDimAlpha = 0.2;

// `list` names the setting; the other members are keys inside the map it holds.
struct SideKeys {
    const char* list;
    const char* rows;
    const char* line;
    const char* text;
    const char* background;
};

// The left separator key is spelt with a lower-case letter, the right one is not.
constexpr SideKeys kLeftKeys{"LeftNavBarFunList", "LeftNavBarFunArray", "leftLineColor",
                             "LeftTextColor", "LeftListBGColor"};
constexpr SideKeys kRightKeys{"RightNavBarFunList", "RightNavBarFunArray", "RightLineColor",
                              "RightTextColor", "RightListBGColor"};

// A colour that is missing or cannot be read gives `fallback`.
QColor listColour(const QVariantMap& list, const char* key, const QColor& fallback) {
    return colour::colorWithHexString(setting::text(list.value(QString::fromLatin1(key))), 1)
        .value_or(fallback);
}

bool isSelected(const QWidget* button) {
    return button && button->property("selected").toBool();
}

// The dynamic property does not repaint the button by itself, hence the update.
void setSelected(QWidget* button, bool selected) {
    if (!button) return;
    button->setProperty("selected", selected);
    button->update();
}

} // namespace

NavBarFunctionLists::NavBarFunctionLists(Host host, QObject* parent)
    : QObject(parent), m_host(std::move(host)) {}

NavBarFunctionTable* NavBarFunctionLists::table(Side side) const {
    return list(side).table;
}

bool NavBarFunctionLists::isShown(Side side) const {
    // True from the moment toggle starts opening the list and false once it starts closing,
    // whatever the animation has reached.
    return isSelected(m_host.button(side));
}

QRect NavBarFunctionLists::frameFor(Side side, State state) const {
    // A host without an orientation callback counts as code 1, which has no inset on either side.
    const int orientation = m_host.orientationCode ? m_host.orientationCode() : 1;
    return nav_list_geometry::frame(side, state, m_host.view->width(), m_host.view->height(),
                                    m_host.navBottom(),
                                    nav_list_geometry::inset(side, orientation));
}

NavBarFunctionTable* NavBarFunctionLists::createTable(Side side) {
    const SideKeys& keys = side == Side::Left ? kLeftKeys : kRightKeys;
    const QVariantMap settings = settings::value(QString::fromLatin1(keys.list)).toMap();
    auto* table = new NavBarFunctionTable(m_host.view);
    table->setRows(settings.value(QString::fromLatin1(keys.rows)).toList());
    table->separatorColour = listColour(settings, keys.line, QColor(200, 199, 204));
    table->textColour = listColour(settings, keys.text, Qt::black);
    table->cellColour = listColour(settings, keys.background, Qt::white);
    // The table starts folded at height 0, so the first move has something to unfold.
    table->setGeometry(frameFor(side, State::Created));
    // The bar stays above its lists.
    if (QWidget* bar = m_host.bar()) table->stackUnder(bar);
    table->show();
    // The row's map is looked up at the time of the tap, so rows replaced later are reported
    // correctly; an index out of range gives an empty map.
    connect(table, &NavBarFunctionTable::rowTapped, this, [this, side, table](int row) {
        Q_EMIT rowSelected(side, table->rows().value(row).toMap());
    });
    return table;
}

void NavBarFunctionLists::toggle(Side side) {
    QWidget* button = m_host.button(side);
    // The button is flipped before anything moves, so a second toggle during the animation
    // reverses it.
    const bool show = !isSelected(button);
    setSelected(button, show);
    List& entry = list(side);
    if (!entry.table) entry.table = createTable(side);
    NavBarFunctionTable* table = entry.table;
    // A newer move replaces the older one, whose end must not run.
    if (entry.move) entry.move->stop();

    if (show) {
        if (!m_dim) {
            m_dim = new NavBarFunctionDim(m_host.view);
            connect(m_dim, &NavBarFunctionDim::tapped, this,
                    &NavBarFunctionLists::hiddenNavFunctionList);
        }
        // Closing and reopening within the 500 ms stops the closing move before its end could
        // clear `counted`. The list still holds its place then, and the tag stays at 1 instead of
        // rising to 2.
        if (!entry.counted) ++m_dim->tag;
        entry.counted = true;
        m_dim->setGeometry(m_host.view->rect());
        // The dim lies under both lists, the bar over them.
        m_dim->stackUnder(table);
        // The dim has just been put right under this table and may now cover the other list, so
        // that one is lifted back to just below the bar.
        if (NavBarFunctionTable* other = list(side == Side::Left ? Side::Right : Side::Left).table)
            if (QWidget* bar = m_host.bar()) other->stackUnder(bar);
        m_dim->show();
        // Starting from the present geometry and alpha lets a reversed move go on from where it
        // was, without a jump.
        const QRect from = table->geometry();
        const QRect to = frameFor(side, State::Shown);
        const double fromAlpha = m_dim->alpha();
        // The dim can be deleted while a table and its animation live on, so the step holds a
        // guarded pointer and checks it.
        QPointer<NavBarFunctionDim> dim = m_dim;
        entry.move = ui::motion::run(
            table, kMoveMs, QEasingCurve::InOutQuad, [table, dim, from, to, fromAlpha](qreal t) {
                table->setGeometry(QRect(ui::motion::mix(from.x(), to.x(), t),
                                         ui::motion::mix(from.y(), to.y(), t), to.width(),
                                         ui::motion::mix(from.height(), to.height(), t)));
                if (dim) dim->setAlpha(ui::motion::mix(fromAlpha, kDimAlpha, t));
            });
    } else {
        const QRect from = table->geometry();
        const QRect to = frameFor(side, State::Hidden);
        const double fromAlpha = m_dim ? m_dim->alpha() : 0;
        QPointer<NavBarFunctionDim> dim = m_dim;
        entry.move = ui::motion::run(
            table, kMoveMs, QEasingCurve::InOutQuad,
            [table, dim, from, to, fromAlpha](qreal t) {
                table->setGeometry(QRect(ui::motion::mix(from.x(), to.x(), t),
                                         ui::motion::mix(from.y(), to.y(), t), to.width(),
                                         ui::motion::mix(from.height(), to.height(), t)));
                if (dim) dim->setAlpha(ui::motion::mix(fromAlpha, 0.0, t));
            },
            [this, side] {
                List& closed = list(side);
                // Keeps one list from giving up its hold on the dim twice.
                if (!closed.counted) return;
                closed.counted = false;
                // With both lists open the tag is 2: the first to finish closing leaves 1 and the
                // dim stays, the second brings it to 0. Clearing m_dim makes the next opening
                // create a new one.
                if (m_dim && --m_dim->tag <= 0) {
                    m_dim->deleteLater();
                    m_dim = nullptr;
                }
            });
    }
    table->update();
}

void NavBarFunctionLists::hiddenNavFunctionList() {
    // Checked first because toggle on a hidden list would open it.
    if (isShown(Side::Left)) toggle(Side::Left);
    if (isShown(Side::Right)) toggle(Side::Right);
}

void NavBarFunctionLists::layOut() {
    if (m_dim) m_dim->setGeometry(m_host.view->rect());
    for (const Side side : {Side::Left, Side::Right}) {
        const List& entry = list(side);
        // A moving list is left alone, as its animation would overwrite the geometry at the next
        // step.
        if (!entry.table || (entry.move && entry.move->state() == QAbstractAnimation::Running))
            continue;
        entry.table->setGeometry(frameFor(side, isShown(side) ? State::Shown : State::Hidden));
    }
}
