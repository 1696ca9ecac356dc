// The drop-down menu and the action sheet, which nothing in the app shows yet: each in a
// window of its own, driven by real taps through the window's touch input.

#include "base/Bundle.h"
#include "support/FakeDevice.h"
#include "support/Wait.h"
#include "ui/ActionSheetView.h"
#include "ui/NavigationBarMenu.h"
#include "ui/PhoneWindow.h"

#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

// Fixture that gives each test a fake phone, a folder of icons and one shown window. Members are
// destroyed in reverse order, so the window goes before the icon folder and the fake device it was
// built on; keep it declared last.
class Menus : public testing::Test {
protected:
    FakeDevice device;
    QTemporaryDir dir;
    std::unique_ptr<ui::PhoneWindow> window;

    void SetUp() override {
        // The screen is set before the window is built, since the check at the end of SetUp
        // expects the window to have taken this size. The mode is twice the size in both
        // directions.
        device.screen.size = QSize(375, 667);
        device.screen.mode = QSize(750, 1334);
        QImage icon(QSize(44, 44), QImage::Format_ARGB32);
        icon.fill(QColor(0, 120, 255));
        for (int i = 0; i < 12; ++i)
            ASSERT_TRUE(icon.save(dir.filePath(QStringLiteral("share%1.png").arg(i))));
        // The bundle points at the folder only once share0.png to share11.png are written. Tests
        // then name the icons without the extension.
        Bundle::setMain(dir.path());
        window = std::make_unique<ui::PhoneWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_EQ(window->size(), QSize(375, 667));
    }

    // Sends the click to the native window, not to a widget, so the window's own input handling
    // decides who gets it. The point is in window coordinates.
    void tap(QPoint at) { QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at); }

    // Gives a widget's frame in window coordinates, the ones tap() takes. QWidget::mapTo needs the
    // window to be an ancestor, so the widget must be in the window when this is called.
    QRect inWindow(const QWidget* widget) const {
        return QRect(widget->mapTo(window.get(), QPoint()), widget->size());
    }

    // Names share0 up to count - 1. SetUp writes twelve icons, so a higher count would name files
    // that do not exist.
    static QStringList images(int count) {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << QStringLiteral("share%1").arg(i);
        return names;
    }

    // Builds a sheet and puts it in the window. An empty title list is filled with one title per
    // image; a list with entries is passed on as it is, even when shorter than the images. The
    // tests never delete the sheet: they watch it through a QPointer, which turns null once
    // closing has destroyed it.
    ActionSheetView* showSheet(int images, const QString& heading, int type = 0,
                               QStringList titles = {}) {
        if (titles.isEmpty())
            for (int i = 0; i < images; ++i)
                titles << QStringLiteral("目标%1").arg(i);
        // The parameter hides the static function of the same name, hence the qualified call.
        auto* sheet = new ActionSheetView(titles, Menus::images(images), heading, type);
        window->addOverlay(sheet);
        return sheet;
    }

    // True once the sheet stands exactly at its final frame. Tests wait for this before they read
    // positions or tap, as entries are elsewhere while the sheet still moves.
    static bool risen(ActionSheetView* sheet) {
        return sheet->backGroundView()->geometry() == sheet->shownFrame();
    }
};

using Item = CCNavigationBarMenu::Item;

QList<Item> threeItems() {
    QImage image(QSize(80, 40), QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    return {
        CCNavigationBarMenuItem::navigationBarMenuItemWithImage(image, QStringLiteral("扫一扫")),
        CCNavigationBarMenuItem::navigationBarMenuItemWithImage(image, QStringLiteral("分享")),
        CCNavigationBarMenuItem::navigationBarMenuItemWithImage(image, QStringLiteral("关于"))};
}

// True only when the content has an opacity effect that has reached exactly 1.0. A missing effect
// counts as not opaque, so a wait on this does not end before the menu has faded in.
bool opaque(CCNavigationBarMenu& menu) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(menu.contentView()->graphicsEffect());
    return effect && effect->opacity() == 1.0;
}

} // namespace

