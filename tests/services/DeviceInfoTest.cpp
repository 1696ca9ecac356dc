#include "services/device/DeviceInfo.h"
#include "FakePlatform.h"
#include "base/Bundle.h"
#include "services/device/DeviceModels.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

DeviceInfo deviceWith(const char* machine) {
    return DeviceInfo(deviceIndexOfMachine(QString::fromLatin1(machine)));
}

TEST(DeviceInfoTest, IPhoneXSMaxFacts) {
    FakePlatform fake;
    fake.device.machineId = QStringLiteral("iPhone11,6");
    fake.screen.points = QSize(414, 896);
    fake.screen.pointScale = 3;
    const DeviceInfo info(DeviceInfo::transformMachineToIdevice());

    EXPECT_EQ(info.iDevice(), 29u);
    EXPECT_EQ(info.getDeviceName(), QStringLiteral("iPhone XS Max"));
    EXPECT_EQ(info.getCPUProcessor(), QStringLiteral("Apple A12"));
    EXPECT_EQ(info.getBatteryCapacity(), 3174);
    EXPECT_DOUBLE_EQ(info.getBatterVolocity(), 3.8);
    EXPECT_EQ(QString::asprintf("%f", info.getBatterVolocity()), QStringLiteral("3.800000"));
    EXPECT_DOUBLE_EQ(info.getResolution().width(), 1242);
    EXPECT_DOUBLE_EQ(info.getResolution().height(), 2688);
}

TEST(DeviceInfoTest, ShareManagerTakesTheIndexOfThisDevice) {
    FakePlatform fake;
    fake.device.machineId = QStringLiteral("iPad4,9");
    DeviceInfo& shared = DeviceInfo::shareManager();
    EXPECT_EQ(&shared, &DeviceInfo::shareManager());
    EXPECT_EQ(shared.iDevice(), 65u);
    shared.setIDevice(12);
    EXPECT_EQ(shared.getDeviceName(), QStringLiteral("iPhone 6"));
}

TEST(DeviceInfoTest, IdentifiersThatShareARow) {
    EXPECT_EQ(deviceIndexOfMachine(QStringLiteral("iPad2,3")), 40u);
    EXPECT_EQ(deviceIndexOfMachine(QStringLiteral("iPad2,4")), 40u);
    EXPECT_EQ(deviceWith("iPad2,4").getDeviceName(), QStringLiteral("iPad 2 (GSM)"));
    EXPECT_EQ(deviceWith("iPad4,9").getDeviceName(), QStringLiteral("iPad Mini 3 (Cellular)"));
    EXPECT_EQ(deviceIndexOfMachine(QStringLiteral("iPad4,8")), 65u);
    EXPECT_EQ(deviceIndexOfMachine(QStringLiteral("AppleTV3,2")), 75u);
}

TEST(DeviceInfoTest, NewerAndUnknownDevicesAreUnknown) {
    for (const char* machine : {"iPhone12,1", "iPhone14,2", "", "iphone11,6", "Pixel 7"}) {
        const DeviceInfo info = deviceWith(machine);
        EXPECT_EQ(info.iDevice(), 79u) << machine;
        EXPECT_EQ(info.getDeviceName(), QStringLiteral("Unknown"));
        EXPECT_EQ(info.getCPUProcessor(), QStringLiteral("Unknown"));
        EXPECT_EQ(info.getBatteryCapacity(), 0);
        EXPECT_EQ(info.getBatterVolocity(), 0.0);
    }
}

TEST(DeviceInfoTest, AnIndexOutsideTheTableReadsAsUnknown) {
    EXPECT_EQ(DeviceInfo(80).getDeviceName(), QStringLiteral("Unknown"));
    EXPECT_EQ(DeviceInfo(~quint64(0)).getCPUProcessor(), QStringLiteral("Unknown"));
}

