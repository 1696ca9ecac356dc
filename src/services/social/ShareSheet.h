#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

/// The device's share sheet: what it was given (the title, a text, a link, previews of the
/// pictures) over the choices a phone's sheet always has, each really done: "拷贝" puts the
/// items on the clipboard, "保存到相册" writes the pictures to the album. The choice goes to the
/// journal.
namespace share_sheet {

/// What the sheet shares; an item left unset is not shared.
struct Items {
    QString title;
    std::optional<QString> text;
    std::optional<QUrl> url;
    QList<QImage> images;
    /// The sheet leaves out its copy and its save choices.
    bool withoutCopy = false;
    bool withoutSave = false;
};

void present(const Items& items);

} // namespace share_sheet
