// The photo browser on a phone window, with real touches and pictures from a loopback server.

#include "FakePlatform.h"
#include "MediaFixture.h"
#include "services/media/ConfinedImageLoader.h"
#include "services/media/QevPhotoBrowser.h"
#include "services/media/QevProgressView.h"
#include "support/LoopbackServer.h"
#include "support/TouchScreen.h"
#include "support/Wait.h"
#include "ui/StatusBar.h"

#include <QBuffer>
#include <QPointingDevice>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// With `noise` each pixel is random, so PNG can hardly compress it: 300 × 300 pixels stay near
// 270,000 bytes, where a plain fill would shrink to very little. A slow download needs that size
// for its steps to be told apart.
QByteArray png(QSize size, bool noise = false) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    if (noise)
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, QRandomGenerator::global()->generate());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

HttpResponse picture(const QByteArray& bytes) {
    HttpResponse response;
    response.contentType = "image/png";
    response.body = bytes;
    // Lets the picture be kept for an hour, so that the cache may hold it.
    response.headers = {{"Cache-Control", "max-age=3600"}};
    return response;
}

// Serves one picture whose body goes out only as far as the test lets it.
class SlowServer : public QObject {
public:
    explicit SlowServer(QByteArray body) : m_body(std::move(body)) {
        // No port is given, so the system picks a free one; url() reads it back and is valid as
        // soon as the constructor is done.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // The request text, the answered flag and the byte counters belong to one exchange and
            // are not reset for another connection.
            m_socket = m_server.nextPendingConnection();
            connect(m_socket, &QTcpSocket::readyRead, this, [this] {
                m_request += m_socket->readAll();
                // A request may arrive in pieces. The blank line ends its header, and until then
                // nothing is sent; once the answer has begun, further input must not start a
                // second one.
                if (!m_request.contains("\r\n\r\n") || m_answered) return;
                m_answered = true;
                m_socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n"
                                "Cache-Control: max-age=3600\r\nContent-Length: " +
                                QByteArray::number(m_body.size()) + "\r\n\r\n");
                // allow() may have run before the request came. It could only note its limit then,
                // so the bytes it let out are sent here.
                sendUpTo(m_allowed);
            });
        });
    }
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/slow.png").arg(m_server.serverPort()));
    }
    // True once the response header is written, even if no byte of the body has been let out yet.
    bool asked() const { return m_answered; }
    // Lets the body out up to `fraction` of its length.
    void allow(double fraction) {
        // Rounded up, so the share sent is never below the one asked for: of 1001 bytes a quarter
        // is 250.25, and 251 go out. Rounded down, a test waiting for progress of at least 0.25
        // would wait in vain.
        m_allowed = qsizetype(std::ceil(double(m_body.size()) * fraction));
        if (m_answered) sendUpTo(m_allowed);
    }

private:
    void sendUpTo(qsizetype end) {
        // Sends just the part not yet sent. With 100 bytes out and a new end of 250, it writes 150
        // bytes from offset 100; an end at or before 100 writes nothing.
        if (end > m_sent) m_socket->write(m_body.mid(m_sent, end - m_sent));
        // Keeps the mark from moving back when a smaller share is allowed later, which would send
        // bytes twice and break the announced length.
        m_sent = qMax(m_sent, end);
    }
    QTcpServer m_server;
    QTcpSocket* m_socket = nullptr;
    QByteArray m_body, m_request;
    bool m_answered = false;
    qsizetype m_allowed = 0, m_sent = 0;
};

class PhotoBrowserTest : public testing::Test {
protected:
    FakePlatform device;
    MediaFixture media;
    LoopbackServer server;
    std::unique_ptr<ui::PhoneWindow> window;
    testing_support::TouchScreen touch;

