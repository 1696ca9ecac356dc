#pragma once

#include "screens/BarLayout.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QWidget>

/// A bar button: its image scaled to fit, dimmed while pressed. It shows only while it has
/// a function and the bar shows the part of it that it does.
class NavBarButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit NavBarButton(QWidget* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);

    /// Whether the button is meant to show (it has a function).
    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    /// The part of the button, in its parent, that lies inside the bar.
    void setVisiblePart(const QRect& part);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateVisibility();

    QImage m_image;
    bool m_shown = false;
    QRect m_visible;
};

/// The bar's bottom line, one device pixel thick.
class NavBarLine : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour = Qt::transparent;
};

/// The bar's title: one line, centred; a title too long for the bar ends in "…" and keeps its
/// first letters, as a phone's bar title does. `text()` stays the whole title.
class BarTitle : public QLabel {
    Q_OBJECT
public:
    explicit BarTitle(QWidget* parent);

    /// What the bar shows of the title at the label's present width and font.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The navigation bar over a page: its colour or background picture, the title and the bottom
/// line. Its buttons lie over it as siblings, so that a bar that takes no touches (`canTouch`
/// off) passes them to the page beneath while its buttons still take theirs; the title never
/// takes any.
class CustomNavBar : public QWidget {
    Q_OBJECT
public:
    /// The bar and its buttons become children of `parent`.
    explicit CustomNavBar(QWidget* parent);

    bool canTouch() const { return m_canTouch; }
    void setCanTouch(bool canTouch);

    void setBackgroundColour(const QColor& colour);
    /// A picture stretched over the whole bar, above its colour; a null image clears it.
    QImage contents() const { return m_contents; }
    void setContents(const QImage& image);

    QLabel* titleLabel() const { return m_title; }
    NavBarLine* lineView() const { return m_line; }
    NavBarButton* leftButton() const { return m_left; }
    NavBarButton* rightButton() const { return m_right; }

    /// Puts the bar, its pieces and its buttons where `frames` says, the buttons on top.
    void place(const bar_layout::Frames& frames);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_canTouch = true;
    QColor m_background = Qt::transparent;
    QImage m_contents;
    BarTitle* m_title;
    NavBarLine* m_line;
    QPointer<NavBarButton> m_left;
    QPointer<NavBarButton> m_right;
};

/// `image` drawn at `alpha` in multiply blend over a clear picture of the same size; a null
/// image gives a null image.
QImage imageByApplyingAlpha(double alpha, const QImage& image);
