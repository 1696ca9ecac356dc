#include "ui/PushTransition.h"

#include "ui/Motion.h"
#include "ui/PhoneWindow.h"

#include <QPainter>
#include <QPointer>

namespace ui {

namespace {

/// The layer over the window while a push runs: the old picture and a fresh picture of the
/// window's other widgets, side by side, moved by the push's progress.
class PushLayer : public QWidget {
public:
    PushLayer(QPixmap before, PushFrom from) : m_before(std::move(before)), m_from(from) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void setProgress(qreal t) {
        m_progress = t;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const qreal shift = width() * m_progress;
        const qreal sign = m_from == PushFrom::Right ? -1 : 1;
        painter.drawPixmap(QPointF(sign * shift, 0), m_before);
        painter.drawPixmap(QPointF(sign * shift - sign * width(), 0), now());
    }

private:
    // What the window shows beneath this layer, drawn anew for every step.
    QPixmap now() const {
        QWidget* window = parentWidget();
        const qreal ratio = devicePixelRatioF();
        QPixmap picture(size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(window->palette().color(QPalette::Window));
        for (QObject* child : window->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget || widget == this || !widget->isVisible() || widget->isWindow()) continue;
            widget->render(&picture, widget->pos(), QRegion(), QWidget::DrawChildren);
        }
        return picture;
    }

    QPixmap m_before;
    PushFrom m_from;
    qreal m_progress = 0;
};

} // namespace

void pushTransition(PhoneWindow* window, const QPixmap& before, PushFrom from, int milliseconds) {
    if (!window || before.isNull()) return;
    auto* layer = new PushLayer(before, from);
    window->addOverlay(layer);
    QPointer<PushLayer> held(layer);
    motion::run(
        layer, milliseconds, QEasingCurve::Linear,
        [held](qreal t) {
            if (held) held->setProgress(t);
        },
        [held] {
            if (held) held->deleteLater();
        });
}

} // namespace ui
