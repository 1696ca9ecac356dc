#pragma once

#include <QVariant>

namespace commands {

class CommandHost;

/// A page's video started to play: the native player shows its address full screen, titled
/// with the page's title. A message without an address shows nothing.
void videoIsPlaying(CommandHost& host, const QVariant& body);

} // namespace commands
