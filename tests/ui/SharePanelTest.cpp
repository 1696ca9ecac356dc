#include "ui/SharePanel.h"
#include "support/FakeDevice.h"
#include "support/Wait.h"
#include "ui/PhoneWindow.h"
#include "ui/Screen.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

void expectRect(const QRectF& actual, const QRectF& expected, const char* what) {
    constexpr double eps = 0.01;
    EXPECT_NEAR(actual.x(), expected.x(), eps) << what;
    EXPECT_NEAR(actual.y(), expected.y(), eps) << what;
    EXPECT_NEAR(actual.width(), expected.width(), eps) << what;
    EXPECT_NEAR(actual.height(), expected.height(), eps) << what;
}

} // namespace

TEST(SharePanelLayout, GridBarAndButtonsFollowTheScreen) {
    struct Case {
        QSizeF screen;
        int count;
        QRectF grid;
        QRectF bar;
        QSizeF cell;
    };
    const Case cases[] = {
        {{375, 667}, 4, {0, 510.28, 375, 106.72}, {0, 617, 375, 50}, {93.75, 106.72}},
        {{375, 667}, 1, {0, 510.28, 375, 106.72}, {0, 617, 375, 50}, {93.75, 106.72}},
        {{375, 667}, 5, {0, 403.56, 375, 213.44}, {0, 617, 375, 50}, {93.75, 106.72}},
        {{375, 667}, 8, {0, 403.56, 375, 213.44}, {0, 617, 375, 50}, {93.75, 106.72}},
        // Landscape: the bar is SH·70/667 and the rows are taller.
        {{667, 375}, 4, {0, 185.64, 667, 150}, {0, 335.64, 667, 39.36}, {166.75, 150}},
        {{667, 375}, 8, {0, 125.64, 667, 210}, {0, 335.64, 667, 39.36}, {166.75, 105}},
        // Past two rows, and with nothing to show, the grid has no frame; the bar stays.
        {{375, 667}, 9, {}, {0, 617, 375, 50}, {0, 0}},
        {{375, 667}, 0, {}, {0, 617, 375, 50}, {0, 0}},
    };
    for (const Case& c : cases) {
        const ui::SharePanelLayout layout = ui::sharePanelLayout(c.screen, c.screen, c.count);
        const std::string what = std::to_string(c.count) + " items";
        expectRect(layout.grid, c.grid, what.c_str());
        expectRect(layout.bar, c.bar, what.c_str());
        const QRectF cell =
            ui::sharePanelCell(layout.grid.size(), 0, c.count, false, c.screen.width());
        EXPECT_NEAR(cell.width(), c.cell.width(), 0.01) << what;
        EXPECT_NEAR(cell.height(), c.cell.height(), 0.01) << what;
    }

    const ui::SharePanelLayout four = ui::sharePanelLayout({375, 667}, {375, 667}, 4);
    expectRect(four.image, {0, 13.36, 93.75, 65}, "image");
    expectRect(four.title, {0, 78.36, 93.75, 15}, "title");
    EXPECT_DOUBLE_EQ(four.titleFont, 9);
    EXPECT_DOUBLE_EQ(four.cancelFont, 16);
    // On its side the phone's bar is lower than the width would size the word: half the bar.
    for (const QSizeF screen : {QSizeF(667, 375), QSizeF(812, 375)})
        EXPECT_NEAR(ui::sharePanelLayout(screen, screen, 4).cancelFont, 375.0 * 70 / 667 / 2, 0.01)
            << screen.width();
    // The sixth of eight: second row, second column; the second level is a screen further.
    expectRect(ui::sharePanelCell(QSizeF(375, 213.44), 5, 8, false, 375),
               {93.75, 106.72, 93.75, 106.72}, "sixth");
    expectRect(ui::sharePanelCell(QSizeF(375, 213.44), 5, 8, true, 375),
               {468.75, 106.72, 93.75, 106.72}, "sixth, second level");
}

namespace {

/// The page under the panel: it counts the presses that reach it.
class CountingScreen : public ui::Screen {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

class SharePanel : public testing::Test {
protected:
    void SetUp() override {
        device.screen.size = {375, 667};
        window = std::make_unique<ui::PhoneWindow>();
        page = new CountingScreen;
        window->setRootScreen(page);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    ui::YPopView* show(int count) {
        ui::YItems items;
        for (int i = 0; i < count; ++i)
            items.append(std::make_shared<ui::YItem>(QStringLiteral("item%1").arg(i),
                                                     QStringLiteral("moment")));
        panel = ui::YPopView::showToView(window.get(), items,
                                         [this](const auto& item) { chosen.append(item->title); });
        return panel;
    }

    QPoint centreOf(int index) const {
        return panel->centerView()->buttonFrame(index).center().toPoint();
    }

    // Real input through the window, so the mouse acts as a finger on the way.
    void press(QPoint at) { QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at); }
    void move(QPoint to) { QTest::mouseMove(window->windowHandle(), to); }
    void release(QPoint at) { QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at); }
    void tap(QPoint at) { QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at); }
    /// A press that slides through `points` to its release.
    void drag(QPoint from, const QList<QPoint>& points) {
        press(from);
        for (const QPoint& point : points) {
            QTest::qWait(5);
            move(point);
        }
        release(points.last());
    }

    FakeDevice device;
    std::unique_ptr<ui::PhoneWindow> window;
    CountingScreen* page = nullptr;
    QPointer<ui::YPopView> panel;
    QStringList chosen;
};

} // namespace

