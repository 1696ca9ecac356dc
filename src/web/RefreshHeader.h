#pragma once

#include <QLabel>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

/// The header above a page while it is pulled down to reload: an animation and a state text,
/// side by side or the animation alone, as the setting `refreshType` says.
class MyDIYHeader : public QWidget {
    Q_OBJECT
public:
    enum class State { Idle, Pulling, Refreshing };
    /// The header's height, and how far a pull must go to reload (points).
    static constexpr int kHeight = 50;

    /// `animation` is the file of the animated image; empty for the app's "refresh.gif".
    explicit MyDIYHeader(QWidget* parent = nullptr, const QString& animation = {});

    State state() const { return m_state; }
    void setState(State state);

    QLabel* headerImage() const { return m_headerImage; }
    QLabel* label() const { return m_label; }
    /// Where the last layout put the animation and the text, before rounding to pixels.
    QRectF imageFrame() const { return m_imageFrame; }
    QRectF labelFrame() const { return m_labelFrame; }

    /// Pixel size of an image file, zero when it is none that decodes.
    static QSize getImageSizeWithURL(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();

    QPointer<QLabel> m_headerImage;
    QPointer<QLabel> m_label;
    QString m_animation;
    // The animation does not change while the app runs.
    std::optional<QSize> m_imageSize;
    State m_state = State::Idle;
    QRectF m_imageFrame;
    QRectF m_labelFrame;
};
