#include "web/LoadProgressBar.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

LoadProgressBar::LoadProgressBar(QColor progress, QColor track, QWidget* parent)
    : QWidget(parent)
    , m_progressColour(progress)
    , m_trackColour(track)
    , m_opacity(new QGraphicsOpacityEffect(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGraphicsEffect(m_opacity);
}

void LoadProgressBar::setProgress(double progress) {
    if (m_fade) m_fade->stop();
    m_opacity->setOpacity(1.0);
    m_progress = qBound(0.0, progress, 1.0);
    if (m_motion) m_motion->stop();
    m_motion = new QVariantAnimation(this);
    m_motion->setStartValue(m_shown);
    m_motion->setEndValue(m_progress);
    m_motion->setDuration(200);
    m_motion->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = value.toDouble();
        update();
    });
    m_motion->start(QAbstractAnimation::DeleteWhenStopped);
}

void LoadProgressBar::fadeOut() {
    QTimer::singleShot(300, this, [this] {
        if (m_fade) m_fade->stop();
        m_fade = new QVariantAnimation(this);
        m_fade->setStartValue(m_opacity->opacity());
        m_fade->setEndValue(0.0);
        m_fade->setDuration(300);
        m_fade->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_fade, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { m_opacity->setOpacity(value.toDouble()); });
        connect(m_fade, &QVariantAnimation::finished, this, [this] {
            if (m_motion) m_motion->stop();
            m_progress = m_shown = 0;
            update();
        });
        m_fade->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void LoadProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_trackColour);
    painter.fillRect(QRectF(0, 0, width() * m_shown, height()), m_progressColour);
}
