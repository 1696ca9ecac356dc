#include "web/commands/LocationCommands.h"

#include "base/Settings.h"
#include "services/device/BaiduLocation.h"
#include "services/device/TencentLocation.h"
#include "services/device/getLocationModel.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"

#include <QLoggingCategory>

namespace commands {

namespace {

Q_LOGGING_CATEGORY(locationLog, "appshell.commands.location")

/// The provider of this moment, driven by its own names.
struct ChosenProvider {
    LocationProvider& provider;
    std::function<void(LocationProvider::Result)> setResult;
    std::function<void()> start;
    std::function<void()> stop;
};

std::optional<ChosenProvider> chosenProvider() {
    using Result = LocationProvider::Result;
    const QString choice = settings::text(QStringLiteral("loactionService_ios"));
    if (choice == QLatin1String("2")) {
        getLocationModel* system = &getLocationModel::location();
        return ChosenProvider{
            *system, [system](Result r) { system->setGetLocationFinishi(std::move(r)); },
            [system] { system->startWorking(); }, [system] { system->stopWorking(); }};
    }
    if (choice == QLatin1String("1")) {
        BaiduLocation* baidu = &BaiduLocation::baiduLocation();
        return ChosenProvider{
            *baidu, [baidu](Result r) { baidu->setBaiduLocationFinishi(std::move(r)); },
            [baidu] { baidu->startBaiduLocation(); }, [baidu] { baidu->stopBaiduLocation(); }};
    }
    if (choice == QLatin1String("0")) {
        TencentLocation* tencent = &TencentLocation::location();
        return ChosenProvider{
            *tencent, [tencent](Result r) { tencent->setTencentLocationFinishi(std::move(r)); },
            [tencent] { tencent->startTencentWorking(); },
            [tencent] { tencent->stopTentcentWorking(); }};
    }
    return std::nullopt;
}

} // namespace

void getLocation(CommandHost& host, const CommandMessage& message) {
    std::optional<ChosenProvider> chosen = chosenProvider();
    if (!chosen) return;
    // Continuous updates need both keys; `keep` alone still gets one fix, though setting it
    // has already asked for the "always" permission where the provider does that.
    const QString distanceKey = QStringLiteral("distance");
    chosen->provider.setKeepGPS(message.flag(QStringLiteral("keep")));
    chosen->provider.setDistance(message.number(distanceKey));
    if (!message.has(distanceKey)) chosen->provider.setKeepGPS(false);
    auto answer = host.answerLater(message.callbackMethod());
    // The position itself stays out of the log.
    chosen->setResult([answer](const QString& text) {
        qCDebug(locationLog) << "location answered";
        answer(text);
    });
    chosen->start();
}

void stopLocation(CommandHost&, const CommandMessage&) {
    if (std::optional<ChosenProvider> chosen = chosenProvider()) chosen->stop();
}

} // namespace commands
