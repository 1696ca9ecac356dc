#pragma once

#include <QColor>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class QGraphicsOpacityEffect;

/// The two-point bar at the top of a web view that shows how far a page has loaded.
class LoadProgressBar : public QWidget {
    Q_OBJECT
public:
    LoadProgressBar(QColor progress, QColor track, QWidget* parent);

    double progress() const { return m_progress; }
    /// Shows the bar at full opacity with this progress, moving there smoothly.
    void setProgress(double progress);
    /// After a short pause the bar fades out, then rests at 0.
    void fadeOut();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_progressColour;
    QColor m_trackColour;
    double m_progress = 0;
    double m_shown = 0;
    QGraphicsOpacityEffect* m_opacity;
    // Each animation deletes itself when it stops.
    QPointer<QVariantAnimation> m_motion;
    QPointer<QVariantAnimation> m_fade;
};
