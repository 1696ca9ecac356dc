// The slide container's arithmetic by table, and its rules on fake pages: calls, taps, the
// pan's switches, and what a failed page does to the pan.

#include "ScreenFixtures.h"
#include "base/UserDefaults.h"
#include "screens/GXViewController.h"
#include "screens/SlideMotion.h"
#include "screens/SliderViewController.h"
#include "support/FakeDevice.h"
#include "support/Wait.h"
#include "ui/PhoneWindow.h"
#include "web/ChromeFlags.h"

#include <QPushButton>
#include <QTest>

using namespace screens_testing;
using testing_support::waitUntil;

namespace {

QString key(const char* name) {
    return QString::fromLatin1(name);
}

class SwipeFlags : public ChromeFlags {
public:
    int swipe = 2;
    bool showNavBarFlag() const override { return true; }
    bool showTabBarFlag() const override { return true; }
    bool statusBarHiddenForever() const override { return false; }
    bool statusBarHiddenNow() const override { return false; }
    void setStatusBarHiddenNow(bool) override {}
    std::optional<QString> foreverOrientationCode() const override { return std::nullopt; }
    void setScreenOrientation(int) override {}
    void hiddenLunchImageWithResult(std::function<void(bool)> done) override { done(true); }
    int swipeMode() const override { return swipe; }
};

/// A menu with one row that takes its own taps.
class Menu : public ui::Screen {
public:
    Menu() : row(new QPushButton(QStringLiteral("row"), this)) {
        row->setGeometry(0, 100, 240, 51);
    }
    QPushButton* row;
};

// A tab bar controller with one web tab in the container, on fake web views, 375 × 667.
class SlideRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ChromeFlags::setCurrent(&flags);
        device.screen.size = QSize(375, 667);
        device.screen.mode = QSize(750, 1334);
        UserDefaults::standard().setObject(key("firstOpen"), key("0"));
    }
    void TearDown() override {
        window.reset();
        ChromeFlags::setCurrent(nullptr);
    }

    void start(int style = 0) {
        app.setSettings(
            {{key("is_bottom_menu"), key("1")},
             {key("Tabbar"), QVariantList{QVariantMap{{key("btn_url"), key("https://site.test/")},
                                                      {key("btn_function"), key("\"\"")}}}}});
        window = std::make_unique<ui::PhoneWindow>();
        slider = new SliderViewController();
        menu = new Menu();
        slider->setLeftVC(menu);
        slider->setMainVC(new GXViewController());
        slider->setLeftSContentOffset(247.5f);
        slider->setLeftContentViewSContentOffset(247.5f);
        slider->setLeftSContentScale(style == 0 ? 517.f / 667 : 1.f);
        slider->setLeftSJudgeOffset(80);
        slider->setStyle(style);
        slider->setChangeLeftView([this](double scale, double offset) {
            poses.append({scale, offset});
        });
        window->setRootScreen(slider);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_FALSE(engine.views.isEmpty());
    }

    void drag(QPoint from, QPoint to) {
        QWindow* handle = window->windowHandle();
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        const QPoint way = to - from;
        const int steps = std::max(1, std::max(std::abs(way.x()), std::abs(way.y())) / 10);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(handle, from + way * i / steps);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    }
    bool settled() {
        return waitUntil([this] { return !slider->isMoving(); }, 5000);
    }
    void open() {
        slider->showLeftViewController();
        ASSERT_TRUE(settled());
        ASSERT_TRUE(slider->showingLeft());
    }

    FakeDevice device;
    FakeEngine engine;
    SwipeFlags flags;
    TempApp app;
    std::unique_ptr<ui::PhoneWindow> window;
    SliderViewController* slider = nullptr;
    Menu* menu = nullptr;
    QList<slide::MenuPose> poses;
};

} // namespace