    void SetUp() override {
        device.screen.points = {375, 667}; // 750 × 1334 at scale 2: no notch
        device.screen.pointScale = 2;
        // Created after the screen values are set, so that the window is laid out for them. A test
        // that needs another screen has to build a new window, as the notched one does.
        window = std::make_unique<ui::PhoneWindow>();
        window->setRootScreen(new ui::Screen);
        window->show();
        // The touches below are sent to the native window handle, so the window has to be on
        // screen before a test starts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Takes the window down while the touch device, the server and the fake platform still exist.
    // Left to the member order, the touch device would go first, since it is declared after the
    // window.
    void TearDown() override { window.reset(); }

    // Builds a browser, hands it over to show() and returns its pages, or null when there is
    // nothing to show. `kept` receives a weak pointer that turns null once the browser is deleted,
    // which is how the tests see that nothing holds on to it.
    QevPhotoPageController* open(const QStringList& addresses,
                                 std::optional<QStringList> titles = std::nullopt, qint64 index = 0,
                                 int orientation = 0, QPointer<QevPhotoBrowser>* kept = nullptr) {
        auto browser = std::make_unique<QevPhotoBrowser>();
        browser->setPhotos(QevPhotoBrowser::photosWithAddresses(addresses));
        browser->setTitles(std::move(titles));
        browser->setInitSelectIndex(index);
        browser->setOrientation(orientation);
        // Has to come before the move below, after which `browser` is empty.
        if (kept) *kept = browser.get();
        return QevPhotoBrowser::show(std::move(browser));
    }
    QString address(const char* path) const {
        return server.url(QString::fromLatin1(path)).toString();
    }

    QWindow* handle() const { return window->windowHandle(); }
    void tap(QPointF at) {
        // The touch sequence is sent when the temporary ends, at the semicolon. Press and release
        // are therefore two events, in two statements.
        QTest::touchEvent(handle(), touch).press(0, at.toPoint(), handle());
        QTest::touchEvent(handle(), touch).release(0, at.toPoint(), handle());
    }
    // Drags one finger in ten equal steps: from x 330 to 30 it moves 30 points at a time. The last
    // step lands on `to`, so the release adds no jump.
    void swipe(QPointF from, QPointF to) {
        QTest::touchEvent(handle(), touch).press(0, from.toPoint(), handle());
        for (int i = 1; i <= 10; ++i)
            QTest::touchEvent(handle(), touch)
                .move(0, (from + (to - from) * i / 10).toPoint(), handle());
        QTest::touchEvent(handle(), touch).release(0, to.toPoint(), handle());
    }
    // Moves two fingers symmetrically about the centre, each by half the distance. From 100 to 200
    // apart around x 187, they start at 137 and 237 and end at 87 and 287. Both fingers are
    // chained in one statement so that they travel in the same event.
    void pinch(QPointF centre, double fromApart, double toApart) {
        const QPointF half(fromApart / 2, 0), halfEnd(toApart / 2, 0);
        QTest::touchEvent(handle(), touch)
            .press(0, (centre - half).toPoint(), handle())
            .press(1, (centre + half).toPoint(), handle());
        for (int i = 1; i <= 8; ++i) {
            // Half the distance at step i; the eighth step reaches `halfEnd`, where the fingers
            // are then lifted.
            const QPointF now = half + (halfEnd - half) * i / 8;
            QTest::touchEvent(handle(), touch)
                .move(0, (centre - now).toPoint(), handle())
                .move(1, (centre + now).toPoint(), handle());
        }
        QTest::touchEvent(handle(), touch)
            .release(0, (centre - halfEnd).toPoint(), handle())
            .release(1, (centre + halfEnd).toPoint(), handle());
    }
    QPointF centreInWindow(QWidget* widget) const {
        return widget->mapTo(window.get(), widget->rect().center());
    }
    // True when neither paging nor zooming is under way. A missing current page counts as not
    // settled, so a wait on this goes on instead of using a null page.
    static bool settled(QevPhotoPageController* pages) {
        QevPhotoView* page = pages->currentPhotoView();
        return !pages->isPaging() && page && !page->isZooming();
    }
};

} // namespace

