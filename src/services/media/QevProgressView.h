#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QWidget>
#include <memory>

/// How progress indicators look: style, colours, font and where the percentage sits. One
/// appearance is shared by every indicator that has none of its own.
class QevProgressAppearance {
public:
    QevProgressAppearance();

    /// The shared appearance, made on first use.
    static std::shared_ptr<QevProgressAppearance> progressAppearance();

    /// 0 ring, 1 pie, anything else a filled sector.
    int type = 1;
    /// Draws the percentage in the ring and pie styles.
    bool showPercentage = true;
    QColor progressTintColor;
    QColor backgroundTintColor;
    QColor percentageTextColor;
    QFont percentageTextFont;
    QPointF percentageTextOffset;

    QColor schemeColor() const { return m_schemeColor; }
    /// Also sets the progress and text colours (opaque) and the track (at 10 %).
    void setSchemeColor(const QColor& colour);

private:
    QColor m_schemeColor;
};

/// A download progress from 0 to 1, drawn as a ring, a pie or a sector, optionally with the
/// percentage in its middle.
class QevProgressView : public QWidget {
    Q_OBJECT
public:
    explicit QevProgressView(QWidget* parent = nullptr);

    float progress() const { return m_progress; }
    void setProgress(float progress);

    /// The view's appearance; a view without one takes the shared one and keeps it.
    std::shared_ptr<QevProgressAppearance> progressAppearance();
    void setProgressAppearance(std::shared_ptr<QevProgressAppearance> appearance);

    /// The percentage as drawn: "25%", truncated, so 0.999 is "99%".
    static QString percentageText(float progress);

    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawTextInContext(QPainter& painter, const QevProgressAppearance& appearance);

    float m_progress = 0;
    std::shared_ptr<QevProgressAppearance> m_appearance;
};
