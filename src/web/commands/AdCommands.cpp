#include "web/commands/AdCommands.h"

#include "services/ads/ChapinInterstitial.h"
#include "services/ads/ExcitationAd.h"
#include "services/ads/FullscreenAd.h"
#include "web/commands/CommandMessage.h"

#include <climits>
#include <cmath>

namespace commands {

namespace {

// The network is handed every value as the page's text, a missing one as "(null)".
QString described(const CommandMessage& message, const QString& key) {
    return message.text(key).value_or(QStringLiteral("(null)"));
}

// A reward amount is a whole number: the fraction is cut off, and what no integer holds
// becomes the nearest one that does.
int amount(double value) {
    if (std::isnan(value)) return 0;
    return int(std::trunc(std::clamp(value, double(INT_MIN), double(INT_MAX))));
}

} // namespace

void openInterstitial(CommandHost&, const CommandMessage& message) {
    ChapinInterstitial::shareChapinInterstitial().ChapinInterstitialAdid(
        message.text(QStringLiteral("adId")).value_or(QString()),
        message.number(QStringLiteral("width")), message.number(QStringLiteral("height")));
}

void loadFullScreenVideoAd(CommandHost&, const CommandMessage& message) {
    FullscreenAd::shareFullscreenAd().FullscreenAdid(described(message, QStringLiteral("adId")));
}

void showFullVoideoAd(CommandHost&, const CommandMessage&) {
    FullscreenAd::shareFullscreenAd().startFullscreenAd();
}

void loadRewardVideoAd(CommandHost&, const CommandMessage& message) {
    const platform::AdReward reward{described(message, QStringLiteral("userId")),
                                    described(message, QStringLiteral("name")),
                                    amount(message.number(QStringLiteral("num"))),
                                    described(message, QStringLiteral("message"))};
    ExcitationAd::shareExcitationAd().creatExcitationAdid(
        described(message, QStringLiteral("adId")), reward);
}

void showRewardVideoAd(CommandHost&, const CommandMessage&) {
    ExcitationAd::shareExcitationAd().startExcitationAd();
}

} // namespace commands
