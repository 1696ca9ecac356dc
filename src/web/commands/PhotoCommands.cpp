#include "web/commands/PhotoCommands.h"

#include "services/media/QevPhotoBrowser.h"
#include "web/commands/CommandMessage.h"

namespace commands {

namespace {

QStringList texts(const QVariantList& list) {
    QStringList result;
    for (const QVariant& value : list)
        result.append(value.typeId() == QMetaType::QString ? value.toString() : QString());
    return result;
}

} // namespace

void openImgs(CommandHost& host, const CommandMessage& message) {
    Q_UNUSED(host)
    const std::optional<QVariantList> imgs = message.list(QStringLiteral("imgs"));
    if (!imgs || imgs->isEmpty()) return;
    auto browser = std::make_unique<QevPhotoBrowser>();
    browser->setPhotos(QevPhotoBrowser::photosWithAddresses(texts(*imgs)));
    browser->setInitSelectIndex(0);
    if (const std::optional<QVariantList> titles = message.list(QStringLiteral("title")))
        browser->setTitles(texts(*titles));
    browser->setOrientation(int(message.integer(QStringLiteral("orientation"))));
    QevPhotoBrowser::show(std::move(browser));
}

void browseImg(CommandHost& host, const QVariant& body) {
    Q_UNUSED(host)
    const std::optional<CommandMessage> message = CommandMessage::fromBody(body);
    if (!message) return;
    const std::optional<QVariantList> urls = message->list(QStringLiteral("url"));
    if (!urls || urls->isEmpty()) return;
    auto browser = std::make_unique<QevPhotoBrowser>();
    browser->setPhotos(QevPhotoBrowser::photosWithAddresses(texts(*urls)));
    browser->setInitSelectIndex(message->integer(QStringLiteral("index")));
    QevPhotoBrowser::show(std::move(browser));
}

} // namespace commands
