// Renders the photo browser into PNG files, for a look by eye: photo_shots OUT_DIR
#include "FakePlatform.h"
#include "MediaFixture.h"
#include "services/media/QevPhotoBrowser.h"
#include "support/LoopbackServer.h"
#include "support/Wait.h"

#include <QApplication>
#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

// Draws a sample picture, serves it next to an address that fails, and saves three grabs of the
// window: the first page, the same page zoomed in, and a page whose picture could not be loaded.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Without an argument the files go to the current directory.
    const QDir out(argc > 1 ? argv[1] : ".");
    FakePlatform device;
    device.screen.points = {375, 667};
    device.screen.pointScale = 2;
    MediaFixture media;
    using namespace testing_support;

    QImage picture(1500, 1000, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 1500, 1000);
    gradient.setColorAt(0, QColor(255, 170, 60));
    gradient.setColorAt(1, QColor(40, 90, 200));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font;
    font.setPixelSize(160);
    painter.setFont(font);
    // The centred label and the slanted gradient make it easy to see which part of the picture is
    // on screen and how far it is enlarged.
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("1500 × 1000"));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");

    LoopbackServer server;
    // The handler refers to `bytes` instead of copying it; `bytes` is declared before the server
    // and so outlives it.
    server.route("/big.png", [&](const HttpRequest&) {
        HttpResponse response;
        response.contentType = "image/png";
        response.body = bytes;
        return response;
    });
    server.route("/broken.png", [](const HttpRequest&) {
        HttpResponse response;
        response.status = 500;
        return response;
    });

    ui::PhoneWindow window;
    window.setRootScreen(new ui::Screen);
    window.show();
    auto browser = std::make_unique<QevPhotoBrowser>();
    browser->setPhotos(QevPhotoBrowser::photosWithAddresses(
        {server.url(QStringLiteral("/big.png")).toString(),
         server.url(QStringLiteral("/broken.png")).toString()}));
    browser->setTitles(QStringList{QStringLiteral("海边的日落"), QStringLiteral("第二张")});
    QevPhotoPageController* pages = QevPhotoBrowser::show(std::move(browser));
    waitUntil([&] { return pages->currentPhotoView()->hasImage(); });
    // A condition that never holds turns the wait into a pause of full length, so that the screen
    // can settle before it is grabbed.
    waitUntil([] { return false; }, 300);
    window.grabScreen().save(out.filePath("photos-first.png"));
    // Calls the page directly, without touches. The point lies on the fitted picture, which covers
    // y 208 to 458 on this screen.
    pages->currentPhotoView()->doubleTap({120, 300});
    waitUntil([] { return false; }, 500);
    window.grabScreen().save(out.filePath("photos-zoomed.png"));
    // The first browser is closed, with a pause after it, before the second one is shown in the
    // same window.
    pages->hidden();
    waitUntil([] { return false; }, 100);

    browser = std::make_unique<QevPhotoBrowser>();
    browser->setPhotos(QevPhotoBrowser::photosWithAddresses(
        {server.url(QStringLiteral("/broken.png")).toString()}));
    pages = QevPhotoBrowser::show(std::move(browser));
    // The address answers with status 500, so the thing to wait for is the reload button and not a
    // picture.
    waitUntil([&] { return pages->currentPhotoView()->failButton()->isVisible(); });
    waitUntil([] { return false; }, 200);
    window.grabScreen().save(out.filePath("photos-failed.png"));
    return 0;
}
