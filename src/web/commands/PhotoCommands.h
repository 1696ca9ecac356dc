#pragma once

#include <QVariant>

namespace commands {

class CommandHost;
class CommandMessage;

/// Opens the photo browser on the body's `imgs` (address texts) at the first, with a title per
/// page from `title` (anything but a list is no titles) and the turn of `orientation`. An
/// absent or empty list opens nothing. No answer.
void openImgs(CommandHost& host, const CommandMessage& message);

/// A tap on a marked image of a page: opens the browser on the body's `url` list at `index`.
/// A body without addresses opens nothing.
void browseImg(CommandHost& host, const QVariant& body);

} // namespace commands
