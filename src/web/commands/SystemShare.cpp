#include "web/commands/SystemShare.h"

#include "base/Journal.h"
#include "services/media/ConfinedImageLoader.h"
#include "ui/Alerts.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>

namespace commands {

void presentSystemShare(const SystemShareItems& items) {
    journal::call(QStringLiteral("systemShare"),
                  {{QStringLiteral("title"), items.title.value_or(QString())},
                   {QStringLiteral("url"), items.url ? items.url->toString() : QString()},
                   {QStringLiteral("imageBytes"), items.image ? items.image->size() : 0},
                   {QStringLiteral("text"), items.text.value_or(QString())}});
    ui::Alert sheet{items.title.value_or(QString()), {}, {}};
    // Without an address or a text there is nothing to copy, and the clipboard keeps what it
    // has.
    if (items.url || items.text) {
        const QString address = items.url ? items.url->toString() : *items.text;
        sheet.buttons.append(
            ui::AlertButton{QStringLiteral("拷贝"), ui::AlertButton::Style::Default, [address] {
                                if (QClipboard* clipboard = QGuiApplication::clipboard())
                                    clipboard->setText(address);
                            }});
    }
    sheet.buttons.append(ui::AlertButton::cancel());
    ui::showActionSheet(std::move(sheet));
}

void systemShare(CommandHost& host, const CommandMessage& message) {
    SystemShareItems items;
    if (const auto target = message.text(QStringLiteral("targetUrl"))) {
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
                                 items.image = std::move(image);
                                 presentSystemShare(items);
                             });
}

} // namespace commands
