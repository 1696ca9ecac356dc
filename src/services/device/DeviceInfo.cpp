#include "services/device/DeviceInfo.h"

#include "base/Bundle.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "services/device/DeviceModels.h"

namespace {

std::optional<QString> text(const char* value) {
    if (!value) return std::nullopt;
    return QString::fromUtf8(value);
}

std::optional<QString> infoString(const char* key) {
    const QVariant value = Bundle::main().infoDictionary().value(QLatin1String(key));
    if (!value.isValid()) return std::nullopt;
    return value.toString();
}

} // namespace

DeviceInfo& DeviceInfo::shareManager() {
    static DeviceInfo shared(transformMachineToIdevice());
    return shared;
}

quint64 DeviceInfo::transformMachineToIdevice() {
    return deviceIndexOfMachine(platform::Platform::current().device->machine());
}

const DeviceModel& DeviceInfo::model() const {
    return deviceModels()[m_iDevice < kDeviceModelCount ? m_iDevice : kUnknownDeviceIndex];
}

std::optional<QString> DeviceInfo::getDeviceName() const {
    return text(model().name);
}

std::optional<QString> DeviceInfo::getCPUProcessor() const {
    return text(model().cpu);
}

qint64 DeviceInfo::getBatteryCapacity() const {
    return model().batteryCapacity;
}

double DeviceInfo::getBatterVolocity() const {
    return model().batteryVoltage;
}

QString DeviceInfo::getCurrentSystem() const {
    return platform::Platform::current().device->systemVersion();
}

QString DeviceInfo::getDeviceOtherName() const {
    return platform::Platform::current().device->name();
}

void DeviceInfo::getMacAddress(QObject* context, MacAddressManager::Done done) const {
    MacAddressManager::getMacAddressFromMDNS(context, std::move(done));
}

QString DeviceInfo::getDeviceIPAddresses() const {
    return getDeviceIPAddresses(Address::systemInterfaces());
}

QString DeviceInfo::getDeviceIPAddresses(const QList<NetworkInterface>& interfaces) const {
    QString last;
    for (const NetworkInterface& interface : interfaces) {
        if (!interface.up) continue;
        for (const QHostAddress& address : interface.addresses) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol) {
                last = address.toString();
                break;
            }
        }
    }
    return last;
}

std::optional<QString> DeviceInfo::ipAddressWithIfaName(const QString& name) const {
    if (name.isEmpty()) return std::nullopt;
    return ipAddressWithIfaName(name, Address::systemInterfaces());
}

std::optional<QString>
DeviceInfo::ipAddressWithIfaName(const QString& name,
                                 const QList<NetworkInterface>& interfaces) const {
    if (name.isEmpty()) return std::nullopt;
    if (const NetworkInterface* interface = Address::interfaceNamed(name, interfaces)) {
        for (const auto protocol : {QAbstractSocket::IPv4Protocol, QAbstractSocket::IPv6Protocol}) {
            for (QHostAddress address : interface->addresses) {
                if (address.protocol() != protocol) continue;
                address.setScopeId(QString()); // the plain text form, as inet_ntop writes it
                if (const QString written = address.toString(); !written.isEmpty()) return written;
            }
        }
    }
    return QStringLiteral("该设备不存在该ip地址");
}

std::optional<QString> DeviceInfo::getIpAddressWIFI() const {
    return ipAddressWithIfaName(QStringLiteral("en0"));
}

std::optional<QString> DeviceInfo::getIpAddressCell() const {
    return ipAddressWithIfaName(QStringLiteral("pdp_ip0"));
}

QSizeF DeviceInfo::getResolution() const {
    const platform::Screen& screen = *platform::Platform::current().screen;
    return QSizeF(screen.portraitSize()) * screen.scale();
}

std::optional<QString> DeviceInfo::getOperator() const {
    return platform::Platform::current().device->carrierName();
}

QString DeviceInfo::getOperatorNum() const {
    const QString carrier = getOperator().value_or(QString());
    if (carrier.contains(QStringLiteral("移动"))) return QStringLiteral("1");
    if (carrier.contains(QStringLiteral("联通"))) return QStringLiteral("2");
    if (carrier.contains(QStringLiteral("电信"))) return QStringLiteral("3");
    return QStringLiteral("0");
}

std::optional<QString> DeviceInfo::getCFBundleVersion() const {
    return infoString("CFBundleVersion");
}

std::optional<QString> DeviceInfo::getCFBundleShortVersionString() const {
    return infoString("CFBundleShortVersionString");
}

double DeviceInfo::getScreenLight() const {
    return platform::Platform::current().screen->brightness();
}

QString DeviceInfo::getTdentifierNumber() const {
    return platform::Platform::current().device->identifierForVendor();
}