// Items set after the menu was made still give it its rows; a row tap closes the menu and
// reports that item once.
TEST_F(Menus, DropDownMenuLaysOutLateItemsAndReportsARowOnce) {
    CCNavigationBarMenu menu(QPointF(200, 64), 150);
    QList<Item> reported;
    menu.setDidSelectMenuItem([&](CCNavigationBarMenu* from, const Item& item) {
        EXPECT_EQ(from, &menu);
        reported << item;
    });
    const QList<Item> items = threeItems();
    menu.setItems(items);
    menu.show();
    ASSERT_TRUE(waitUntil([&] { return opaque(menu); }, 5000));

    // The menu was placed at y 64. Its pointer starts 5 lower and is 12 tall, so the rows begin at
    // 64 + 5 + 12 = 81, and three rows of 60 make the table 180 tall.
    EXPECT_EQ(inWindow(menu.triangleView()), QRect(325, 69, 16, 12));
    EXPECT_EQ(inWindow(menu.tableView()), QRect(200, 81, 150, 180));
    EXPECT_EQ(inWindow(menu.maskView()), QRect(0, 0, 375, 667));
    EXPECT_EQ(menu.cellForRow(1)->itemTitleLabel->text(), QStringLiteral("分享"));
    EXPECT_EQ(menu.cellForRow(1)->itemTitleLabel->palette().color(QPalette::WindowText),
              QColor(Qt::red));
    const QImage shot = window->grabScreen();
    if (!qEnvironmentVariableIsEmpty("APPSHELL_SHOTS"))
        shot.save(qEnvironmentVariable("APPSHELL_SHOTS") + QStringLiteral("/drop-down.png"));
    // The pointer is white; the mask dims what is beside the menu.
    const auto at = [&shot](QPoint point) {
        // The shot is in device pixels while the tests think in points, so the point is scaled by
        // the shot's ratio first.
        return shot.pixelColor((QPointF(point) * shot.devicePixelRatio()).toPoint());
    };
    // x 333 is the middle of the pointer (325 + 16 / 2), and y 79 is just above its base at 81,
    // where it is widest.
    EXPECT_EQ(at({333, 79}), QColor(Qt::white));
    EXPECT_LT(at({100, 300}).lightness(), 250);

    // The middle of the second row: one row of 60 below the table's top at 81, then half a row. x
    // 275 halves the span from 200 to 350.
    tap(QPoint(275, 81 + 60 + 30));
    // The menu is a local object and outlives its closing, so the sign of being closed is that the
    // mask has left its parent.
    ASSERT_TRUE(waitUntil([&] { return menu.maskView()->parentWidget() == nullptr; }, 5000));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.first(), items[1]);

    // A new row height lays the rows out again.
    menu.setRowHeight(44);
    // This geometry is relative to the table's parent, so it starts at 17 (5 + 12 for the pointer)
    // and not at 81. Three rows of 44 make 132, and 17 + 132 gives the content height of 149.
    EXPECT_EQ(menu.tableView()->geometry(), QRect(0, 17, 150, 132));
    EXPECT_EQ(menu.contentView()->height(), 149);
}

TEST_F(Menus, DropDownMaskTapClosesWithoutReporting) {
    CCNavigationBarMenu menu(QPointF(200, 64), 150);
    int reported = 0;
    menu.setDidSelectMenuItem([&](CCNavigationBarMenu*, const Item&) { ++reported; });
    menu.setItems(threeItems());
    menu.show();
    ASSERT_TRUE(waitUntil([&] { return opaque(menu); }, 5000));
    tap(QPoint(60, 400));
    ASSERT_TRUE(waitUntil([&] { return menu.maskView()->parentWidget() == nullptr; }, 5000));
    EXPECT_EQ(reported, 0);
    // It shows again where it was.
    menu.show();
    ASSERT_TRUE(waitUntil([&] { return opaque(menu); }, 5000));
    EXPECT_EQ(inWindow(menu.tableView()), QRect(200, 81, 150, 180));
}

// The width is 375 less 7 on each side. The height is the top band (52 with a heading, 7 without),
// 76 per row of entries, and 71 below them. Twelve images with a heading give 52 + 4 * 76 + 71 =
// 427.
TEST_F(Menus, ActionSheetGridSizesByItsColumns) {
    struct Case {
        int images;
        bool heading;
        QSize size;
        int columns;
    };
    // Twelve images in three columns need four rows, not three.
    for (const Case& c :
         {Case{6, true, {361, 275}, 3}, Case{5, true, {361, 275}, 4}, Case{4, false, {361, 154}, 4},
          Case{12, true, {361, 427}, 3}, Case{3, false, {361, 154}, 3}}) {
        SCOPED_TRACE(c.images);
        ActionSheetView* sheet =
            showSheet(c.images, c.heading ? QStringLiteral("分享") : QString());
        ASSERT_TRUE(waitUntil([&] { return risen(sheet); }, 5000));
        EXPECT_EQ(sheet->backGroundView()->geometry(),
                  QRect(QPoint(7, 667 - c.size.height()), c.size));
        // The 64 left out are the cancel button's 50 with a gap of 7 above and 7 below it.
        EXPECT_EQ(sheet->topsheetView()->height(), c.size.height() - 64);
        EXPECT_EQ(sheet->cancelBtn()->geometry(), QRect(0, c.size.height() - 57, 361, 50));
        EXPECT_EQ(sheet->LXActionSheetHeight, c.heading ? 52 : 7);
        // The first entry of the second row starts it at the left.
        const int width = 361 / c.columns;
        EXPECT_EQ(sheet->entry(1)->x(), width);
        // With a single row there is no entry at this index: four images in four columns end at
        // entry 3.
        if (c.images > c.columns) {
            EXPECT_EQ(sheet->entry(c.columns)->pos(),
                      QPoint(0, int(sheet->LXActionSheetHeight) + 76));
        }
        EXPECT_EQ(sheet->proL() != nullptr, c.heading);
        if (c.heading) {
            EXPECT_EQ(sheet->proL()->text(), QStringLiteral("分享至"));
        }
        QPointer<ActionSheetView> gone(sheet);
        // Closes the sheet and waits until it is destroyed, so that the next case starts without
        // it.
        sheet->tappedCancel();
        ASSERT_TRUE(waitUntil([&] { return !gone; }, 5000));
    }
}