TEST_F(PhotoBrowserTest, PagesCountTitleAndZoomUnderTheFinger) {
    server.route("/big.png", [](const HttpRequest&) { return picture(png({1500, 1000})); });
    server.route("/small.png", [](const HttpRequest&) { return picture(png({100, 50})); });
    // Three pages but two titles, which the title checks after the swipes rely on.
    QevPhotoPageController* pages =
        open({address("/big.png"), address("/small.png"), address("/small.png")},
             QStringList{QStringLiteral("A"), QStringLiteral("B")});
    ASSERT_TRUE(pages);
    EXPECT_EQ(window->visibleScreen(), pages);
    EXPECT_TRUE(window->statusBar()->isBarHidden());
    QevPhotoView* first = pages->currentPhotoView();
    // The frame and the zoom steps below need the loaded picture, which arrives over HTTP after
    // the page is already on screen.
    ASSERT_TRUE(waitUntil([&] { return first->hasImage(); }));
    EXPECT_EQ(pages->pageText(), QStringLiteral("1/3"));
    EXPECT_EQ(pages->titleText(), QStringLiteral("A"));
    // Wider than the screen: fitted to its width, in the middle.
    EXPECT_EQ(first->imageFrame(), QRectF(0, 208, 375, 250));

    // Two fingers apart to twice their distance: twice the size; a double tap goes back out,
    // and the next one goes all the way in around the finger.
    pinch({187, 333}, 100, 200);
    EXPECT_NEAR(first->zoomScale(), 2, 0.1);
    // Two taps at one spot make a double tap. The picture is at about twice its size here, so this
    // one returns it to scale 1.
    tap({100, 300});
    tap({100, 300});
    ASSERT_TRUE(waitUntil([&] { return settled(pages) && first->zoomScale() == 1; }));
    tap({100, 300});
    tap({100, 300});
    // The zoom is animated, so the wait asks for the end of the movement as well as for the final
    // scale.
    ASSERT_TRUE(waitUntil([&] { return settled(pages) && first->zoomScale() == 3; }));
    // Three times the fitted 375 × 250.
    EXPECT_EQ(first->imageFrame().size(), QSizeF(1125, 750));
    // The tapped point of the picture is where the finger was, or as near as the edges let.
    const QPointF tappedOnPicture = (QPointF(100, 300) - QPointF(0, 208)) * 3;
    // The left edge is expected at about -112.5, so that the tapped point, 300 further right,
    // stands at 187.5, the middle of the 375-point width.
    EXPECT_NEAR(first->imageFrame().left() + tappedOnPicture.x(), 187.5, 1);
    // Back to scale 1 before the swipes, which are meant to turn pages.
    tap({100, 300});
    tap({100, 300});
    ASSERT_TRUE(waitUntil([&] { return settled(pages) && first->zoomScale() == 1; }));

    // Pages past the titles keep the last one; there is nothing past the last page.
    const QStringList counters = {"2/3", "3/3", "3/3"};
    const QStringList titles = {"B", "B", "B"};
    for (int i = 0; i < 3; ++i) {
        // The finger goes left, which brings in the next page.
        swipe({330, 400}, {30, 400});
        ASSERT_TRUE(waitUntil([&] { return settled(pages); }));
        EXPECT_EQ(pages->pageText(), counters[i]) << i;
        EXPECT_EQ(pages->titleText(), titles[i]) << i;
    }
    // A picture smaller than the screen keeps its size, centred.
    ASSERT_TRUE(waitUntil([&] { return pages->currentPhotoView()->hasImage(); }));
    // Half of the free room: (375 - 100) / 2 = 137.5 and (667 - 50) / 2 = 308.5, both cut to whole
    // points.
    EXPECT_EQ(pages->currentPhotoView()->imageFrame(), QRectF(137, 308, 100, 50));
    // The finger goes right, which turns back one page from the end.
    swipe({30, 400}, {330, 400});
    ASSERT_TRUE(waitUntil([&] { return settled(pages) && pages->pageText() == "2/3"; }));
}

