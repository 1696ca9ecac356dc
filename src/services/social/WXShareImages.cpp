/*
 * Fetches a list of picture addresses side by side, waits until each has answered, then scales the
 * pictures that decoded and offers them on the share sheet. Both public entry points lead into
 * share(), which differs between them only in a flag passed down to present(). The requests'
 * callbacks share one Downloads object, whose counter decides when the last answer is in. That
 * counter has no lock, so the callbacks have to arrive on one thread.
 */
#include "services/social/WXShareImages.h"

#include "base/Journal.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "services/social/ShareSheet.h"
#include "services/social/SocialArithmetic.h"
#include "services/social/SocialHttp.h"
#include "ui/Hud.h"
#include "ui/PhoneWindow.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace {

/// The downloads of one share, kept in the order of their addresses.
struct Downloads {
    // The index is that of the address, so answers may arrive in any order. An empty slot stands
    // for a download that failed or did not decode.
    QList<std::optional<QImage>> images;
    // Answers still awaited, failed ones included.
    int pending = 0;
};

// Returns an empty array when the image cannot be encoded, a null image for instance;
// preparedImages() takes emptiness as its cue to try JPEG.
QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Writes the sheet's contents to the journal first, with each picture as a text such as "640x480",
// and then opens the sheet.
void present(QWidget* presenter, const QList<QImage>& images, bool timeline) {
    QJsonArray sizes;
    for (const QImage& image : images)
        sizes.append(QStringLiteral("%1x%2").arg(image.width()).arg(image.height()));
    QJsonObject fields{{QStringLiteral("images"), sizes},
                       {QStringLiteral("excluded"),
                        QJsonArray::fromStringList(timeline ? WXShareImages::excludedActivities()
                                                            : QStringList())}};
    // A tablet shows the sheet as a popover at the bottom middle of the presenter.
    const platform::Platform& device = platform::Platform::current();
    if (device.device && device.device->machine().startsWith(QLatin1String("iPad"))) {
        // Half the portrait width, so a screen 768 wide gives 384. A presenter that has gone away
        // by now leaves y at 0.
        const double x = device.screen ? device.screen->portraitSize().width() / 2.0 : 0;
        fields.insert(QStringLiteral("anchor"),
                      QJsonObject{{QStringLiteral("x"), x},
                                  {QStringLiteral("y"), presenter ? presenter->height() : 0}});
    }
    journal::call(QStringLiteral("activitySheet"), fields);
    // The timeline variant leaves out the phone's own copy and save with the rest.
    share_sheet::Items items;
    // Counts the pictures that arrived, which can be fewer than were asked for.
    items.title = QStringLiteral("分享 %1 张图片").arg(images.size());
    items.images = images;
    items.withoutCopy = timeline;
    items.withoutSave = timeline;
    share_sheet::present(items);
}

} // namespace

// Built on the first call and shared afterwards, so the reference stays valid. In present() these
// names only go into the journal; the sheet itself is steered by withoutCopy and withoutSave.
const QStringList& WXShareImages::excludedActivities() {
    static const QStringList activities{QStringLiteral("PostToFacebook"),
                                        QStringLiteral("PostToTwitter"),
                                        QStringLiteral("PostToWeibo"),
                                        QStringLiteral("Message"),
                                        QStringLiteral("Mail"),
                                        QStringLiteral("Print"),
                                        QStringLiteral("CopyToPasteboard"),
                                        QStringLiteral("AssignToContact"),
                                        QStringLiteral("SaveToCameraRoll"),
                                        QStringLiteral("AddToReadingList"),
                                        QStringLiteral("PostToFlickr"),
                                        QStringLiteral("PostToVimeo"),
                                        QStringLiteral("PostToTencentWeibo"),
                                        QStringLiteral("AirDrop"),
                                        QStringLiteral("OpenInIBooks")};
    return activities;
}

// The limit depends on how many pictures go together: by the declared 1280 ÷ √n, four pictures get
// 640 each. Without a limit the result is an empty list.
QList<QImage> WXShareImages::preparedImages(const QList<QImage>& images) {
    const auto limit = social::multiImageLimit(int(images.size()));
    QList<QImage> prepared;
    if (!limit) return prepared;
    for (const QImage& image : images) {
        const QSize size = social::limitedSize(image.size(), *limit);
        QImage drawn = image;
        if (size != image.size()) {
            drawn = QImage(size, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds uninitialised pixels, and transparent parts of the source would
            // let them show through.
            drawn.fill(Qt::transparent);
            // The painter lives only in this block, so it has finished with the image before png()
            // reads it.
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(QPoint(), size), image);
        }
        QByteArray bytes = png(drawn);
        if (bytes.isEmpty()) bytes = social::jpeg(drawn, 1.0);
        prepared.append(QImage::fromData(bytes));
    }
    return prepared;
}

void WXShareImages::shareImagesToWXSceneTimeline(QWidget* presenter, const QStringList& images,
                                                 const QString&) {
    share(presenter, images, true);
}

void WXShareImages::shareImagesToSystem(QWidget* presenter, const QStringList& images) {
    share(presenter, images, false);
}

void WXShareImages::share(QWidget* presenter, const QStringList& images, bool timeline) {
    // The window can be destroyed while the downloads run; the QPointer then reads null and the
    // spinner call is skipped.
    QPointer<QWidget> window(ui::PhoneWindow::current());
    if (window) ui::Hud::showSpinner(window);
    QPointer<QWidget> shown(presenter);
    auto downloads = std::make_shared<Downloads>();
    downloads->images.resize(images.size());
    // Set to the full count before the first request, so an answer that comes at once cannot bring
    // it to zero early.
    downloads->pending = int(images.size());
    // Captures by value: each callback holds a copy, and those copies keep the downloads alive
    // until the last one is gone.
    const auto finish = [downloads, window, shown, timeline] {
        if (window) ui::Hud::hide(window);
        QList<QImage> got;
        for (const auto& image : downloads->images)
            if (image) got.append(*image);
        // Nothing came: there is nothing to offer.
        if (got.isEmpty()) return;
        present(shown, preparedImages(got), timeline);
    };
    // With no addresses no callback would ever run, so the spinner has to be taken down from here.
    if (images.isEmpty()) return finish();
    // The cast gives both branches one type; QWidget* and QCoreApplication* have no common one by
    // themselves.
    QObject* context = window ? static_cast<QObject*>(window.data()) : QCoreApplication::instance();
    for (int i = 0; i < images.size(); ++i) {
        // Strict parsing turns a malformed address into an invalid URL with an empty scheme, which
        // then fails the web test below.
        const QUrl address(images[i], QUrl::StrictMode);
        const bool web =
            address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https");
        // An address that is not http or https is still passed on, as nullopt, because it is part
        // of the pending count and needs its callback too.
        social::getBytes(web ? std::optional<QUrl>(address) : std::nullopt, context,
                         [downloads, i, finish](std::optional<QByteArray> bytes) {
                             if (bytes) {
                                 const QImage image = QImage::fromData(*bytes);
                                 if (!image.isNull()) downloads->images[i] = image;
                             }
                             // Counted down on failure as well. If the second of three downloads
                             // fails, the count still goes from 3 to 0 and the sheet offers
                             // pictures one and three.
                             if (--downloads->pending == 0) finish();
                         });
    }
}
