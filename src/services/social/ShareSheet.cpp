#include "services/social/ShareSheet.h"

#include "base/Journal.h"
#include "services/media/MediaSaving.h"
#include "ui/Alerts.h"
#include "ui/Hud.h"
#include "ui/PhoneWindow.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <memory>

namespace share_sheet {
namespace {

void chosen(const char* choice) {
    journal::call(QStringLiteral("shareSheetChoice"), {{QStringLiteral("choice"), choice}});
}

// The clipboard gets every item at once, as the phone's pasteboard does: the link (or else
// the text) as text, and the first picture.
void copy(const Items& items) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    auto* data = new QMimeData;
    if (items.url)
        data->setText(items.url->toString());
    else if (items.text)
        data->setText(*items.text);
    if (!items.images.isEmpty()) data->setImageData(items.images.first());
    clipboard->setMimeData(data);
}

// Every picture goes to the album; the window says how it went once the album has them all.
void save(const QList<QImage>& images) {
    struct Progress {
        int pending = 0;
        int saved = 0;
    };
    auto progress = std::make_shared<Progress>();
    progress->pending = int(images.size());
    QObject* context = QCoreApplication::instance();
    for (const QImage& image : images) {
        media::saveImage(image, {}, context, [progress](bool saved) {
            if (saved) ++progress->saved;
            if (--progress->pending > 0) return;
            journal::call(QStringLiteral("shareSheetSaved"),
                          {{QStringLiteral("saved"), progress->saved}});
            if (QWidget* window = ui::PhoneWindow::current())
                ui::Hud::showText(window,
                                  progress->saved > 0 ? QStringLiteral("已保存到相册")
                                                      : QStringLiteral("保存失败"),
                                  1500);
        });
    }
}

} // namespace

void present(const Items& items) {
    QStringList lines;
    if (items.text) lines << *items.text;
    if (items.url) lines << items.url->toString();
    ui::Alert sheet{items.title, lines.join(QLatin1Char('\n')), {}};
    const bool anything = items.url || items.text || !items.images.isEmpty();
    if (anything && !items.withoutCopy)
        sheet.buttons.append({QStringLiteral("拷贝"), ui::AlertButton::Style::Default, [items] {
                                  chosen("copy");
                                  copy(items);
                              }});
    if (!items.images.isEmpty() && !items.withoutSave)
        sheet.buttons.append({QStringLiteral("保存到相册"), ui::AlertButton::Style::Default,
                              [images = items.images] {
                                  chosen("save");
                                  save(images);
                              }});
    sheet.buttons.append(ui::AlertButton::cancel([] { chosen("cancel"); }));
    ui::showActionSheet(std::move(sheet), items.images);
}

} // namespace share_sheet