TEST(DeviceInfoTest, TheTableHasEightyRowsAndEachIdentifierOneRow) {
    QSet<QString> seen;
    for (quint64 row = 0; row < deviceModels().size(); ++row) {
        for (const char* id : deviceModels()[row].machines) {
            if (!id) continue;
            const QString machine = QString::fromLatin1(id);
            EXPECT_FALSE(seen.contains(machine)) << id;
            seen.insert(machine);
            EXPECT_EQ(deviceIndexOfMachine(machine), row) << id;
        }
    }
    EXPECT_EQ(deviceModels().size(), 80u);
    EXPECT_EQ(seen.size(), 78); // 72 rows with one, 3 with two, 5 with none
}

TEST(DeviceInfoTest, RowsNoIdentifierReachesStayAsWritten) {
    for (quint64 row : {44u, 48u, 57u, 61u, 79u})
        EXPECT_EQ(deviceModels()[row].machines[0], nullptr) << row;
    EXPECT_EQ(DeviceInfo(44).getDeviceName(), QStringLiteral("iPad 3 (GSM+CDMA)"));
    EXPECT_EQ(DeviceInfo(48).getDeviceName(), QStringLiteral("iPad 4 (GSM+CDMA)"));
    EXPECT_EQ(DeviceInfo(57).getDeviceName(), std::nullopt);
    EXPECT_EQ(DeviceInfo(61).getDeviceName(), std::nullopt);
}

TEST(DeviceInfoTest, CpuNames) {
    EXPECT_EQ(DeviceInfo(0).getCPUProcessor(), QStringLiteral("ARM 1176JZ"));
    EXPECT_EQ(DeviceInfo(33).getCPUProcessor(), QStringLiteral("ARM Cortex-A8"));
    EXPECT_EQ(DeviceInfo(4).getCPUProcessor(), QStringLiteral("Apple A4"));
    EXPECT_EQ(DeviceInfo(34).getCPUProcessor(), QStringLiteral("Apple A5"));
    EXPECT_EQ(DeviceInfo(43).getCPUProcessor(), QStringLiteral("ARM Cortex-A9"));
    EXPECT_EQ(DeviceInfo(60).getCPUProcessor(), QStringLiteral("ARM Cortex-A9"));
    EXPECT_EQ(DeviceInfo(47).getCPUProcessor(), QStringLiteral("Apple A6X"));
    EXPECT_EQ(DeviceInfo(65).getCPUProcessor(), QStringLiteral("Apple A7"));
    EXPECT_EQ(DeviceInfo(35).getCPUProcessor(), QStringLiteral("Apple A8"));
    EXPECT_EQ(DeviceInfo(52).getCPUProcessor(), QStringLiteral("Apple A8X"));
    EXPECT_EQ(DeviceInfo(16).getCPUProcessor(), QStringLiteral("Apple A9"));
    EXPECT_EQ(DeviceInfo(56).getCPUProcessor(), QStringLiteral("Apple A9X"));
    EXPECT_EQ(DeviceInfo(20).getCPUProcessor(), QStringLiteral("Apple A10"));
    EXPECT_EQ(DeviceInfo(73).getCPUProcessor(), QStringLiteral("Apple A10X"));
    EXPECT_EQ(DeviceInfo(26).getCPUProcessor(), QStringLiteral("Apple A11"));
    EXPECT_EQ(DeviceInfo(27).getCPUProcessor(), QStringLiteral("Apple A12"));
    for (quint64 row : {37u, 44u, 48u, 57u, 61u, 68u, 69u, 74u, 75u, 76u, 77u, 78u})
        EXPECT_EQ(DeviceInfo(row).getCPUProcessor(), std::nullopt) << row;
}

TEST(DeviceInfoTest, TellingBatteryRows) {
    struct Row {
        quint64 index;
        qint64 capacity;
        double voltage;
    };
    for (const Row& row :
         {Row{0, 1400, 3.7}, Row{9, 0, 3.8}, Row{12, 1810, 3.82}, Row{29, 3174, 3.8},
          Row{41, 11560, 3.7}, Row{68, 8820, 3.73}, Row{70, 0, 0.0}, Row{79, 0, 0.0}}) {
        EXPECT_EQ(DeviceInfo(row.index).getBatteryCapacity(), row.capacity) << row.index;
        EXPECT_DOUBLE_EQ(DeviceInfo(row.index).getBatterVolocity(), row.voltage) << row.index;
    }
    for (quint64 row : {37u, 44u, 48u, 57u, 61u, 70u, 71u, 74u, 75u, 76u, 77u, 78u, 79u}) {
        EXPECT_EQ(DeviceInfo(row).getBatteryCapacity(), 0) << row;
        EXPECT_EQ(DeviceInfo(row).getBatterVolocity(), 0.0) << row;
    }
    for (quint64 row : {9u, 10u}) {
        EXPECT_EQ(DeviceInfo(row).getBatteryCapacity(), 0) << row;
        EXPECT_GT(DeviceInfo(row).getBatterVolocity(), 0.0) << row;
    }
}

