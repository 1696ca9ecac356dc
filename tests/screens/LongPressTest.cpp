// A real one-second press on a page in the real engine: the long-press menu, and the code it
// reads from the pressed image. These run alone: a busy machine draws touch regions late.

#include "ScreenFixtures.h"
#include "backends/webengine/Engine.h"
#include "base/Journal.h"
#include "base/UserDefaults.h"
#include "screens/ViewController.h"
#include "support/CodeImages.h"
#include "support/FakeDevice.h"
#include "support/LoopbackServer.h"
#include "support/Wait.h"
#include "ui/Alerts.h"
#include "ui/PhoneWindow.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace screens_testing;
using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

const QString kCode = QStringLiteral("https://site.test/from-the-code");

class LongPressTest : public ::testing::Test {
protected:
    // Chromium will not run its sandbox as root, and it reads this variable when it starts, so it
    // is set before a test creates the engine.
    static void SetUpTestSuite() {
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    void SetUp() override {
        // The journal is opened before the screen exists, because sheet() learns of the menu from
        // this file alone.
        ASSERT_TRUE(journal::open(journalDir.filePath(QStringLiteral("journal.jsonl"))));
        QBuffer buffer(&qr);
        buffer.open(QIODevice::WriteOnly);
        testing_support::codeImage(ZXing::BarcodeFormat::QRCode, kCode, {200, 200})
            .save(&buffer, "PNG");
        // The image lies in a frame that is itself 60 and 150 points into the page.
        server.route("/", [](const HttpRequest&) {
            HttpResponse r;
            // The calls to qrResult are kept in an array, so the final comparison with a one-item
            // list notices an extra call made by then as well as a wrong text.
            r.body = "<html><body style='margin:0'><script>window.got = [];"
                     "function qrResult(t) { window.got.push(t); }</script>"
                     "<iframe src='/inner' style='position:absolute; left:60px; top:150px;"
                     " width:260px; height:300px; border:0'></iframe></body></html>";
            return r;
        });
        server.route("/inner", [](const HttpRequest&) {
            HttpResponse r;
            // The image is wrapped in a link, so one press hits an image and an address together
            // and the menu can offer the entries for both.
            r.body = "<html><body style='margin:0'><a href='https://site.test/link'>"
                     "<img src='/qr.png' style='display:block; width:200px; height:200px;"
                     " margin:30px'></a></body></html>";
            return r;
        });
        server.route("/qr.png", [this](const HttpRequest&) {
            HttpResponse r;
            r.contentType = "image/png";
            r.body = qr;
            return r;
        });
    }
    void TearDown() override {
        // The window is destroyed while the engine still exists. The shared engine pointer is
        // cleared before the engine is freed, so PWKWebView is not left with a dangling one.
        window.reset();
        PWKWebView::setEngine(nullptr);
        engine.reset();
    }

    // Brings up the whole screen on the page at "/". The engine is installed before the
    // ViewController is made, and the start address is set before the window takes the screen. It
    // does not wait for the page to load; the test does that.
    void start() {
        UserDefaults::standard().setObject(QStringLiteral("firstOpen"), QStringLiteral("0"));
        engine = std::make_unique<webengine::Engine>(&device.reachability);
        PWKWebView::setEngine(engine.get());
        window = std::make_unique<ui::PhoneWindow>();
        screen = new ViewController();
        screen->setBeginUrl(server.url(QStringLiteral("/")).toString());
        window->setRootScreen(screen);
        window->show();
        // Presses are sent to the native window handle, so the window has to be on the display
        // before a press can reach the page.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(waitUntil([this] { return screen->isViewLoaded(); }));
    }

    // Turns the callback of runJavaScript into a return value by waiting for it. When no answer
    // comes, the test is marked as failed but goes on with an invalid QVariant, which reads as
    // false or as an empty list.
    QVariant evaluate(const QString& script) {
        QVariant result;
        bool answered = false;
        view()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            answered = true;
        });
        EXPECT_TRUE(waitUntil([&] { return answered; }));
        return result;
    }
    platform::WebView* view() { return screen->myWebView()->myWebView(); }

    // Reads the journal from its beginning at each call and returns the first action sheet entry.
    // The empty piece after the last newline, or a line that is not complete JSON, parses to an
    // empty object and is passed over. A file that cannot be opened counts as no menu yet.
    std::optional<QJsonObject> sheet() const {
        QFile file(journalDir.filePath(QStringLiteral("journal.jsonl")));
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.value(QStringLiteral("call")) == QLatin1String("actionSheet")) return entry;
        }
        return std::nullopt;
    }

    /// Holds the finger on the page at `point` (the web view's coordinates) until the menu
    /// shows; a busy machine may miss the first press, so it presses again.
    bool pressUntilMenu(QPoint point) {
        QWindow* handle = window->windowHandle();
        // The events go to the window, not to the web view, so the point is shifted by the view's
        // place in the window.
        const QPoint at = view()->widget()->mapTo(window.get(), point);
        for (int attempt = 0; attempt < 3; ++attempt) {
            QTest::mousePress(handle, Qt::LeftButton, {}, at);
            // The button stays down during this wait, which is what makes the press long. With
            // three attempts of up to 8 seconds, a menu that does not come costs about 24 seconds.
            // The release follows in either case, so that a new attempt starts with the button up.
            const bool shown = waitUntil([&] { return sheet().has_value(); }, 8000);
            QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
            if (shown) return true;
        }
        return false;
    }

    QTemporaryDir journalDir;
    FakeDevice device;
    // These settings are written when the fixture is constructed, so they are in place before
    // SetUp() and start(). With them the test expects five entries besides 取消, and the decoded
    // text handed to the page's qrResult.
    TempApp app{{{QStringLiteral("is_qcode"), QStringLiteral("1")},
                 {QStringLiteral("longClickSaveImage"), QStringLiteral("1")},
                 {QStringLiteral("longClickCopyImageUrl"), QStringLiteral("1")},
                 {QStringLiteral("JSControlOpenUrl"), QStringLiteral("1")},
                 {QStringLiteral("longClickCopyUrl"), QStringLiteral("1")},
                 {QStringLiteral("qrCallbackType"), QStringLiteral("0")}}};
    testing_support::LoopbackServer server;
    QByteArray qr;
    std::unique_ptr<webengine::Engine> engine;
    std::unique_ptr<ui::PhoneWindow> window;
    // Null until start() runs. It is handed to the window and not deleted by the fixture.
    ViewController* screen = nullptr;
};

} // namespace

