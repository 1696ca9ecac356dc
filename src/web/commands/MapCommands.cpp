#include "web/commands/MapCommands.h"

#include "platform/Biometrics.h"
#include "platform/Platform.h"
#include "services/device/MapTool.h"
#include "web/bridge/JsonText.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"
#include "web/commands/CommandTable.h"

#include <QDateTime>
#include <QVariantMap>

namespace commands {

namespace {

void answerMap(CommandHost& host, const CommandMessage& message, bool done) {
    QVariantMap answer{{QStringLiteral("code"), done ? QStringLiteral("1") : QStringLiteral("0")}};
    if (const auto type = message.text(QStringLiteral("mapType")))
        answer.insert(QStringLiteral("mapType"), *type);
    host.answer(message.callbackMethod(), json_text::oneLineJson(answer));
}

} // namespace

qint64 mapTypeNumber(const std::optional<QString>& name) {
    if (name == QLatin1String("BDMap")) return 1;
    if (name == QLatin1String("GDMap")) return 2;
    if (name == QLatin1String("GGMap")) return 3;
    if (name == QLatin1String("TXMap")) return 4;
    return 0;
}

QDateTime returnToDay0Clock(const QDateTime& now) {
    return now.toLocalTime().date().startOfDay();
}

void cheackMapInstalled(CommandHost& host, const CommandMessage& message) {
    if (!passesSwitchOf(u"checkMap")) return;
    answerMap(host, message,
              MapTool::cheackMapInstalled(mapTypeNumber(message.text(QStringLiteral("mapType")))));
}

void openMap(CommandHost& host, const CommandMessage& message) {
    if (!passesSwitchOf(u"openMap")) return;
    answerMap(host, message,
              MapTool::openMap(mapTypeNumber(message.text(QStringLiteral("mapType")))));
}

void navgationMap(CommandHost& host, const CommandMessage& message) {
    if (!passesSwitchOf(u"navMap")) return;
    const auto text = [&](const char* key) {
        return message.text(QString::fromLatin1(key)).value_or(QString());
    };
    const bool done = MapTool::navgationMap(mapTypeNumber(message.text(QStringLiteral("mapType"))),
                                            text("startlat"), text("startlon"), text("endlat"),
                                            text("endlon"), text("startName"), text("endName"));
    answerMap(host, message, done);
}

void getStepCountWithCallback(CommandHost& host, const CommandMessage& message) {
    auto answer = host.answerLater(message.callbackMethod());
    platform::Pedometer* pedometer = platform::Platform::current().pedometer;
    // No step counter gives no data, answered later as the counter's would be: "(null)".
    if (!pedometer) return answer(std::nullopt);
    pedometer->stepsSince(returnToDay0Clock(QDateTime::currentDateTime()).toSecsSinceEpoch(),
                          host.lifetime(), [answer](std::optional<qint64> steps) {
                              answer(steps ? std::optional<QString>(QString::number(*steps))
                                           : std::optional<QString>());
                          });
}

} // namespace commands