TEST_F(PhotoBrowserTest, ASlowPictureCountsUpACachedOneShowsNoIndicator) {
    // Noise keeps the body large, so quarter steps stand out as progress and one byte of rounding
    // does not show in the percentage.
    SlowServer slow(png({300, 300}, true));
    QPointer<QevPhotoBrowser> browser;
    QevPhotoPageController* pages = open({slow.url().toString()}, {}, 0, 0, &browser);
    ASSERT_TRUE(pages);
    QevPhotoView* page = pages->currentPhotoView();
    QevProgressView* indicator = page->progressView();
    // No share has been allowed yet: the response header is out, the body is held back, and the
    // indicator must already be showing.
    ASSERT_TRUE(waitUntil([&] { return slow.asked() && indicator->isVisible(); }));
    // A 60-point square in the middle of 375 × 667: 157.5 and 303.5, cut to whole points.
    EXPECT_EQ(indicator->geometry(), QRect(157, 303, 60, 60));
    float last = indicator->progress();
    for (double share : {0.25, 0.5, 0.75}) {
        slow.allow(share);
        // These shares are exact in binary, so the conversion to float does not shift the limit
        // being waited for.
        ASSERT_TRUE(waitUntil([&] { return indicator->progress() >= float(share); }))
            << indicator->progress();
        EXPECT_GT(indicator->progress(), last);
        EXPECT_TRUE(indicator->isVisible());
        last = indicator->progress();
    }
    EXPECT_EQ(QevProgressView::percentageText(indicator->progress()), QStringLiteral("75%"));
    slow.allow(1);
    ASSERT_TRUE(waitUntil([&] { return page->hasImage(); }));
    EXPECT_FALSE(indicator->isVisible());
    // The picture has to be on disk here, because the second opening further down depends on it.
    EXPECT_TRUE(media::isInDiskCache(slow.url()));

    // The back button: the status bar is back, the pages and their browser are gone.
    tap(centreInWindow(pages->backButton()));
    // Waits, since the browser may be deleted some time after the tap; the checks that follow need
    // the closing to be over.
    ASSERT_TRUE(waitUntil([&] { return browser.isNull(); }));
    EXPECT_EQ(window->rootScreen()->presentedScreen(), nullptr);
    EXPECT_FALSE(window->statusBar()->isBarHidden());

    // Again: straight from the cache, no indicator at any time.
    pages = open({slow.url().toString()});
    page = pages->currentPhotoView();
    bool indicatorSeen = false;
    ASSERT_TRUE(waitUntil([&] {
        // Looked at on each poll and remembered, so an indicator that appears and goes again
        // before the picture is there still counts.
        indicatorSeen |= page->progressView()->isVisible();
        return page->hasImage();
    }));
    EXPECT_FALSE(indicatorSeen);
}

TEST_F(PhotoBrowserTest, AFailedPictureOffersAReloadThatFetchesAgain) {
    int calls = 0;
    server.route("/flaky.png", [&](const HttpRequest&) {
        // The first request fails with status 500; each later one gets the picture.
        if (++calls == 1) {
            HttpResponse failure;
            failure.status = 500;
            return failure;
        }
        return picture(png({200, 200}));
    });
    QevPhotoPageController* pages = open({address("/flaky.png")});
    QevPhotoView* page = pages->currentPhotoView();
    QPushButton* reload = page->failButton();
    ASSERT_TRUE(waitUntil([&] { return reload->isVisible(); }));
    EXPECT_EQ(reload->text(), QStringLiteral("重新加载"));
    EXPECT_FALSE(page->progressView()->isVisible());
    EXPECT_FALSE(page->hasImage());

    // The button is tapped through the window like any other touch, so it must really be reachable
    // on the page.
    tap(centreInWindow(reload));
    ASSERT_TRUE(waitUntil([&] { return page->hasImage(); }));
    // One failed request and one from the tap. A higher count would mean that the page also
    // retried by itself.
    EXPECT_EQ(server.requestCount("/flaky.png"), 2);
    EXPECT_FALSE(reload->isVisible());
}

