/*
 * Checks the text reported for the current network by setting values on a fake platform and
 * comparing the answer. Each test fills in the reachability status, the radio name or both, then
 * asks for the state or the cellular generation. The status is looked at first for the network
 * state, and the radio name matters there once the status is cellular.
 */
#include "services/device/NetWorkState.h"
#include "FakePlatform.h"

#include <gtest/gtest.h>

namespace {

class NetWorkStateTest : public ::testing::Test {
protected:
    QString onCellular(const QString& radio) {
        // Sets the status on each call, so a loop can try many radio names on one fixture.
        fake.reachability.networkStatus = platform::NetworkStatus::ViaWWAN;
        fake.reachability.radio = radio;
        return NetWorkState::getNetWorkState();
    }

    FakePlatform fake;
};

TEST_F(NetWorkStateTest, WifiIsSpelledWifi) {
    fake.reachability.networkStatus = platform::NetworkStatus::ViaWiFi;
    // A cellular radio is left in place on purpose: Wi-Fi has to win over it, or the answer would
    // be 4G.
    fake.reachability.radio = QStringLiteral("LTE");
    EXPECT_EQ(NetWorkState::getNetWorkState(), QStringLiteral("Wifi"));
}

TEST_F(NetWorkStateTest, NotReachableIsNotConnected) {
    fake.reachability.networkStatus = platform::NetworkStatus::NotReachable;
    EXPECT_EQ(NetWorkState::getNetWorkState(), QStringLiteral("未连接"));
}

TEST_F(NetWorkStateTest, LteIs4G) {
    EXPECT_EQ(onCellular(QStringLiteral("LTE")), "4G");
}

TEST_F(NetWorkStateTest, EhrpdIs3G) {
    EXPECT_EQ(onCellular(QStringLiteral("eHRPD")), "3G");
}

TEST_F(NetWorkStateTest, EveryThirdGenerationTechnologyIs3G) {
    for (const char* radio :
         {"WCDMA", "HSDPA", "HSUPA", "CDMAEVDORev0", "CDMAEVDORevA", "CDMAEVDORevB", "eHRPD"})
        EXPECT_EQ(onCellular(QString::fromLatin1(radio)), "3G") << radio;
}

TEST_F(NetWorkStateTest, EdgeGprsAndCdma1xAre2G) {
    for (const char* radio : {"Edge", "GPRS", "CDMA1x"})
        EXPECT_EQ(onCellular(QString::fromLatin1(radio)), "2G") << radio;
}

TEST_F(NetWorkStateTest, FiveGAndNoRadioAreUnknown) {
    EXPECT_EQ(onCellular(QStringLiteral("NR")), QStringLiteral("未知网络"));
    EXPECT_EQ(onCellular(QStringLiteral("NRNSA")), QStringLiteral("未知网络"));
    EXPECT_EQ(onCellular(QString()), QStringLiteral("未知网络"));
    // Radio names are matched by case: "LTE" gives 4G, while "lte" is unknown.
    EXPECT_EQ(onCellular(QStringLiteral("lte")), QStringLiteral("未知网络"));
}

TEST_F(NetWorkStateTest, WwanTypeReadsTheRadioWhateverTheStatus) {
    // With this status getNetWorkState() would say Wifi; getWWANType() goes by the radio alone.
    fake.reachability.networkStatus = platform::NetworkStatus::ViaWiFi;
    fake.reachability.radio = QStringLiteral("GPRS");
    EXPECT_EQ(NetWorkState::getWWANType(), "2G");
}

} // namespace