TEST(SlideMotionTest, PanStepsFollowTheFingerUntilTheOpenOffset) {
    const double scale = 517.0 / 667, offset = 247.5, travel = 247.5;
    struct Case {
        double x, paneX;
        bool moves;
        double paneScale, menuScale, menuOffset;
    };
    const Case cases[] = {
        // The first step from the closed pane: full size, the menu still in its closed scale.
        {50, 0, true, 1, scale, -197.5},
        // The scale follows where the pane was: halfway there it has lost half the shrink.
        {130, 123.75, true, 1 - 0.5 * (1 - scale), 0.5 * (1 - scale) + scale, -117.5},
        // Past the open offset the pane stops and the menu is open.
        {300, 240, false, 1, 1, 0},
        {247.5, 247.5, false, 1, 1, 0},
    };
    for (const Case& c : cases) {
        const auto step = slide::mainPanStep(c.x, c.paneX, offset, scale, travel);
        ASSERT_TRUE(step) << c.x;
        EXPECT_EQ(step->movesPane, c.moves) << c.x;
        if (c.moves) {
            EXPECT_DOUBLE_EQ(step->paneX, c.x);
            EXPECT_NEAR(step->paneScale, c.paneScale, 1e-9) << c.x;
        }
        EXPECT_NEAR(step->menu.scale, c.menuScale, 1e-9) << c.x;
        EXPECT_NEAR(step->menu.offset, c.menuOffset, 1e-9) << c.x;
    }
    // Left of the closed position nothing moves.
    EXPECT_FALSE(slide::mainPanStep(0, 0, offset, scale, travel));
    EXPECT_FALSE(slide::mainPanStep(-40, 100, offset, scale, travel));
}

TEST(SlideMotionTest, ReleasedPansSettle) {
    using slide::Settle;
    struct Case {
        double x;
        bool allowed;
        Settle main;
    };
    const Case cases[] = {
        {74.7, true, Settle::Close},
        {80, true, Settle::Close},
        {80.5, true, Settle::Open},
        {96, false, Settle::Unchanged},
        {0, false, Settle::Close},
        // Far to the left there is no right pane: it closes rather than stays halfway.
        {-101, true, Settle::Close},
        {-400, false, Settle::Close},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slide::mainPanSettle(c.x, 80, c.allowed), c.main) << c.x << c.allowed;
    // The overlay menu stays open after a short way back.
    EXPECT_EQ(slide::menuPanSettle(50, 80, true), Settle::Open);
    EXPECT_EQ(slide::menuPanSettle(-30, 80, true), Settle::Open);
    EXPECT_EQ(slide::menuPanSettle(80, 80, true), Settle::Close);
    EXPECT_EQ(slide::menuPanSettle(10, 80, false), Settle::Close);

    EXPECT_TRUE(slide::isHorizontal({20, -19}));
    EXPECT_FALSE(slide::isHorizontal({20, 20}));
    EXPECT_FALSE(slide::isHorizontal({0, -9}));
}

TEST(SlideMotionTest, FramesDimsAndShadows) {
    const QRectF open = slide::paneFrame({375, 667}, 247.5, 517.0 / 667);
    EXPECT_DOUBLE_EQ(open.x(), 247.5);
    EXPECT_NEAR(open.y(), 75, 1e-9);
    EXPECT_NEAR(open.height(), 517, 1e-9);
    EXPECT_EQ(slide::paneFrame({375, 667}, 0, 1), QRectF(0, 0, 375, 667));

    EXPECT_DOUBLE_EQ(slide::overlayDim(-247.5, 247.5), 0);
    EXPECT_DOUBLE_EQ(slide::overlayDim(-123.75, 247.5), 0.25);
    EXPECT_DOUBLE_EQ(slide::overlayDim(0, 247.5), 0.5);
    // A menu pulled further than its travel stays clear rather than going negative.
    EXPECT_DOUBLE_EQ(slide::overlayDim(-400, 247.5), 0);

    for (const char* quiet : {"iPhone3,1", "iPhone3,9", "iPod3,1", "iPad2,4", "iPhone"})
        EXPECT_FALSE(slide::castsShadow(key(quiet))) << quiet;
    for (const char* shadow : {"iPhone4,1", "iPhone10,3", "iPad2,5", "x86_64", ""})
        EXPECT_TRUE(slide::castsShadow(key(shadow))) << shadow;
}

