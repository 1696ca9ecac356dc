/*
 * Collects what a page wants to share and puts it on the device's share sheet. systemShare reads
 * the message and presents at once when no picture is named; otherwise the loader's block adds the
 * bytes and presents later. presentSystemShare journals the items before it builds the sheet.
 */
#include "web/commands/SystemShare.h"

#include "base/Journal.h"
#include "services/media/ConfinedImageLoader.h"
#include "services/social/ShareSheet.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"

#include <QImage>
#include <QJsonObject>

namespace commands {

void presentSystemShare(const SystemShareItems& items) {
    // Records what was asked for, before decoding: bytes that turn out to be no picture are still
    // counted here. Unset items are written as "" or 0.
    journal::call(QStringLiteral("systemShare"),
                  {{QStringLiteral("title"), items.title.value_or(QString())},
                   {QStringLiteral("url"), items.url ? items.url->toString() : QString()},
                   {QStringLiteral("imageBytes"), items.image ? items.image->size() : 0},
                   {QStringLiteral("text"), items.text.value_or(QString())}});
    share_sheet::Items sheet;
    sheet.title = items.title.value_or(QString());
    sheet.text = items.text;
    sheet.url = items.url;
    // Bytes that are no picture are not shared.
    if (items.image) {
        const QImage image = QImage::fromData(*items.image);
        if (!image.isNull()) sheet.images.append(image);
    }
    share_sheet::present(sheet);
}

void systemShare(CommandHost& host, const CommandMessage& message) {
    SystemShareItems items;
    if (const auto target = message.text(QStringLiteral("targetUrl"))) {
        // Strict parsing refuses a malformed address that the tolerant mode would repair, and the
        // scheme test drops relative ones. Either way the rest is still shared.
        const QUrl url(*target, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty()) items.url = url;
    }
    items.title = message.text(QStringLiteral("title"));
    const auto imageAddress = message.text(QStringLiteral("imageurl"));
    if (!imageAddress) return presentSystemShare(items);
    // The sheet waits for the picture, as it would on the phone; a host that has gone by then
    // shows no sheet.
    media::loadConfinedImage(*imageAddress, host.lifetime(),
                             [items](std::optional<QByteArray> image) mutable {
                                 // The block owns a copy of the items, and `mutable` lets it add
                                 // the picture. A failed load leaves the image unset, and the
                                 // sheet still opens with the other items.
                                 items.image = std::move(image);
                                 presentSystemShare(items);
                             });
}

} // namespace commands