TEST_F(PhotoBrowserTest, NothingToShowKeepsNothingAndTheTurnFollowsTheCaller) {
    QPointer<QevPhotoBrowser> browser;
    // With an empty list show() gives back null, and the window must stay as it was: nothing
    // presented and the status bar still visible.
    EXPECT_EQ(open({}, {}, 0, 0, &browser), nullptr);
    EXPECT_TRUE(browser.isNull()); // not kept for pages that never came
    EXPECT_EQ(window->rootScreen()->presentedScreen(), nullptr);
    EXPECT_FALSE(window->statusBar()->isBarHidden());

    // Landscape right only: the window turns, the bar sits at the top edge; an index past
    // the list opens the last page.
    QevPhotoPageController* pages =
        open({address("/a.png"), address("/b.png")}, std::nullopt, 7, 2, &browser);
    ASSERT_TRUE(pages);
    EXPECT_EQ(window->interfaceOrientation(), ui::InterfaceOrientation::LandscapeRight);
    // Turned, the window is 667 wide and the bar begins at y 0; upright, it begins at y 20, as
    // checked at the end. The wait covers the time the turn takes.
    ASSERT_TRUE(waitUntil([&] { return pages->navView()->geometry() == QRect(0, 0, 667, 44); }));
    EXPECT_EQ(pages->pageText(), QStringLiteral("2/2"));
    // No list of titles was given, which must come out as empty text.
    EXPECT_EQ(pages->titleText(), QString());
    pages->hidden();
    ASSERT_TRUE(waitUntil([&] { return browser.isNull(); }));
    // Closing the pages also gives up their hold on the orientation, so the window turns back
    // upright.
    EXPECT_EQ(window->interfaceOrientation(), ui::InterfaceOrientation::Portrait);

    // Orientation 1 allows portrait alone. The list of titles is present but empty this time,
    // which opening must cope with as well.
    pages = open({address("/a.png")}, QStringList{}, 0, 1);
    EXPECT_EQ(pages->supportedOrientations(), int(platform::MaskPortrait));
    EXPECT_EQ(pages->navView()->geometry(), QRect(0, 20, 375, 44));
}

// Turned on a notched screen the back arrow sits 44 points in, clear of the sensor housing,
// and still closes the browser; upright it is at the edge again.
TEST_F(PhotoBrowserTest, OnANotchedScreenTheBackArrowKeepsClearOfTheSide) {
    // SetUp() has already built a window for the screen without a notch. It is dropped before the
    // screen changes and built again afterwards.
    window.reset();
    device.screen.points = {375, 812}; // 1125 × 2436 at scale 3: notched
    device.screen.pointScale = 3;
    window = std::make_unique<ui::PhoneWindow>();
    window->setRootScreen(new ui::Screen);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    QPointer<QevPhotoBrowser> browser;
    QevPhotoPageController* pages = open({address("/a.png")}, std::nullopt, 0, 2, &browser);
    ASSERT_TRUE(pages);
    QPushButton* back = pages->backButton();
    // A width of 812 shows that the turn has reached the layout; the button's place would be the
    // upright one before that.
    ASSERT_TRUE(waitUntil([&] { return pages->width() == 812; }));
    // The button's corner is mapped into window coordinates, so the check covers where it ends up
    // on the screen and not just its place inside the bar.
    EXPECT_EQ(QRect(back->mapTo(window.get(), QPoint()), back->size()), QRect(44, 0, 50, 44));
    // A tap at the shifted place has to close the browser, which shows that the touch area moved
    // along with the arrow.
    tap(centreInWindow(back));
    ASSERT_TRUE(waitUntil([&] { return browser.isNull(); }));

    pages = open({address("/a.png")}, std::nullopt, 0, 1);
    ASSERT_TRUE(waitUntil([&] { return pages->width() == 375; }));
    back = pages->backButton();
    EXPECT_EQ(QRect(back->mapTo(window.get(), QPoint()), back->size()), QRect(0, 30, 50, 44));
}