TEST_F(LongPressTest, ALinkedCodeInAnOffsetFrameOffersEverythingAndReadsItsCode) {
    start();
    // Waits for the picture inside the frame, since a press before it is drawn would find no
    // image. A broken image also reports complete, so naturalWidth must be non-zero too. The outer
    // page can look into the frame because both come from the same server.
    ASSERT_TRUE(waitUntil(
        [&] {
            return evaluate(QStringLiteral("(() => { const f = document.querySelector('iframe');"
                                           " const i = f && f.contentDocument &&"
                                           " f.contentDocument.querySelector('img');"
                                           " return !!(i && i.complete && i.naturalWidth); })()"))
                .toBool();
        },
        20000));
    // The middle of the image: 60 + 30 + 100 across, 150 + 30 + 100 down. The outer page's
    // point inside the frame would miss it.
    ASSERT_TRUE(pressUntilMenu(QPoint(190, 280)));
    QStringList titles;
    for (const QJsonValue& title : sheet()->value(QStringLiteral("buttons")).toArray())
        titles.append(title.toString());
    // Comparing whole lists checks the order and the number of entries as well as their words.
    EXPECT_EQ(titles, QStringList({QStringLiteral("保存图片"), QStringLiteral("二维码识别"),
                                   QStringLiteral("复制图片网址"), QStringLiteral("浏览器打开"),
                                   QStringLiteral("复制网址"), QStringLiteral("取消")}));

    // The person chooses the decode entry.
    QAbstractButton* decode = nullptr;
    // The journal entry does not prove that the button is on the display yet, so the alert's
    // widgets are polled until a visible one carries the entry's name.
    ASSERT_TRUE(waitUntil([&] {
        QWidget* shown = ui::shownAlert();
        if (!shown) return false;
        for (QAbstractButton* button : shown->findChildren<QAbstractButton*>())
            if (button->accessibleName() == QStringLiteral("二维码识别") && button->isVisible())
                decode = button;
        return decode != nullptr;
    }));
    decode->click();
    // The answer arrives some time after the click. An empty list means keep waiting, and the list
    // has to equal exactly the one text.
    EXPECT_TRUE(waitUntil([&] {
        return evaluate(QStringLiteral("window.got")).toStringList() == QStringList{kCode};
    }));
}
