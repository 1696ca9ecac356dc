#pragma once

namespace commands {

class CommandHost;
class CommandMessage;

// Advertisements. None of them answers the page, whatever becomes of the advertisement.

/// Loads an interstitial for `adId`, `width` by `height` points, which shows once rendered.
void openInterstitial(CommandHost& host, const CommandMessage& message);
/// Loads a full-screen video for `adId`.
void loadFullScreenVideoAd(CommandHost& host, const CommandMessage& message);
/// Shows the full-screen video loaded last.
void showFullVoideoAd(CommandHost& host, const CommandMessage& message);
/// Loads a rewarded video for `adId` with the reward `name`, `num`, `userId` and `message`.
void loadRewardVideoAd(CommandHost& host, const CommandMessage& message);
/// Shows the rewarded video loaded last.
void showRewardVideoAd(CommandHost& host, const CommandMessage& message);

} // namespace commands
