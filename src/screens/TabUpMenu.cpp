/*
 * Draws the up-menu's rows and turns a press and release on the same row into rowTapped. The row
 * under the finger is kept in m_pressed, with -1 for none.
 */
#include "screens/TabUpMenu.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

TabUpMenu::TabUpMenu(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TabUpMenu::setRows(const QVariantList& rows) {
    m_rows = rows;
    // The old index could point at a different entry in the new rows.
    m_pressed = -1;
    update();
}

void TabUpMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half of the 0.5-point pen on each side keeps the outline inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath outline;
    outline.addRoundedRect(frame, 6, 6);
    painter.fillPath(outline, Qt::white);
    // Square row fills must not cover the rounded corners.
    painter.setClipPath(outline);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    for (int row = 0; row < rowCount(); ++row) {
        const QRect cell(0, row * kRowHeight, width(), kRowHeight);
        if (row == m_pressed) painter.fillRect(cell, QColor(217, 217, 217));
        painter.setPen(Qt::darkGray);
        // Outside text is drawn as plain text, on one line.
        const QString name = m_rows[row].toMap().value(QStringLiteral("displayName")).toString();
        painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, name);
        if (row > 0) {
            painter.setPen(QPen(QColor(200, 200, 200), 0.5));
            painter.drawLine(QPointF(0, cell.top()), QPointF(width(), cell.top()));
        }
    }
    painter.setClipping(false);
    painter.setPen(QPen(QColor(200, 200, 200), 0.5));
    painter.drawPath(outline);
}

void TabUpMenu::mousePressEvent(QMouseEvent* event) {
    m_pressed = int(event->position().y()) / kRowHeight;
    update();
    event->accept();
}

void TabUpMenu::mouseReleaseEvent(QMouseEvent* event) {
    const int row = int(event->position().y()) / kRowHeight;
    const bool same = row == m_pressed;
    m_pressed = -1;
    update();
    event->accept();
    // The rect test is needed besides the row test: integer division turns a release at y -5 into
    // row 0, and a release beside the list still has a valid row.
    if (same && row >= 0 && row < rowCount() && rect().contains(event->position().toPoint()))
        Q_EMIT rowTapped(row);
}
