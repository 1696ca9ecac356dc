/*
 * Renders a widget tree into a transparent pixmap of device pixels; passing DrawChildren alone
 * keeps the window background out.
 */
#include "ui/Snapshot.h"

#include <QWidget>

namespace ui {

QPixmap snapshot(QWidget* widget) {
    const qreal ratio = widget->devicePixelRatioF();
    QPixmap picture(widget->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    widget->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

} // namespace ui
