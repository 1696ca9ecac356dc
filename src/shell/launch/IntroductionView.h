#pragma once

#include "ui/Paging.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace guide {

/// Whether guide pages come at this launch.
struct Decision {
    /// Yes: no launch image and no advertisement at this launch.
    bool answer = false;
    /// The guide pages go up.
    bool show = false;
    /// The version is remembered as having passed the decision.
    bool record = false;
};

/// With `everyTime` the guide shows at every launch; otherwise once per new `version`, against
/// the version that last passed (`lastVersion`). Without images nothing shows.
Decision decide(bool everyTime, bool hasImages, const QString& version,
                const std::optional<QString>& lastVersion);

} // namespace guide

/// The guide pages: a full-screen row of pictures that the user pages through before using the
/// app. Entering (a tap on the last page, or a drag past it, as `enterType` allows) fades the
/// view out and removes it; it reports to nobody.
class IntroductionView : public QWidget {
    Q_OBJECT
public:
    /// Pages show the bundle's images named in `images`, in order. Without a `button` the
    /// whole view above the bottom 30 points is the enter button.
    IntroductionView(const QStringList& images, QWidget* button, QWidget* parent);

    /// Fades out over a second and removes the view; once, however often it is asked.
    void enterApp();

    /// The enter button's alpha: 1 on the last page, else 0 (it then takes no touches).
    double buttonAlpha() const { return m_buttonAlpha; }
    double contentOffset() const { return m_offset; }
    /// The content's width: the pages side by side, one point wider for a single page.
    double contentWidth() const;
    bool isEntering() const { return m_entering; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setOffset(double offset);
    void scrollViewDidScroll();
    void pagingScrollViewDidChangePages();
    bool isLast() const;
    QRect frameOfEnterButton() const;
    /// Glides to the page the finger pressed on, `turn` pages on.
    void snapToPage(int turn = 0);
    void fingerDown(QPointF at);
    void fingerMoved(QPointF at);
    void fingerUp(QPointF at);

    QStringList m_imageArray;
    QList<QImage> m_pages;
    QPointer<QWidget> m_enterButton;
    QString m_enterType;
    double m_offset = 0;
    int m_currentPage = 0;
    double m_buttonAlpha = 0;
    /// Where the button's fade is going: it takes taps from the moment it starts to show.
    bool m_buttonTakesTouches = false;
    double m_pageControlAlpha = 1;
    bool m_entering = false;
    std::optional<QPointF> m_pressAt;
    double m_offsetAtPress = 0;
    int m_pageAtPress = 0;
    bool m_dragged = false;
    ui::FingerSpeed m_speed;
    QPointer<QVariantAnimation> m_snap;
    QPointer<QVariantAnimation> m_buttonFade;
    QPointer<QVariantAnimation> m_fade;
    /// The view's alpha while it fades out; none before.
    QPointer<QGraphicsOpacityEffect> m_opacity;
};
