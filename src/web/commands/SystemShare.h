#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace commands {

class CommandHost;
class CommandMessage;

/// What goes on the device's share sheet; an item left unset is not shared.
struct SystemShareItems {
    std::optional<QUrl> url;
    std::optional<QByteArray> image;
    std::optional<QString> title;
    /// A text shared as text; "拷贝" copies it when there is no address.
    std::optional<QString> text;
};

/// The device's share sheet: journalled as "systemShare", then shown with the share's title,
/// text, address and picture.
void presentSystemShare(const SystemShareItems& items);

/// Shares `targetUrl`, the picture at `imageurl` and `title` through the device's share sheet.
/// The picture is read through the confined loader, so a page names only web pictures, data
/// addresses and the bundle's own files; one that yields no picture is left out, as is an
/// address that does not parse. No answer.
void systemShare(CommandHost& host, const CommandMessage& message);

} // namespace commands