TEST_F(SharePanel, EightItemsSitAboveTheCancelBarOverAScreenWideDim) {
    show(8);
    EXPECT_EQ(panel->geometry(), window->rect());
    EXPECT_EQ(panel->blackView()->geometry(), QRect(0, 0, 375, 667));
    EXPECT_TRUE(panel->blackView()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(panel->bottomBar()->geometry(), QRect(0, 617, 375, 50));
    expectRect(panel->centerView()->gridRect(), {0, 403.56, 375, 213.44}, "grid");
    ASSERT_EQ(panel->centerView()->buttonCount(), 8);
    expectRect(panel->centerView()->buttonFrame(0), {0, 403.56, 93.75, 106.72}, "first");
    expectRect(panel->centerView()->buttonFrame(7), {281.25, 510.28, 93.75, 106.72}, "last");

    tap(centreOf(6));
    EXPECT_EQ(chosen, QStringList{QStringLiteral("item6")});
    // The dim goes in 0.15 s, the panel after 0.33 s; then the page takes touches again.
    QPointer<QWidget> dim = panel->blackView();
    ASSERT_TRUE(waitUntil([&] { return dim.isNull() && panel.isNull(); }, 5000));
    tap({187, 300});
    EXPECT_EQ(page->presses, 1);
}

TEST_F(SharePanel, InLandscapeTheBarCoversEveryPixelBelowTheGrid) {
    // The bar's top, 375 − 39.36, falls inside a pixel: that pixel row is the bar's, so that
    // nothing under the panel shows through between grid and bar.
    device.screen.size = {667, 375};
    window = std::make_unique<ui::PhoneWindow>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    show(8);
    expectRect(panel->centerView()->gridRect(), {0, 125.64, 667, 210}, "grid");
    EXPECT_EQ(panel->bottomBar()->geometry(), QRect(0, 335, 667, 40));
}

// Turned while it shows, the panel stands as one opened on the turned screen: its bar at the
// bottom, its buttons on screen and still answering a tap.
TEST_F(SharePanel, ATurnWhileItShowsLaysItOutForTheTurnedScreen) {
    show(8);
    window->setInterfaceOrientation(ui::InterfaceOrientation::LandscapeRight);
    ASSERT_EQ(window->size(), QSize(667, 375));
    ASSERT_EQ(panel->geometry(), window->rect());
    expectRect(panel->centerView()->gridRect(), {0, 125.64, 667, 210}, "grid");
    EXPECT_EQ(panel->bottomBar()->geometry(), QRect(0, 335, 667, 40));
    expectRect(panel->centerView()->buttonFrame(7), {500.25, 230.64, 166.75, 105}, "last");
    tap(centreOf(7));
    EXPECT_EQ(chosen, QStringList{QStringLiteral("item7")});
}

TEST_F(SharePanel, ADragWithinAButtonChoosesNothingAndTheNextTapStillDoes) {
    show(4);
    const QPoint centre = centreOf(1);
    drag(centre, {centre + QPoint(12, 0), centre + QPoint(20, 4)});
    EXPECT_TRUE(chosen.isEmpty()) << "press, drag, release inside selects nothing";
    ASSERT_FALSE(panel.isNull());

    // A drag that ends outside the button also leaves the next clean tap working.
    drag(centre, {centre + QPoint(12, 0), centre + QPoint(0, -200)});
    EXPECT_TRUE(chosen.isEmpty());
    // A finger's jitter is no drag.
    drag(centreOf(2), {centreOf(2) + QPoint(2, 1)});
    EXPECT_EQ(chosen, QStringList{QStringLiteral("item2")});
}

TEST_F(SharePanel, ADoubleClickSharesOnce) {
    show(4);
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, centreOf(0));
    tap(centreOf(3));
    EXPECT_EQ(chosen, QStringList{QStringLiteral("item0")});
    ASSERT_TRUE(waitUntil([&] { return panel.isNull(); }, 5000));
    EXPECT_EQ(chosen.size(), 1);
}

TEST_F(SharePanel, ATouchOutsideTheGridOrOnTheBarClosesWithoutAChoice) {
    for (const QPoint outside : {QPoint(187, 200), QPoint(187, 640)}) {
        show(4);
        QPointer<QWidget> dim = panel->blackView();
        tap(outside);
        ASSERT_TRUE(waitUntil([&] { return dim.isNull() && panel.isNull(); }, 5000));
        EXPECT_TRUE(chosen.isEmpty());
        EXPECT_EQ(page->presses, 0) << "the touch that closes stays with the panel";
    }
}

TEST_F(SharePanel, AGroupOpensItsItemsAsASecondLevel) {
    auto group = std::make_shared<ui::YGroup>(QStringLiteral("more"), QStringLiteral("browser"));
    group->items = {std::make_shared<ui::YItem>(QStringLiteral("inner0"), QStringLiteral("qq")),
                    std::make_shared<ui::YItem>(QStringLiteral("inner1"), QStringLiteral("sina"))};
    panel = ui::YPopView::showToView(
        window.get(), {std::make_shared<ui::YItem>(QStringLiteral("plain"), QString()), group},
        [this](const auto& item) { chosen.append(item->title); });
    tap(centreOf(1));
    EXPECT_EQ(chosen, QStringList{QStringLiteral("more")});
    EXPECT_TRUE(panel->bottomBar()->isMoreBar());
    // Once scrolled over, the second level's first button is where the first level's was.
    ASSERT_TRUE(waitUntil([&] {
        return panel->centerView()->buttonFrame(0, true).left() < 1 &&
               panel->centerView()->buttonFrame(0, true).left() > -1;
    }));
    tap(panel->centerView()->buttonFrame(1, true).center().toPoint());
    EXPECT_EQ(chosen, QStringList({QStringLiteral("more"), QStringLiteral("inner1")}));
}
