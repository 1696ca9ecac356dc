// The scanner's album path on screen: a real photo picker over a folder album, real codes.

#include "backends/linux/FolderAlbum.h"
#include "base/Journal.h"
#include "platform/Platform.h"
#include "services/scan/BarCodeViewController.h"
#include "services/scan/ImagePickerController.h"
#include "support/CodeImages.h"
#include "support/TestBundle.h"
#include "support/Wait.h"
#include "ui/PhoneWindow.h"
#include "ui/StatusBar.h"

#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::waitUntil;
using ZXing::BarcodeFormat;

namespace {

// Records each result with its callback name, and whether the scanner was still visible when the
// result came.
struct Heard : QObject, QRCodeDelegate {
    QStringList texts;
    QList<std::optional<QString>> callbacks;
    // Stays true when no result arrives at all, so it means something only after `texts` is known
    // to be filled.
    bool scannerGoneFirst = true;
    // Clears itself when the scanner is deleted, so a result that comes after the deletion counts
    // as gone and touches no dead widget.
    QPointer<QWidget> scanner;
    void QRCodeScanFinishiResult(const QString& text,
                                 const std::optional<QString>& callbackName) override {
        texts.append(text);
        callbacks.append(callbackName);
        if (scanner && scanner->isVisible()) scannerGoneFirst = false;
    }
};

// Gives each test its own temporary folder for journal and album, a window with a root screen, and
// a delegate that records. A test creates the album folder, calls pickFromAlbum, then waits for
// the delegate or the journal, because results arrive through the event loop.
class AlbumScan : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(journal::open(folder.filePath(QStringLiteral("journal.jsonl"))));
        platform::Platform::current().album = &album;
        window.setRootScreen(root);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The platform object outlives the fixture, so the pointer to the `album` member has to be
    // cleared before that member is destroyed.
    void TearDown() override { platform::Platform::current().album = nullptr; }

    /// Opens the scanner, then its album, and picks the one photo there.
    void pickFromAlbum(const QImage& photo) {
        // Saving does not create directories: the `album` folder must exist before this call, or
        // the helper stops here.
        ASSERT_TRUE(photo.save(folder.filePath(QStringLiteral("album/IMG_1.png"))));
        auto* scanner = new BarCodeViewController;
        heard.scanner = scanner;
        // The delegate and callback name are set before the scanner is presented, so they are in
        // place for any result.
        scanner->setDelegate(&heard);
        scanner->callBackName = QStringLiteral("cb");
        root->present(scanner, false);
        ASSERT_TRUE(waitUntil([&] { return scanner->isAppeared(); }));
        scanner->albumButton()->click();
        QListWidget* grid = nullptr;
        // Polled, so `grid` is worked out afresh each time and stays null until the picker has
        // fully appeared. Waiting for exactly one item makes sure the photo is listed before item
        // 0 is used.
        ASSERT_TRUE(waitUntil([&] {
            auto* picker = qobject_cast<ImagePickerController*>(scanner->presentedScreen());
            grid = picker && picker->isAppeared() ? picker->grid() : nullptr;
            return grid && grid->count() == 1;
        }));
        // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to
        // the list widget itself.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(0)).center());
    }

    // Reads the whole journal again on each call, as callers poll it while it grows. The empty
    // piece after the last newline parses to an empty object and matches nothing, and a journal
    // that cannot be opened counts as no match.
    bool journalHas(const QString& call, const QString& title) const {
        QFile file(folder.filePath(QStringLiteral("journal.jsonl")));
        if (!file.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.value(QStringLiteral("call")) == call &&
                entry.value(QStringLiteral("title")) == title)
                return true;
        }
        return false;
    }

    // Declared before `album`, whose initializer takes its path from here; members are destroyed
    // in reverse, so the folder also outlasts the album.
    QTemporaryDir folder;
    FolderAlbum album{folder.filePath(QStringLiteral("album")),
                      platform::AlbumAuthorization::Authorized};
    ui::PhoneWindow window;
    ui::Screen* root = new ui::Screen;
    Heard heard;
};

} // namespace