TEST(DeviceInfoTest, RowsOfTheSameHardwareShareTheirBattery) {
    const auto same = [](quint64 a, quint64 b) {
        return DeviceInfo(a).getBatteryCapacity() == DeviceInfo(b).getBatteryCapacity() &&
               DeviceInfo(a).getBatterVolocity() == DeviceInfo(b).getBatterVolocity();
    };
    EXPECT_TRUE(same(3, 4));
    EXPECT_TRUE(same(17, 19));
    EXPECT_TRUE(same(22, 25));
    EXPECT_TRUE(same(23, 26));
    EXPECT_TRUE(same(38, 40));
    EXPECT_TRUE(same(41, 43));
    EXPECT_TRUE(same(45, 47));
    EXPECT_TRUE(same(68, 69));
    EXPECT_TRUE(same(72, 73));
}

TEST(DeviceInfoTest, SystemVersionAndNameComeFromTheDevice) {
    FakePlatform fake;
    fake.device.version = QStringLiteral("12.4.1");
    fake.device.userName = QStringLiteral("小林的 iPhone");
    const DeviceInfo info(29);
    EXPECT_EQ(info.getCurrentSystem(), QStringLiteral("12.4.1"));
    EXPECT_EQ(info.getDeviceOtherName(), QStringLiteral("小林的 iPhone"));
}

TEST(DeviceInfoTest, CarrierNumbers) {
    FakePlatform fake;
    const DeviceInfo info(29);
    const auto number = [&](std::optional<QString> carrier) {
        fake.device.carrier = std::move(carrier);
        return info.getOperatorNum();
    };
    EXPECT_EQ(number(QStringLiteral("中国移动")), "1");
    EXPECT_EQ(number(QStringLiteral("中国联通")), "2");
    EXPECT_EQ(number(QStringLiteral("中国电信")), "3");
    EXPECT_EQ(number(QStringLiteral("电信移动")), "1");
    EXPECT_EQ(number(QStringLiteral("联通电信")), "2");
    EXPECT_EQ(number(QStringLiteral("AT&T")), "0");
    EXPECT_EQ(number(std::nullopt), "0");
    EXPECT_EQ(info.getOperator(), std::nullopt);
    fake.device.carrier = QStringLiteral("中国移动");
    EXPECT_EQ(info.getOperator(), QStringLiteral("中国移动"));
}

TEST(DeviceInfoTest, ResolutionFollowsTheScreenAndBrightnessIsRead) {
    FakePlatform fake;
    fake.screen.points = QSize(375, 667);
    fake.screen.pointScale = 2;
    fake.screen.light = 0.25;
    const DeviceInfo info(12);
    EXPECT_EQ(info.getResolution(), QSizeF(750, 1334));
    EXPECT_DOUBLE_EQ(info.getScreenLight(), 0.25);
}

TEST(DeviceInfoTest, BundleVersionsComeFromInfoPlist) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile plist(dir.filePath(QStringLiteral("Info.plist")));
    ASSERT_TRUE(plist.open(QIODevice::WriteOnly));
    plist.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>CFBundleVersion</key><string>27</string>
<key>CFBundleShortVersionString</key><string>2.3.1</string>
</dict></plist>
)");
    plist.close();
    Bundle::setMain(dir.path());
    const DeviceInfo info(29);
    EXPECT_EQ(info.getCFBundleVersion(), QStringLiteral("27"));
    EXPECT_EQ(info.getCFBundleShortVersionString(), QStringLiteral("2.3.1"));

    QTemporaryDir empty;
    Bundle::setMain(empty.path());
    EXPECT_EQ(info.getCFBundleVersion(), std::nullopt);
}

