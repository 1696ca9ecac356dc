#pragma once

#include <QVariant>

namespace commands {

class CommandHost;
class CommandMessage;

/// A page's video started to play: the native player shows its address full screen, titled
/// with the page's title. A message without an address, or with one the app may not read (a
/// file outside the bundle, a relative address), shows nothing.
void videoIsPlaying(CommandHost& host, const QVariant& body);

/// Plays the body's `videoUrl` in the native player, titled with its `title`. No answer; an
/// address the app may not read opens no player.
void playVideo(CommandHost& host, const CommandMessage& message);

} // namespace commands
