#include "services/device/MapTool.h"
#include "LocationFakes.h"
#include "backends/simulator/SimulatedUrlOpener.h"

#include <gtest/gtest.h>

namespace {

/// A device with Baidu and Tencent maps installed, whose opened addresses the test reads.
class MapApps : public testing::Test {
protected:
    JournaledApp app;
    SimulatedUrlOpener opener{{"baidumap", "qqmap"}};
    InstalledLocation installed{nullptr, &opener};

    QStringList opened() const {
        QStringList urls;
        for (const QJsonObject& line : app.journalLines(QStringLiteral("openUrl")))
            urls << line.value(QStringLiteral("url")).toString();
        return urls;
    }
};

} // namespace

TEST_F(MapApps, InstalledAndOpenFollowTheDevice) {
    const QList<std::tuple<qint64, bool>> cases{{0, true}, {1, true},  {2, false}, {3, false},
                                                {4, true}, {5, false}, {-1, false}};
    for (const auto& [type, installed] : cases) {
        EXPECT_EQ(MapTool::cheackMapInstalled(type), installed) << type;
        EXPECT_EQ(MapTool::openMap(type), installed) << type;
    }
    EXPECT_EQ(opened(), QStringList({"https://maps.apple.com/", "baidumap://map/", "qqmap://"}));
}

TEST_F(MapApps, RoutesEncodeEachValueOnce) {
    SimulatedUrlOpener everything({"baidumap", "iosamap", "comgooglemaps", "qqmap"});
    InstalledLocation all(nullptr, &everything);
    struct Case {
        qint64 type;
        QString from;
        QString to;
        QString url;
    };
    const QList<Case> cases{
        {1, "A&B", "家",
         "baidumap://map/direction?origin=latlng:39.9,116.4%7Cname:A%26B&destination=latlng:31.2,"
         "121.5%7Cname:%E5%AE%B6&mode=driving&coord_type=gcj02"},
        {2, QString(), "x=1 y",
         "iosamap://path?sourceApplication=applicationName&sid=BGVIS1&slat=39.9&slon=116.4"
         "&sname=%28null%29&did=BGVIS2&dlat=31.2&dlon=121.5&dname=x%3D1%20y&dev=0&m=0&t=0"},
        {3, "A", "B", "comgooglemaps://?saddr=39.9,116.4&daddr=31.2,121.5&directionsmode=drive"},
        {4, "A", "B",
         "qqmap://map/routeplan?type=drive&fromcoord=39.9,116.4&tocoord=31.2,121.5&policy=1"
         "&from=A&to=B"},
        {0, "A", "B", "https://maps.apple.com/?saddr=39.9,116.4&daddr=31.2,121.5&dirflg=d&t=m"},
    };
    QStringList expected;
    for (const Case& c : cases) {
        EXPECT_TRUE(MapTool::navgationMap(c.type, "39.9", "116.4", "31.2", "121.5", c.from, c.to))
            << c.type;
        expected << c.url;
    }
    EXPECT_EQ(opened(), expected);
}

TEST_F(MapApps, MissingCoordinatesUnknownTypesAndAbsentAppsAnswerNo) {
    EXPECT_FALSE(MapTool::navgationMap(1, "39.9", "116.4", "31.2", "", "A", "B"));
    EXPECT_FALSE(MapTool::navgationMap(1, QString(), "116.4", "31.2", "121.5", "A", "B"));
    EXPECT_FALSE(MapTool::navgationMap(5, "39.9", "116.4", "31.2", "121.5", "A", "B"));
    EXPECT_FALSE(MapTool::navgationMap(2, "39.9", "116.4", "31.2", "121.5", "A", "B"));
    EXPECT_TRUE(opened().isEmpty());

    InstalledLocation noOpener(nullptr, nullptr);
    EXPECT_FALSE(MapTool::cheackMapInstalled(1));
    EXPECT_FALSE(MapTool::navgationMap(1, "39.9", "116.4", "31.2", "121.5", "A", "B"));
}
