/*
 * Works the geometry out once, hands it to the container and a new menu, then installs the block
 * through which the container moves that menu. The block keeps its own copies of the style and
 * travel, so a later change of screen size does not reach it.
 */
#include "shell/SlideSetup.h"

#include "base/Settings.h"
#include "screens/LeftViewController.h"
#include "screens/SlideMotion.h"
#include "screens/SliderViewController.h"
#include "shell/SlideGeometry.h"

#include <QPointer>

void setUpSlideContainer(SliderViewController* slider, QSizeF screen) {
    const SlideGeometry g = slideGeometry(settings::integer(QStringLiteral("Slidertype")),
                                          screen.width(), screen.height());
    auto* menu = new LeftViewController();
    menu->setStyle(g.menuStyle);
    menu->setContenViewWidth(g.menuContentWidth);
    slider->setLeftVC(menu);
    slider->setLeftSContentOffset(g.contentOffset);
    slider->setLeftSContentScale(float(g.contentScale));
    slider->setLeftContentViewSContentOffset(g.menuTravel);
    slider->setStyle(g.containerStyle);
    slider->setLeftSJudgeOffset(g.judgeOffset);
    // The block stays with the container after this function returns; a guarded pointer turns
    // calls made after the menu's destruction into no-ops.
    QPointer<LeftViewController> posed = menu;
    const bool overlay = g.containerStyle != 0;
    const double travel = g.menuTravel;
    // Runs before the menu's view has loaded too (and always without `is_left_menu`): the
    // menu keeps the pose for when its content exists.
    slider->setChangeLeftView([posed, overlay, travel](double scale, double offset) {
        if (!posed) return;
        // Dimming applies only where the menu slides over the main pane, that is for types other
        // than 0 and 1.
        if (overlay) posed->setDim(slide::overlayDim(offset, travel));
        posed->poseContentView(scale, offset);
        posed->setContentViewX(float(offset));
    });
}
