#include "services/device/NetWorkState.h"

#include "platform/CellularData.h"
#include "platform/Device.h"
#include "platform/Location.h"
#include "platform/Platform.h"
#include "platform/Reachability.h"

#include <QHash>

namespace {

QString unknownNetwork() {
    return QStringLiteral("未知网络");
}

} // namespace

QString NetWorkState::getNetWorkState() {
    switch (platform::Platform::current().reachability->status()) {
    case platform::NetworkStatus::ViaWiFi:
        return QStringLiteral("Wifi");
    case platform::NetworkStatus::ViaWWAN:
        return getWWANType();
    case platform::NetworkStatus::NotReachable:
        return QStringLiteral("未连接");
    }
    return unknownNetwork();
}

QString NetWorkState::getWWANType() {
    static const QHash<QString, QString> generations = {
        {QStringLiteral("LTE"), QStringLiteral("4G")},
        {QStringLiteral("WCDMA"), QStringLiteral("3G")},
        {QStringLiteral("HSDPA"), QStringLiteral("3G")},
        {QStringLiteral("HSUPA"), QStringLiteral("3G")},
        {QStringLiteral("CDMAEVDORev0"), QStringLiteral("3G")},
        {QStringLiteral("CDMAEVDORevA"), QStringLiteral("3G")},
        {QStringLiteral("CDMAEVDORevB"), QStringLiteral("3G")},
        {QStringLiteral("eHRPD"), QStringLiteral("3G")},
        {QStringLiteral("Edge"), QStringLiteral("2G")},
        {QStringLiteral("GPRS"), QStringLiteral("2G")},
        {QStringLiteral("CDMA1x"), QStringLiteral("2G")},
    };
    return generations.value(platform::Platform::current().reachability->radioAccessTechnology(),
                             unknownNetwork());
}

std::optional<QVariantMap> NetWorkState::currentWifiInfo() {
    const platform::Platform& device = platform::Platform::current();
    if (device.location && device.device && device.device->systemVersionNumber() >= 13 &&
        device.location->authorizationStatus() == platform::LocationAuthorization::NotDetermined)
        device.location->requestWhenInUseAuthorization();
    return device.cellular ? device.cellular->currentWifiInfo() : std::nullopt;
}