// IP addresses, from an interface list.

NetworkInterface interface(const char* name, const QStringList& addresses, bool up = true,
                           bool loopback = false) {
    NetworkInterface result{QString::fromLatin1(name), up, loopback, {}};
    for (const QString& address : addresses)
        result.addresses.append(QHostAddress(address));
    return result;
}

TEST(DeviceInfoTest, OnlyTheLoopbackUpGives127001) {
    const DeviceInfo info(29);
    EXPECT_EQ(info.getDeviceIPAddresses({interface("lo", {"127.0.0.1", "::1"}, true, true),
                                         interface("eth0", {"192.0.2.2"}, false)}),
              QStringLiteral("127.0.0.1"));
}

TEST(DeviceInfoTest, TheIPAddressIsTheLastUpInterfacesFirstIPv4) {
    const DeviceInfo info(29);
    EXPECT_EQ(info.getDeviceIPAddresses({interface("lo", {"127.0.0.1"}, true, true),
                                         interface("eth0", {"fe80::1", "192.0.2.2", "192.0.2.3"}),
                                         interface("eth1", {"198.51.100.7"}, false),
                                         interface("wg0", {"fd00::2"})}),
              QStringLiteral("192.0.2.2"));
}

TEST(DeviceInfoTest, NoInterfaceUpGivesTheEmptyText) {
    const DeviceInfo info(29);
    EXPECT_EQ(info.getDeviceIPAddresses({}), QString());
    EXPECT_EQ(info.getDeviceIPAddresses({interface("eth0", {"192.0.2.2"}, false)}), QString());
}

TEST(DeviceInfoTest, ThisMachineHasAnIPv4Address) {
    const QString address = DeviceInfo(29).getDeviceIPAddresses();
    EXPECT_EQ(QHostAddress(address).protocol(), QAbstractSocket::IPv4Protocol)
        << address.toStdString();
}

TEST(DeviceInfoTest, AddressOfANamedInterface) {
    const DeviceInfo info(29);
    const QList<NetworkInterface> interfaces = {
        interface("lo", {"127.0.0.1"}, true, true),
        interface("eth0", {"fe80::1%1", "192.0.2.2"}),
        interface("wg0", {"fe80::2%3", "fd00::2"}),
    };
    EXPECT_EQ(info.ipAddressWithIfaName(QStringLiteral("eth0"), interfaces), "192.0.2.2");
    EXPECT_EQ(info.ipAddressWithIfaName(QStringLiteral("en0"), interfaces), "192.0.2.2");
    EXPECT_EQ(info.ipAddressWithIfaName(QStringLiteral("wg0"), interfaces), "fe80::2");
    EXPECT_EQ(info.ipAddressWithIfaName(QStringLiteral("lo"), interfaces), "127.0.0.1");
}

TEST(DeviceInfoTest, AddressOfAMissingOrUnnamedInterface) {
    const DeviceInfo info(29);
    const QList<NetworkInterface> interfaces = {interface("lo", {"127.0.0.1"}, true, true),
                                                interface("eth1", {})};
    EXPECT_EQ(info.ipAddressWithIfaName(QString(), interfaces), std::nullopt);
    EXPECT_EQ(info.ipAddressWithIfaName(QString()), std::nullopt);
    EXPECT_EQ(info.ipAddressWithIfaName(QStringLiteral("xyz0"), interfaces),
              QStringLiteral("该设备不存在该ip地址"));
    EXPECT_EQ(info.ipAddressWithIfaName(QStringLiteral("xyz0")),
              QStringLiteral("该设备不存在该ip地址"));
    EXPECT_EQ(info.ipAddressWithIfaName(QStringLiteral("eth1"), interfaces),
              QStringLiteral("该设备不存在该ip地址"));
    EXPECT_EQ(info.ipAddressWithIfaName(QStringLiteral("en0"), interfaces),
              QStringLiteral("该设备不存在该ip地址"));
    EXPECT_EQ(info.getIpAddressCell(), QStringLiteral("该设备不存在该ip地址"));
}

} // namespace
