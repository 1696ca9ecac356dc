#include "ScreenFixtures.h"
#include "screens/AboutViewController.h"
#include "support/FakeDevice.h"
#include "support/Wait.h"
#include "ui/NavigationStack.h"
#include "ui/PhoneWindow.h"

#include <QLabel>
#include <QPushButton>

using namespace screens_testing;
using testing_support::waitUntil;

namespace {

class AboutScreenTest : public ::testing::Test {
protected:
    void open(const QVariantMap& settings) {
        app.setSettings(settings);
        app.writeFile(QStringLiteral("Info.plist"),
                      plist::toXml(QVariantMap{{"CFBundleDisplayName", "Shop"},
                                               {"CFBundleShortVersionString", "2.1"}}));
        window = std::make_unique<ui::PhoneWindow>();
        stack = new ui::NavigationStack();
        window->setRootScreen(stack);
        stack->setRoot(new ui::Screen());
        window->show();
        about = new AboutViewController();
        stack->push(about, false);
        ASSERT_TRUE(waitUntil([this] { return about->isViewLoaded(); }));
    }

    FakeDevice device;
    TempApp app;
    std::unique_ptr<ui::PhoneWindow> window;
    ui::NavigationStack* stack = nullptr;
    AboutViewController* about = nullptr;
};

} // namespace

TEST_F(AboutScreenTest, ShowsNameVersionAndBuildUnderTheBar) {
    open({{"is_nav_menu", "0"},
          {"StatusBarColor", "FF0000"},
          {"NavBarAlpha", "0.5"},
          {"buildVersion", "build 7"}});
    EXPECT_EQ(about->appNameLabel()->text(), QStringLiteral("Shop V2.1"));
    EXPECT_EQ(about->buildLabel()->text(), QStringLiteral("build 7"));
    const QColor bar = about->navView()->palette().color(QPalette::Window);
    EXPECT_EQ(bar.rgb(), QColor(Qt::red).rgb());
    EXPECT_NEAR(bar.alphaF(), 0.5, 0.01);
    EXPECT_EQ(about->navView()->height(), 88);

    window->setInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(about->navView()->height(), 44);
    EXPECT_EQ(about->leftBtnL, 25);
    window->setInterfaceOrientation(ui::InterfaceOrientation::Portrait);
    EXPECT_EQ(about->navView()->height(), 88);
    EXPECT_EQ(about->leftBtnL, 0);

    about->backBtn()->click();
    EXPECT_TRUE(waitUntil([this] { return stack->screens().size() == 1; }));
}

TEST_F(AboutScreenTest, AnEmptyBuildLeavesTheLabelEmpty) {
    open({{"is_nav_menu", "1"}, {"NavBarBgColor", "00FF00"}, {"NavBarAlpha", "1"}});
    EXPECT_TRUE(about->buildLabel()->text().isEmpty());
    EXPECT_EQ(about->navView()->palette().color(QPalette::Window), QColor(0, 255, 0));
}
