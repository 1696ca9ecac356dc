#pragma once

#include <QImage>
#include <QRectF>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <optional>

class QLabel;

/// The face screens' orange.
inline constexpr QRgb kFaceOrange = qRgb(246, 166, 35);

/// The circle outline around the camera's window: orange when the face fits the conditions,
/// else white under an orange dash.
class CircleView : public QWidget {
    Q_OBJECT
public:
    explicit CircleView(QWidget* parent = nullptr);

    QRectF circleRect() const { return m_circleRect; }
    void setCircleRect(const QRectF& rect);
    bool conditionStatusFit() const { return m_fit.load(); }
    /// Any thread; the redraw happens on the main thread, and only when the value changes.
    void setConditionStatusFit(bool fit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF m_circleRect;
    std::atomic<bool> m_fit{false};
};

/// The boxed "请正对手机" prompt with its warning sign.
class RemindView : public QWidget {
    Q_OBJECT
public:
    explicit RemindView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_icon = nullptr;
    QLabel* m_label = nullptr;
};

/// Two white waves moving inside the bottom of the circle while the search runs.
class AIPWaterView : public QWidget {
    Q_OBJECT
public:
    explicit AIPWaterView(QWidget* parent = nullptr);

    void startAnimation();
    void stopAnimation();
    /// One step of the waves.
    void doAnimation();

    double offset() const { return m_offset; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPainterPath wave(double phase) const;

    QTimer m_displayLink;
    double m_offset = 0;
    /// No wave exists before the first step.
    bool m_hasWaves = false;
    double m_speed = 3;
    double m_waveHeight = 10;
    double m_waveWidth;
    double m_h = 20;
};

/// A picture drawn in aspect-fill into a rectangle of the view; outside it, nothing.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    QImage image() const { return m_image; }
    /// Where the picture goes, in this view's coordinates; the whole view by default.
    void setTargetRect(const QRectF& rect);
    QRectF targetRect() const;
    /// How many pictures were set; the face screens count shown frames with it.
    int imagesShown() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    std::optional<QRectF> m_target;
    int m_shown = 0;
};
