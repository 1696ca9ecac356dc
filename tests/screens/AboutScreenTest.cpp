/*
 * Checks the about screen by two routes: pushed straight onto a navigation stack, and opened from
 * a web page through its bar command. The settings and Info.plist go into a temporary app first,
 * then the window is built and shown, because the labels and bar colours are compared with those
 * files once the view has loaded. Sizes are read in points, while the icon's rounded corners are
 * judged from the pixels of a window grab.
 */
#include "ScreenFixtures.h"
#include "screens/AboutViewController.h"
#include "screens/ViewController.h"
#include "support/FakeDevice.h"
#include "support/Wait.h"
#include "ui/NavigationStack.h"
#include "ui/PhoneWindow.h"

#include <QBuffer>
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

    // Members are destroyed in reverse order, so the window goes before the app files and the
    // device. The two plain pointers below it are never deleted by the fixture.
    FakeDevice device;
    TempApp app;
    std::unique_ptr<ui::PhoneWindow> window;
    ui::NavigationStack* stack = nullptr;
    AboutViewController* about = nullptr;
};

} // namespace

TEST_F(AboutScreenTest, ShowsNameVersionAndBuildUnderTheBar) {
    // With is_nav_menu at 0 the bar takes StatusBarColor; the next test sets it to 1 and expects
    // NavBarBgColor.
    open({{"is_nav_menu", "0"},
          {"StatusBarColor", "FF0000"},
          {"NavBarAlpha", "0.5"},
          {"buildVersion", "build 7"}});
    EXPECT_EQ(about->appNameLabel()->text(), QStringLiteral("Shop V2.1"));
    EXPECT_EQ(about->buildLabel()->text(), QStringLiteral("build 7"));
    const QColor bar = about->navView()->palette().color(QPalette::Window);
    // rgb() ignores the alpha, so the colour is compared alone. The alpha needs a tolerance
    // because QColor stores it as an integer and 0.5 does not come back exactly.
    EXPECT_EQ(bar.rgb(), QColor(Qt::red).rgb());
    EXPECT_NEAR(bar.alphaF(), 0.5, 0.01);
    EXPECT_EQ(about->navView()->height(), 88);

    window->setInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft);
    // The turn must change both the bar height and the button inset, and the turn back must undo
    // both.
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

TEST(AboutScreenFromAPage, CodeTwoShowsTheRoundedIconNameAndBuild) {
    FakeDevice device;
    // 750 pixels over 375 points make a scale of 2, and this shorter screen expects a bar of 64
    // points, not 88.
    device.screen.size = QSize(375, 667);
    device.screen.mode = QSize(750, 1334);
    FakeEngine engine;
    TempApp app({{"is_nav_menu", "1"},
                 {"NavBarBgColor", "FFFFFF"},
                 {"NavBarAlpha", "1"},
                 {"buildVersion", "build 7"}});
    QImage icon(120, 120, QImage::Format_RGB32);
    icon.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    // Info.plist below lists two icons, but only this one has a file, and its entry already
    // carries the extension.
    app.writeFile(QStringLiteral("AppIcon60x60.png"), png);
    app.writeFile(
        QStringLiteral("Info.plist"),
        plist::toXml(QVariantMap{
            {"CFBundleDisplayName", "Shop"},
            {"CFBundleShortVersionString", "2.1"},
            {"CFBundleIcons",
             QVariantMap{{"CFBundlePrimaryIcon",
                          QVariantMap{{"CFBundleIconFiles",
                                       QStringList{"AppIcon40x40", "AppIcon60x60.png"}}}}}}}));
    ui::PhoneWindow window;
    auto* stack = new ui::NavigationStack();
    auto* page = new ViewController();
    page->setBeginUrl(QStringLiteral("https://site.test/home"));
    stack->setRoot(page);
    window.setRootScreen(stack);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return page->isViewLoaded(); }));

    page->navBarFuntion(QStringLiteral("2"));
    // The grab below needs a screen at rest: during the push the icon would still be travelling.
    ASSERT_TRUE(waitUntil([&] { return stack->screens().size() == 2 && !stack->isMoving(); }));
    auto* about = qobject_cast<AboutViewController*>(stack->top());
    ASSERT_TRUE(about);
    EXPECT_EQ(about->appNameLabel()->text(), QStringLiteral("Shop V2.1"));
    EXPECT_EQ(about->buildLabel()->text(), QStringLiteral("build 7"));
    EXPECT_EQ(about->navView()->height(), 64);

    // The icon is drawn sharp, at the screen's scale, with corners rounded by 8 points.
    const qreal scale = window.devicePixelRatio();
    const QImage shot = window.grabScreen();
    const QPointF corner = about->appIcon()->mapTo(&window, QPoint(0, 0));
    // Takes points from the icon's top left corner and reads the matching pixel: at scale 2, (8,
    // 0.5) is 16 pixels across and 1 down.
    auto at = [&](double x, double y) {
        return shot.pixelColor(
            QPointF((corner.x() + x) * scale, (corner.y() + y) * scale).toPoint());
    };
    EXPECT_EQ(at(30, 30), QColor(Qt::red));
    EXPECT_EQ(at(8, 0.5), QColor(Qt::red)) << "the straight edge starts 8 points in";
    // The arc's centre is (8, 8), and (1, 1) lies about 9.9 points from it, outside the radius of
    // 8.
    EXPECT_NE(at(1, 1), QColor(Qt::red)) << "the corner is cut";
    EXPECT_EQ(about->appIcon()->pixmap().devicePixelRatio(), scale);
}
