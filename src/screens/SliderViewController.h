#pragma once

#include "screens/SlideMotion.h"
#include "ui/Screen.h"
#include "web/ChromeHosts.h"

#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <functional>

class QVariantAnimation;

namespace ui {
class GestureArbiter;
}

namespace slide {
class PaneMirror;
class TapArea;
} // namespace slide

/// The root screen of the window's navigation stack: the main pane (the tab bar controller or
/// one page screen) and the left menu behind it or, with a non-zero `style`, over it. The menu
/// opens by call, by a horizontal pan on the main pane and closes by a pan or a tap. Everything
/// is set before the screen loads; loading reads the controllers, the style and the pose once.
///
/// With style 0 the open pane is a picture: a scaled grab of the main pane, refreshed while it
/// shows, so that the pages inside keep their size, parent and painting.
class SliderViewController : public ui::Screen, public SideMenuHost {
    Q_OBJECT
public:
    /// Poses the menu's content: scale 1 at offset 0 is open, (`LeftSContentScale`,
    /// −`LeftContentViewSContentOffset`) is closed, a pan passes poses in between.
    using ChangeLeftView = std::function<void(double scale, double offset)>;

    explicit SliderViewController(QWidget* parent = nullptr);
    ~SliderViewController() override;

    /// The container of this process, made on the first call; the navigation stack that shows
    /// it owns it.
    static SliderViewController* sharedSliderController();

    /// The left menu; the container takes ownership. Set before the screen loads.
    void setLeftVC(ui::Screen* screen);
    ui::Screen* LeftVC() const { return m_leftVC; }
    /// The main pane; the container takes ownership. Set before the screen loads.
    void setMainVC(ui::Screen* screen);
    ui::Screen* MainVC() const { return m_mainVC; }

    void setLeftSContentOffset(float offset) { m_leftOffset = offset; }
    float LeftSContentOffset() const { return m_leftOffset; }
    void setLeftContentViewSContentOffset(float travel) { m_menuTravel = travel; }
    float LeftContentViewSContentOffset() const { return m_menuTravel; }
    void setLeftSContentScale(float scale) { m_leftScale = scale; }
    float LeftSContentScale() const { return m_leftScale; }
    void setLeftSJudgeOffset(float offset) { m_judge = offset; }
    float LeftSJudgeOffset() const { return m_judge; }
    void setLeftSOpenDuration(float seconds) { m_openSeconds = seconds; }
    void setLeftSCloseDuration(float seconds) { m_closeSeconds = seconds; }
    /// When off, nothing opens the menu.
    void setCanShowLeft(bool allowed) { m_canShowLeft = allowed; }
    bool canShowLeft() const { return m_canShowLeft; }
    void setCanPanShowLeft(bool allowed) override { m_canPanShowLeft = allowed; }
    bool canPanShowLeft() const { return m_canPanShowLeft; }
    /// 0: the main pane slides aside (and shrinks) to uncover the menu; other values: the pane
    /// stays and the menu slides in over it.
    void setStyle(int style) { m_style = style; }
    int style() const { return m_style; }
    void setChangeLeftView(ChangeLeftView pose) { m_changeLeftView = std::move(pose); }

    // SideMenuHost
    /// Closes the open menu, else opens it, animated.
    void showLeftViewController() override;
    /// Closes the menu, animated.
    void closeSideBar() override;
    /// Closes at once or animated; `done` gets whether the close ran to its end.
    void closeSideBarWithAnimate(bool animate, std::function<void(bool finished)> done);
    /// Closes the menu and shows the main pane; what the menu calls after handing work to
    /// the main page. `model` names the main controller and is not used.
    void showContentControllerWithModel(const QString& model);

    bool showingLeft() const { return m_showingLeft; }
    /// Where the main pane is drawn now, in this screen's coordinates.
    QRectF mainPaneFrame() const;
    /// Whether something moves: an animation or a pan.
    bool isMoving() const;

    int supportedOrientations() const override;

Q_SIGNALS:
    /// The menu has become open or closed (at the end of a move that opens, at the start of
    /// one that closes).
    void showingLeftChanged(bool showing);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    ui::Screen* appearanceChild() const override { return m_mainVC; }
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Pan { None, Main, Menu };
    struct Pose {
        double paneX = 0;
        double paneScale = 1;
        slide::MenuPose menu;
    };

    bool leftAllowed() const { return m_canShowLeft && m_leftVC; }
    void loadLeft();
    bool slidesPane() const { return m_style == 0; }
    Pose openPose() const;
    Pose closedPose() const;
    void applyPose(const Pose& pose);
    void placePane();
    void poseMenu(slide::MenuPose pose);
    void animateTo(const Pose& target, double seconds, std::function<void()> done);
    void stopMove();
    void layOut();

    void attachArbiter(ui::GestureArbiter* arbiter);
    void panBegan(QWidget* widget, QPointF translation);
    void panMoved(QWidget* widget, QPointF translation);
    void panEnded(QWidget* widget, QPointF translation, QPointF velocity, bool cancelled);
    bool mayPan(QPointF start) const;

    // The open and closed states that settles, calls and taps share.
    void showLeft(bool show);
    void setShowing(bool showing);
    void settleOpen();
    void settleClose();
    void uncover();
    void rest();
    void refreshMirror();

    QPointer<ui::Screen> m_leftVC;
    QPointer<ui::Screen> m_mainVC;
    float m_leftOffset = 160;
    float m_menuTravel = 0;
    float m_leftScale = 0.85f;
    float m_judge = 100;
    float m_openSeconds = 0.4f;
    float m_closeSeconds = 0.3f;
    bool m_canShowLeft = true;
    bool m_canPanShowLeft = true;
    int m_style = 0;
    ChangeLeftView m_changeLeftView;

    QWidget* m_mainContentView;
    slide::TapArea* m_leftSideView;
    slide::PaneMirror* m_mirror;
    // The cover over the open pane: it takes the closing tap and keeps the page from input.
    slide::TapArea* m_mainCView;
    bool m_tapEnabled = false;
    bool m_showingLeft = false;
    Pose m_pose;

    Pan m_pan = Pan::None;
    double m_panStart = 0;
    QPointer<ui::GestureArbiter> m_arbiter;
    QPointer<QVariantAnimation> m_move;
    QTimer m_refresh;
};
