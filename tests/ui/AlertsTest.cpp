/*
 * Checks how alerts and action sheets queue, look, answer taps and reach the journal. Each test
 * opens a journal in a fresh directory, asks for alerts through `ui::showAlert` or
 * `ui::showActionSheet`, and answers them with mouse clicks sent to the real window. What is on
 * screen is looked up through `ui::shownAlert` each time, since it changes as the queue advances.
 * Dismissal takes time, so the tests wait for the queue to move before they check what follows a
 * tap.
 */
#include "ui/Alerts.h"
#include "base/Journal.h"
#include "support/FakeDevice.h"
#include "support/Wait.h"
#include "ui/PhoneWindow.h"

#include <QAbstractButton>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

class Alerts : public testing::Test {
protected:
    FakeDevice device;
    QTemporaryDir dir;
    // Built from `dir`, so it must stay declared after it.
    QString journalPath = dir.filePath("journal.jsonl");
    // Made by `openWindow` and not by `SetUp`, so that a test can ask for an alert while there is
    // no window. Declared last, it is destroyed before the directory and the device.
    std::unique_ptr<ui::PhoneWindow> window;

    void SetUp() override { ASSERT_TRUE(journal::open(journalPath)); }

    void openWindow() {
        window = std::make_unique<ui::PhoneWindow>();
        window->show();
    }

    // Reads the whole file again at each call, so a test sees what has been written up to that
    // moment. The piece after the final newline is empty and is skipped; a line that is no JSON
    // object becomes an empty object and fails the comparison.
    QList<QJsonObject> journalLines() {
        QFile file(journalPath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QList<QJsonObject> lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.isEmpty()) lines.append(QJsonDocument::fromJson(line).object());
        }
        return lines;
    }

    // Gives an empty string when there is no alert or no such label. To tell a label that was left
    // out from one with empty text, tests look for the label itself.
    QString shownText(const char* name) {
        QWidget* alert = ui::shownAlert();
        auto* label = alert ? alert->findChild<QLabel*>(name) : nullptr;
        return label ? label->text() : QString();
    }

    // Finds a button by its accessible name, because its text is empty.
    QAbstractButton* button(const QString& title) {
        QWidget* alert = ui::shownAlert();
        if (!alert) return nullptr;
        for (auto* b : alert->findChildren<QAbstractButton*>()) {
            if (b->accessibleName() == title) return b;
        }
        return nullptr;
    }

    // Taps like a finger would: through the window, so the touch conversion is on the way.
    void tap(const QString& title) {
        QAbstractButton* target = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            // Looked up afresh at every poll: after an earlier tap the old alert may still be up,
            // or the next one not yet there. A failure here ends only `tap`, and the calling test
            // goes on.
            target = button(title);
            return target && target->isVisible();
        })) << title.toStdString();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          target->mapTo(window.get(), target->rect().center()));
    }
};

// The journal entry expected for an alert. Objects are compared whole, so an extra or missing key
// fails the test, while the order of keys doesn't matter.
QJsonObject alertLine(const char* title, const char* message, QStringList buttons) {
    return {{"call", "alert"},
            {"title", title},
            {"message", message},
            {"buttons", QJsonArray::fromStringList(buttons)}};
}

} // namespace

TEST_F(Alerts, QueueInTurnAndAreJournaledWhenAsked) {
    openWindow();
    QStringList ran;
    ui::showAlert({"提示",
                   "保存成功",
                   {ui::AlertButton::cancel([&] { ran << "first:cancel"; }),
                    ui::AlertButton::ok([&] { ran << "first:ok"; })}});
    ui::showAlert({"第二个", "", {ui::AlertButton::ok([&] { ran << "second:ok"; })}});

    // Both are written at once, though only the first is on screen.
    EXPECT_EQ(journalLines(), QList<QJsonObject>({alertLine("提示", "保存成功", {"取消", "确定"}),
                                                  alertLine("第二个", "", {"确定"})}));
    // The count includes the alert on screen, so it drops to 1 when the second one is showing.
    EXPECT_EQ(ui::alertsWaiting(), 2);
    EXPECT_EQ(shownText("title"), "提示");
    EXPECT_EQ(shownText("message"), "保存成功");

    tap("确定");
    ASSERT_TRUE(waitUntil([&] { return !ran.isEmpty(); }));
    // The cancel action must not have run as well, nor anything of the second alert.
    EXPECT_EQ(ran, QStringList({"first:ok"}));
    // Both alerts have a button with this title, so the test waits for the second title before it
    // taps again; otherwise the tap could go to the first alert on its way out.
    ASSERT_TRUE(waitUntil([&] { return shownText("title") == "第二个"; }));
    EXPECT_EQ(ui::shownAlert()->findChild<QLabel*>("message"), nullptr); // empty: left out
    EXPECT_EQ(ui::alertsWaiting(), 1);

    tap("确定");
    ASSERT_TRUE(waitUntil([&] { return ui::alertsWaiting() == 0; }));
    EXPECT_EQ(ran, QStringList({"first:ok", "second:ok"}));
    EXPECT_EQ(ui::shownAlert(), nullptr);
}