TEST_F(SlideRulesTest, CallsToggleAndTheSwitchesHold) {
    start();
    // The closed pose went to the menu when the container loaded.
    ASSERT_FALSE(poses.isEmpty());
    EXPECT_NEAR(poses.first().scale, 517.0 / 667, 1e-6);
    EXPECT_DOUBLE_EQ(poses.first().offset, -247.5);
    EXPECT_FALSE(menu->isVisible());

    open();
    EXPECT_DOUBLE_EQ(poses.last().scale, 1);
    EXPECT_DOUBLE_EQ(poses.last().offset, 0);
    EXPECT_TRUE(menu->isVisible());
    // The call toggles: on the open menu it closes.
    slider->showLeftViewController();
    ASSERT_TRUE(settled());
    EXPECT_FALSE(slider->showingLeft());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_DOUBLE_EQ(poses.last().offset, -247.5);

    // A newer move cancels the end of the one before: closing mid-opening ends closed.
    slider->showLeftViewController();
    ASSERT_TRUE(slider->isMoving());
    slider->closeSideBar();
    ASSERT_TRUE(settled());
    EXPECT_FALSE(slider->showingLeft());
    EXPECT_EQ(slider->mainPaneFrame(), QRectF(0, 0, 375, 667));

    slider->setCanShowLeft(false);
    slider->showLeftViewController();
    EXPECT_FALSE(slider->isMoving());
    EXPECT_FALSE(slider->showingLeft());
}

TEST_F(SlideRulesTest, ARowKeepsTheMenuOpenAndItsBackgroundClosesIt) {
    start();
    open();
    int rowTaps = 0;
    QObject::connect(menu->row, &QPushButton::clicked, [&] { ++rowTaps; });
    QWindow* handle = window->windowHandle();
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(100, 125));
    EXPECT_EQ(rowTaps, 1);
    EXPECT_TRUE(slider->showingLeft());
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(100, 400));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(slider->showingLeft());
}

TEST_F(SlideRulesTest, PanSwitches) {
    start();
    // Without the pan switch a drag cannot open the closed menu...
    slider->setCanPanShowLeft(false);
    drag(QPoint(60, 400), QPoint(200, 400));
    EXPECT_FALSE(slider->isMoving());
    EXPECT_FALSE(slider->showingLeft());
    // ...but a drag on the open pane still closes it, also one that ends far to the left.
    open();
    drag(QPoint(370, 400), QPoint(5, 400));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(slider->showingLeft());
    EXPECT_EQ(slider->mainPaneFrame(), QRectF(0, 0, 375, 667));

    // A drag on the menu beside the open pane is not the pane's.
    slider->setCanPanShowLeft(true);
    open();
    drag(QPoint(200, 400), QPoint(20, 400));
    EXPECT_FALSE(slider->isMoving());
    EXPECT_TRUE(slider->showingLeft());
    slider->closeSideBarWithAnimate(false, {});

    // With another swipe mode no drag starts, and the page keeps its touches.
    flags.swipe = 1;
    drag(QPoint(60, 400), QPoint(200, 400));
    EXPECT_FALSE(slider->isMoving());
    EXPECT_FALSE(slider->showingLeft());
}

TEST_F(SlideRulesTest, AFailedPageWithHistoryStopsThePanUntilAPageFinishes) {
    start();
    FakeWebView* tab = engine.views.first();
    tab->back = true;
    Q_EMIT tab->loadFailed({-1009, key("offline")});
    EXPECT_FALSE(slider->canPanShowLeft());
    drag(QPoint(60, 400), QPoint(200, 400));
    EXPECT_FALSE(slider->showingLeft());
    // The next page that arrives gives the pan back.
    Q_EMIT tab->loadStarted();
    Q_EMIT tab->loadFinished();
    EXPECT_TRUE(slider->canPanShowLeft());
    drag(QPoint(60, 400), QPoint(200, 400));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(slider->showingLeft());
}

TEST_F(SlideRulesTest, TheOverlayMenuPansOnItsOwn) {
    start(2);
    open();
    EXPECT_EQ(slider->mainPaneFrame(), QRectF(0, 0, 375, 667));
    // A short way back stays open, whatever the swipe mode; a long one closes.
    flags.swipe = 0;
    drag(QPoint(200, 400), QPoint(150, 400));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(slider->showingLeft());
    drag(QPoint(200, 400), QPoint(90, 400));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(slider->showingLeft());
    EXPECT_FALSE(menu->isVisible());
}
