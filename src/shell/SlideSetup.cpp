#include "shell/SlideSetup.h"

#include "base/Bundle.h"
#include "base/Settings.h"
#include "screens/SlideMotion.h"
#include "screens/SliderViewController.h"
#include "shell/SlideGeometry.h"
#include "ui/Screen.h"

#include <QPainter>
#include <QPointer>
#include <cmath>

namespace {

/// Stands in the left pane until the menu has rows of its own: the menu's background
/// (`LeftBGImage`) and the content that the container's pose moves. With the overlay style the
/// content carries the background and the rest of the view dims the page.
class MenuStandIn : public ui::Screen {
public:
    MenuStandIn(int contentWidth, bool contentHoldsBackground)
        : m_contentView(new Backdrop(this)), m_contentHoldsBackground(contentHoldsBackground) {
        m_contentView->resize(contentWidth, height());
        m_contentView->setVisible(contentHoldsBackground);
        // The overlay menu shows the page through its view.
        setAutoFillBackground(!contentHoldsBackground);
    }

    QWidget* contentView() const { return m_contentView; }
    void setContentViewX(double offset, double scale) {
        Q_UNUSED(scale)
        m_contentViewX = offset;
        m_contentView->move(int(std::lround(offset)), 0);
    }
    void setDim(double alpha) {
        m_dim = alpha;
        update();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        ui::Screen::resizeEvent(event);
        m_contentView->resize(m_contentView->width(), height());
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (m_contentHoldsBackground) {
            painter.fillRect(rect(), QColor(0, 0, 0, int(std::lround(m_dim * 255))));
        } else {
            Backdrop::paint(painter, rect());
        }
    }

private:
    /// The background image, filling its area; a plain dark colour without one.
    class Backdrop : public QWidget {
    public:
        using QWidget::QWidget;
        static void paint(QPainter& painter, const QRect& area) {
            painter.fillRect(area, QColor(0x2f, 0x33, 0x3a));
            const QString path =
                Bundle::main().resourcePath(settings::text(QStringLiteral("LeftBGImage")));
            const QImage image = path.isEmpty() ? QImage() : QImage(path);
            if (image.isNull()) return;
            const QSize fill = image.size().scaled(area.size(), Qt::KeepAspectRatioByExpanding);
            painter.save();
            painter.setClipRect(area);
            painter.drawImage(QRect(QPoint(area.center().x() - fill.width() / 2,
                                           area.center().y() - fill.height() / 2),
                                    fill),
                              image);
            painter.restore();
        }

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            paint(painter, rect());
        }
    };

    Backdrop* m_contentView;
    bool m_contentHoldsBackground;
    double m_contentViewX = 0;
    double m_dim = 0;
};

} // namespace

void setUpSlideContainer(SliderViewController* slider, QSizeF screen) {
    const SlideGeometry g = slideGeometry(settings::integer(QStringLiteral("Slidertype")),
                                          screen.width(), screen.height());
    auto* menu = new MenuStandIn(g.menuContentWidth, g.menuStyle != 0);
    slider->setLeftVC(menu);
    slider->setLeftSContentOffset(g.contentOffset);
    slider->setLeftSContentScale(float(g.contentScale));
    slider->setLeftContentViewSContentOffset(g.menuTravel);
    slider->setStyle(g.containerStyle);
    slider->setLeftSJudgeOffset(g.judgeOffset);
    QPointer<MenuStandIn> posed = menu;
    const bool overlay = g.containerStyle != 0;
    const double travel = g.menuTravel;
    slider->setChangeLeftView([posed, overlay, travel](double scale, double offset) {
        if (!posed) return;
        if (overlay) posed->setDim(slide::overlayDim(offset, travel));
        posed->setContentViewX(offset, scale);
    });
}