TEST_F(Alerts, AnAlertAskedBeforeTheWindowWaitsForIt) {
    ui::showAlert({"", "网络不可用", {ui::AlertButton::ok()}});
    // The entry is written when the alert is asked for, even with nothing to show it on.
    EXPECT_EQ(journalLines().size(), 1);
    EXPECT_EQ(ui::shownAlert(), nullptr);
    openWindow();
    // Read without waiting: showing the window must bring up the waiting alert at once.
    EXPECT_EQ(shownText("message"), "网络不可用");
    EXPECT_EQ(ui::shownAlert()->findChild<QLabel*>("title"), nullptr);
    tap("确定");
    ASSERT_TRUE(waitUntil([&] { return ui::alertsWaiting() == 0; }));
}

TEST_F(Alerts, OutsideTextStaysPlain) {
    openWindow();
    ui::showAlert(
        {"<b>标题</b>", "a &amp; <i>b</i>", {{"A&B", ui::AlertButton::Style::Default, {}}}});
    auto* title = ui::shownAlert()->findChild<QLabel*>("title");
    ASSERT_NE(title, nullptr);
    // Qt guesses the format of a label by default and would render these tags as bold text.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->text(), "<b>标题</b>");
    // The entity must stay as five characters and not turn into a single '&'.
    EXPECT_EQ(shownText("message"), "a &amp; <i>b</i>");
    // The title is painted, never set as button text, so '&' makes no shortcut.
    ASSERT_NE(button("A&B"), nullptr);
    EXPECT_TRUE(button("A&B")->text().isEmpty());
    tap("A&B");
    ASSERT_TRUE(waitUntil([&] { return ui::alertsWaiting() == 0; }));
}

TEST_F(Alerts, ButtonLayout) {
    openWindow();
    // Two stand side by side with the cancel one on the left.
    ui::showAlert({"提示", "", {ui::AlertButton::ok(), ui::AlertButton::cancel()}});
    // The buttons were given with OK first, so the order on screen comes from their style and not
    // from the list.
    ASSERT_TRUE(waitUntil([&] { return button("确定") && button("确定")->isVisible(); }));
    EXPECT_EQ(button("确定")->y(), button("取消")->y());
    EXPECT_LT(button("取消")->x(), button("确定")->x());
    tap("确定");
    ASSERT_TRUE(waitUntil([&] { return ui::alertsWaiting() == 0; }));

    // More stand in a column, the cancel one last.
    ui::showAlert({"提示",
                   "",
                   {ui::AlertButton::cancel(),
                    {"删除", ui::AlertButton::Style::Destructive, {}},
                    {"保存", ui::AlertButton::Style::Default, {}}}});
    // Given as cancel, delete, save; expected from the top as delete, save, cancel. The cancel
    // button moves to the end while the others keep their order.
    ASSERT_TRUE(waitUntil([&] { return button("取消") && button("取消")->isVisible(); }));
    EXPECT_EQ(button("删除")->x(), button("取消")->x());
    EXPECT_LT(button("删除")->y(), button("保存")->y());
    EXPECT_LT(button("保存")->y(), button("取消")->y());
    tap("取消");
    ASSERT_TRUE(waitUntil([&] { return ui::alertsWaiting() == 0; }));
}

// An empty button list would leave an alert that nobody could close and that holds up the queue
// behind it. One button is put in for the user, but the journal keeps the empty list that was
// asked for.
TEST_F(Alerts, AnAlertWithoutButtonsCanStillBeAnswered) {
    openWindow();
    ui::showAlert({"提示", "没有按钮", {}});
    ui::showAlert({"下一个", "", {ui::AlertButton::ok()}});
    EXPECT_EQ(journalLines().first(), alertLine("提示", "没有按钮", {}));
    tap("确定");
    // The second alert appearing shows that the added button moves the queue on.
    ASSERT_TRUE(waitUntil([&] { return shownText("title") == "下一个"; }));
    tap("确定");
    ASSERT_TRUE(waitUntil([&] { return ui::alertsWaiting() == 0; }));
}

TEST_F(Alerts, ActionSheetAnswersATapBesideItWithCancel) {
    openWindow();
    QStringList ran;
    ui::showActionSheet({"",
                         "",
                         {{"拍照", ui::AlertButton::Style::Default, [&] { ran << "camera"; }},
                          ui::AlertButton::cancel([&] { ran << "cancel"; }),
                          {"相册", ui::AlertButton::Style::Default, [&] { ran << "album"; }}}});
    EXPECT_EQ(journalLines().first().value("call"), "actionSheet");
    // It rises to rest above the home indicator, the cancel button apart below the others.
    auto* cancel = button("取消");
    ASSERT_NE(cancel, nullptr);
    // The sheet is still moving at first, so the test polls until the bottom edge of the cancel
    // button is 34 above the window's bottom.
    ASSERT_TRUE(waitUntil([&] {
        return cancel->mapTo(window.get(), QPoint(0, cancel->height())).y() ==
               window->height() - 34;
    }));
    auto* album = button("相册");
    // Positions are mapped to the window because the two buttons have different parents, which
    // makes their own coordinates incomparable.
    EXPECT_GT(cancel->mapTo(window.get(), QPoint()).y(),
              album->mapTo(window.get(), QPoint(0, album->height())).y());
    EXPECT_NE(cancel->parentWidget(), album->parentWidget());

    // A point near the top left, outside the sheet. The tap has to run the cancel action once and
    // neither of the others.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(20, 100));
    ASSERT_TRUE(waitUntil([&] { return ui::alertsWaiting() == 0; }));
    EXPECT_EQ(ran, QStringList({"cancel"}));
}
