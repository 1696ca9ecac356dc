#pragma once

#include "services/device/Address.h"
#include "services/device/MacAddressManager.h"

#include <QSizeF>
#include <QString>
#include <optional>

struct DeviceModel;

/// Facts about the device: its model, processor and battery from the model table, and what
/// the device and bundle report. Only the model index is kept; everything else is read
/// afresh on each call. Use it on the main thread.
class DeviceInfo {
public:
    /// The shared instance; its model index is that of this device.
    static DeviceInfo& shareManager();
    /// The model index of this device's machine identifier (platform::Device::machine()).
    static quint64 transformMachineToIdevice();

    explicit DeviceInfo(quint64 iDevice) : m_iDevice(iDevice) {}

    quint64 iDevice() const { return m_iDevice; }
    void setIDevice(quint64 iDevice) { m_iDevice = iDevice; }

    /// The marketing name; none for the rows that have none.
    std::optional<QString> getDeviceName() const;
    std::optional<QString> getCPUProcessor() const;
    qint64 getBatteryCapacity() const;
    double getBatterVolocity() const;

    QString getCurrentSystem() const;
    /// The name the user gave the device.
    QString getDeviceOtherName() const;
    /// The hardware address (MacAddressManager::getMacAddressFromMDNS), usually none.
    void getMacAddress(QObject* context, MacAddressManager::Done done) const;

    /// The first IPv4 address of each up interface, in order; the last of them, or empty.
    QString getDeviceIPAddresses() const;
    QString getDeviceIPAddresses(const QList<NetworkInterface>& interfaces) const;
    /// An address of the named interface: its first IPv4 address, else its first IPv6
    /// address; "该设备不存在该ip地址" when it has neither; none for an empty name.
    std::optional<QString> ipAddressWithIfaName(const QString& name) const;
    std::optional<QString> ipAddressWithIfaName(const QString& name,
                                                const QList<NetworkInterface>& interfaces) const;
    std::optional<QString> getIpAddressWIFI() const;
    std::optional<QString> getIpAddressCell() const;

    /// The screen in pixels, held upright.
    QSizeF getResolution() const;
    /// The carrier's name; none without one.
    std::optional<QString> getOperator() const;
    /// "1" for a carrier whose name holds "移动", else "2" for "联通", else "3" for "电信",
    /// else "0".
    QString getOperatorNum() const;

    std::optional<QString> getCFBundleVersion() const;
    std::optional<QString> getCFBundleShortVersionString() const;
    double getScreenLight() const;
    /// The identifier the device gives this app's vendor.
    QString getTdentifierNumber() const;

private:
    const DeviceModel& model() const;

    quint64 m_iDevice;
};
