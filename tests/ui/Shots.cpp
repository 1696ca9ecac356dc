// Renders the toolkit's pieces into PNG files, for a look by eye: ui_shots OUT_DIR
#include "support/FakeDevice.h"
#include "ui/Alerts.h"
#include "ui/Hud.h"
#include "ui/NavigationStack.h"
#include "ui/PhoneWindow.h"
#include "ui/StatusBar.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace {

/// A stand-in page: a coloured bar with a title and some rows of text.
class Page : public ui::Screen {
public:
    Page(QString title, QColor bar) : m_bar(bar) { setTitle(std::move(title)); }

protected:
    // Draws everything from the current size, so the same page serves both orientations. A page
    // wider than tall has no strip for the status bar; otherwise 44 is added on top, which makes
    // the coloured bar 88 tall. Only the shape counts, not whether the window has a notch.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(0xf2, 0xf2, 0xf7));
        const int top = width() > height() ? 0 : 44;
        p.fillRect(QRect(0, 0, width(), top + 44), m_bar);
        QFont font("Noto Sans CJK SC");
        font.setPixelSize(17);
        font.setWeight(QFont::DemiBold);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(0, top, width(), 44), Qt::AlignCenter, title());
        // The painter keeps its own copy of the font, so a change takes effect only with another
        // setFont.
        font.setPixelSize(15);
        font.setWeight(QFont::Normal);
        p.setFont(font);
        for (int i = 0; i < 9; ++i) {
            // Rows are 54 tall at steps of 64, which leaves gaps of 10.
            const QRect row(12, top + 60 + i * 64, width() - 24, 54);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRoundedRect(row, 10, 10);
            // The row's shape was drawn without a pen; text needs one, so it is set again in each
            // round.
            p.setPen(QColor(0x1c, 0x1c, 0x1e));
            p.drawText(row.adjusted(14, 0, 0, 0), Qt::AlignVCenter,
                       QString("第 %1 条消息").arg(i + 1));
        }
    }

private:
    QColor m_bar;
};

// Runs an event loop for the given time, so that timers, animations and repaints go on. A plain
// sleep would stop them, and the next shot would show the old state.
void settle(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// Walks one window through a fixed series of states and saves a numbered shot of each. Each step
// starts from what the last one left, so the order matters. The output folder must already exist,
// as saving an image creates none.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? argv[1] : ".");
    // Declared before the windows, so it is destroyed after them.
    FakeDevice device;
    auto save = [&](ui::PhoneWindow& window, const char* name) {
        window.grabScreen().save(out.filePath(QString(name) + ".png"));
    };

    ui::PhoneWindow window;
    window.setWindowTitle("appshell");
    auto* stack = new ui::NavigationStack;
    stack->setRoot(new Page("首页", QColor(0x1e, 0x88, 0xe5)));
    window.setRootScreen(stack);
    window.show();
    window.statusBar()->setStyle(ui::StatusBar::Style::Light);
    settle(50);
    save(window, "01-page");

    stack->push(new Page("详情", QColor(0x43, 0xa0, 0x47)), true);
    // The short wait catches the push under way; the longer one after the shot lets it finish
    // before the alert comes up.
    settle(90);
    save(window, "02-push-midway");
    settle(400);

    ui::showAlert({"提示",
                   "确定要删除这条消息吗？删除后无法恢复。",
                   {ui::AlertButton::cancel(), {"删除", ui::AlertButton::Style::Destructive, {}}}});
    settle(60);
    save(window, "03-alert-scaling");
    settle(300);
    save(window, "04-alert");
    // Removes the alert without a button tap. The deletion is deferred, so it happens in the event
    // loop that settle runs next.
    ui::shownAlert()->deleteLater();
    settle(50);

    ui::showAlert({"版本更新",
                   "发现新版本 2.1.0",
                   {{"立即更新", ui::AlertButton::Style::Default, {}},
                    {"稍后提醒", ui::AlertButton::Style::Default, {}},
                    ui::AlertButton::cancel()}});
    settle(300);
    save(window, "05-alert-stacked");
    ui::shownAlert()->deleteLater();
    settle(50);

    ui::showActionSheet({"",
                         "选择图片来源",
                         {{"拍照", ui::AlertButton::Style::Default, {}},
                          {"从相册选择", ui::AlertButton::Style::Default, {}},
                          ui::AlertButton::cancel()}});
    settle(400);
    save(window, "06-sheet");
    // The action sheet is reached through the same call as the alerts.
    ui::shownAlert()->deleteLater();
    settle(50);

    ui::Hud::showSpinner(&window, "加载中...");
    settle(200);
    save(window, "07-spinner");
    ui::Hud::showText(&window, "已复制到剪贴板", 2000);
    settle(200);
    save(window, "08-toast");
    ui::Hud::hide(&window);
    settle(400);

    stack->present(new Page("扫一扫", QColor(0x21, 0x21, 0x21)), true);
    settle(150);
    save(window, "09-present-midway");
    settle(400);
    stack->dismiss(false);

    // Setting the fake's fields tells nobody; the signal emitted after them announces the change,
    // so the fields must be set first.
    device.reachability.current = platform::NetworkStatus::ViaWWAN;
    device.reachability.radio = "LTE";
    Q_EMIT device.reachability.changed();
    window.statusBar()->setStyle(ui::StatusBar::Style::Dark);
    // The page pushed for the second shot is still on the stack, so this brings back the first
    // page, without animation.
    stack->popToRoot(false);
    settle(50);
    save(window, "10-lte-dark");

    window.setInterfaceOrientation(ui::InterfaceOrientation::LandscapeRight);
    settle(50);
    save(window, "11-landscape-notched");

    // The screen is changed before the second window is built, so that it starts from the smaller
    // size. The first window stays alive but is not shot again.
    device.screen.size = {375, 667};
    device.screen.mode = {750, 1334};
    ui::PhoneWindow classic;
    classic.statusBar()->setNotched(false);
    classic.setRootScreen(new Page("首页", QColor(0xf5, 0xf5, 0xf5)));
    classic.show();
    settle(50);
    save(classic, "12-classic");
    return 0;
}