TEST_F(AlbumScan, AQRCodeFromTheAlbumReachesTheDelegateOnceTheScannerHasGone) {
    QDir().mkpath(folder.filePath(QStringLiteral("album")));
    const QString text = QStringLiteral("a'b\\c\n中");
    pickFromAlbum(testing_support::pictureWith(
        testing_support::codeImage(BarcodeFormat::QRCode, text, {200, 200}), {400, 400},
        {200, 200}));
    ASSERT_TRUE(waitUntil([&] { return !heard.texts.isEmpty(); }));
    // Comparing with a one-element list checks the number of deliveries as well as the text.
    EXPECT_EQ(heard.texts, QStringList{text});
    EXPECT_EQ(heard.callbacks.value(0), QStringLiteral("cb"));
    EXPECT_TRUE(heard.scannerGoneFirst);
    EXPECT_TRUE(waitUntil([&] { return root->presentedScreen() == nullptr; }));
}

TEST_F(AlbumScan, ABarCodeFromTheAlbumIsNoQRCodeAndTheScannerClosesWithoutAResult) {
    QDir().mkpath(folder.filePath(QStringLiteral("album")));
    pickFromAlbum(testing_support::pictureWith(
        testing_support::codeImage(BarcodeFormat::EAN13, QStringLiteral("6901234567892"),
                                   {240, 100}),
        {400, 400}, {200, 200}));
    // The alert marks the point where the photo has been examined. Without this wait the list
    // below would be empty simply because nothing had happened yet.
    ASSERT_TRUE(waitUntil([&] {
        return journalHas(QStringLiteral("alert"), QStringLiteral("照片中未识别到二维码"));
    }));
    EXPECT_TRUE(heard.texts.isEmpty());
}

// The scanner's bar is dark: its status bar text and back arrow are light while it shows, and
// the page's style comes back when it goes.
TEST_F(AlbumScan, TheStatusBarAndBackArrowAreLightOverTheScannersBar) {
    // Starts from the opposite style, so Light can only come from the scanner, and Dark at the end
    // shows that the earlier style was put back.
    window.statusBar()->setStyle(ui::StatusBar::Style::Dark);
    auto* scanner = new BarCodeViewController;
    QPointer<BarCodeViewController> shown(scanner);
    root->present(scanner, false);
    ASSERT_TRUE(waitUntil([&] { return scanner->isAppeared(); }));
    EXPECT_EQ(window.statusBar()->style(), ui::StatusBar::Style::Light);
    const QImage arrow = scanner->backButton()->grab().toImage();
    // The arrow covers few of the button's pixels, so the brightest one is tested and not an
    // average. qGray runs from 0 to 255.
    int brightest = 0;
    for (int y = 0; y < arrow.height(); ++y)
        for (int x = 0; x < arrow.width(); ++x)
            brightest = std::max(brightest, qGray(arrow.pixel(x, y)));
    EXPECT_GT(brightest, 220);

    scanner->backButton()->click();
    // Waits for the scanner's deletion, which `shown` reports by turning null; the raw `scanner`
    // pointer must not be used after this.
    ASSERT_TRUE(waitUntil([&] { return shown.isNull(); }));
    EXPECT_EQ(window.statusBar()->style(), ui::StatusBar::Style::Dark);
}

// An album title longer than two characters stays whole on screen, and the bar's title keeps to
// the middle between the two buttons.
TEST_F(AlbumScan, ALongAlbumTitleFitsInsideTheScreen) {
    QTemporaryDir bundle;
    // The title is installed before the scanner is built, so it is there when the button's text is
    // set.
    ASSERT_TRUE(testing_support::installBundle(
        bundle.path(), {{QStringLiteral("qrcode_text_album"), QStringLiteral("Photo album")}}));
    auto* scanner = new BarCodeViewController;
    root->present(scanner, false);
    ASSERT_TRUE(waitUntil([&] { return scanner->isAppeared(); }));
    const QPushButton* album = scanner->albumButton();
    // QRect::right() is x + width - 1, so the last column inside the screen is width - 1.
    EXPECT_LE(album->geometry().right(), scanner->width() - 1);
    // The text's full advance plus at least 8 pixels, so the title is neither cut nor elided.
    EXPECT_GE(album->width(), album->fontMetrics().horizontalAdvance(album->text()) + 8);
    const auto* title = album->parentWidget()->findChild<QLabel*>();
    ASSERT_TRUE(title);
    EXPECT_LE(title->geometry().right(), album->x() - 1);
    // Left margin equals right margin. On a 375 wide screen, a title from x 100 to 274 leaves 375
    // - 1 - 274 = 100 on the right.
    EXPECT_EQ(title->x(), scanner->width() - 1 - title->geometry().right());
    testing_support::installBundle(bundle.path(), {});
}