TEST_F(Menus, ActionSheetReportsTheTappedEntryAndNothingForTheDim) {
    ActionSheetView* sheet = showSheet(6, QStringLiteral("分享"));
    QList<int> reported;
    sheet->btnClick = [&](int index) { reported << index; };
    ASSERT_TRUE(waitUntil([&] { return risen(sheet); }, 5000));
    const QImage shot = window->grabScreen();
    if (!qEnvironmentVariableIsEmpty("APPSHELL_SHOTS"))
        shot.save(qEnvironmentVariable("APPSHELL_SHOTS") + QStringLiteral("/action-sheet.png"));
    tap(inWindow(sheet->entry(2)).center());
    ASSERT_TRUE(waitUntil([&] { return !reported.isEmpty(); }, 5000));
    EXPECT_EQ(reported, QList<int>{2});
    QPointer<ActionSheetView> gone(sheet);
    ASSERT_TRUE(waitUntil([&] { return !gone; }, 5000));

    // The dim only closes; the sheet beside its entries does nothing.
    sheet = showSheet(6, QStringLiteral("分享"));
    sheet->btnClick = [&](int index) { reported << index; };
    ASSERT_TRUE(waitUntil([&] { return risen(sheet); }, 5000));
    gone = sheet;
    // This lands 20 below the sheet's top, inside the 52 tall heading band, so it is on the sheet
    // but above the first row of entries.
    tap(inWindow(sheet->backGroundView()).topLeft() + QPoint(180, 20));
    // Longer than a dismissal takes.
    QTest::qWait(400);
    ASSERT_TRUE(gone);
    EXPECT_TRUE(sheet->isVisible());
    // The sheet is 275 tall and starts at y 392, so y 100 is on the dim. The list still holding
    // just the first tap's 2 shows that neither of these taps reported.
    tap(QPoint(180, 100));
    ASSERT_TRUE(waitUntil([&] { return !gone; }, 5000));
    EXPECT_EQ(reported, QList<int>{2});
}

TEST_F(Menus, ActionSheetTextRowsReportTheirOwnIndex) {
    QStringList titles;
    for (int i = 0; i < 101; ++i)
        titles << QStringLiteral("第%1行").arg(i);
    ActionSheetView* sheet = showSheet(0, QString(), 1, titles);
    // Text rows take the full width at 50 each, with 57 for the cancel part. Here that is 5107, so
    // the frame starts at 667 - 5107 = -4440, above the screen.
    EXPECT_EQ(sheet->shownFrame(), QRect(0, 667 - (101 * 50 + 57), 375, 101 * 50 + 57));
    QList<int> reported;
    sheet->btnClick = [&](int index) { reported << index; };
    // Row 100 carries the tag of a grid entry; it is still row 100.
    sheet->BtnClick(sheet->entry(100));
    EXPECT_EQ(reported, QList<int>{100});

    sheet =
        showSheet(0, QStringLiteral("标题"), 1, {QStringLiteral("拍照"), QStringLiteral("相册")});
    sheet->btnClick = [&](int index) { reported << index; };
    ASSERT_TRUE(waitUntil([&] { return risen(sheet); }, 5000));
    // A heading adds 45: 45 + 2 * 50 + 57 = 202. The cancel button starts 7 below the last row, at
    // 152, and ends flush with the sheet.
    EXPECT_EQ(sheet->backGroundView()->geometry(), QRect(0, 667 - 202, 375, 202));
    EXPECT_EQ(sheet->entry(0)->geometry(), QRect(0, 45, 375, 50));
    EXPECT_EQ(sheet->cancelBtn()->geometry(), QRect(0, 152, 375, 50));
    tap(inWindow(sheet->entry(0)).center());
    // The list still holds the 100 from the first sheet, so this tap makes it two.
    ASSERT_TRUE(waitUntil([&] { return reported.size() == 2; }, 5000));
    EXPECT_EQ(reported.last(), 0);
}

// Without a block an entry only closes the sheet; a missing title is empty.
TEST_F(Menus, ActionSheetWithoutABlockOnlyCloses) {
    // One title for four images: the list is not empty, so showSheet adds none and entry 1 is left
    // without a title.
    ActionSheetView* sheet = showSheet(4, QString(), 0, {QStringLiteral("一")});
    ASSERT_TRUE(waitUntil([&] { return risen(sheet); }, 5000));
    auto* second = static_cast<ActionButton*>(sheet->entry(1));
    EXPECT_EQ(second->titleView()->text(), QString());
    QPointer<ActionSheetView> gone(sheet);
    tap(inWindow(second).center());
    ASSERT_TRUE(waitUntil([&] { return !gone; }, 5000));
}
