/*
 * Checks the simulated location service, through the app's location providers and directly, and
 * the rules by which the two URL openers accept an address. Reports and failures arrive through
 * the event loop, so the tests wait on signal spies or collected results before they compare. What
 * the simulated device was asked to do is read back from the journal that JournaledApp keeps.
 */
#include "backends/simulator/SimulatedLocation.h"
#include "LocationFakes.h"
#include "backends/linux/LinuxUrlOpener.h"
#include "backends/simulator/SimulatedUrlOpener.h"
#include "support/Wait.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

// Formats expected values with the provider's own function; the first result in the test below is
// compared with a literal, which pins the format itself.
QString text(double latitude, double longitude) {
    return LocationProvider::locationText(latitude, longitude);
}

} // namespace

// Ten metres north is 0.00009 degrees of latitude; two hundred, 0.0018.
TEST(SimulatedLocation, KeepWithADistanceReportsOnlyMovesPastIt) {
    JournaledApp app;
    app.writeInfo({{"Services", QVariantMap{{"tencentLocation", "KEY"}}}});
    for (const Provider& p : providers()) {
        SimulatedLocation device(QGeoCoordinate(39.9, 116.4), true);
        SimulatedUrlOpener opener({});
        // Declared after the device and the opener, so it is destroyed before the objects it
        // points to.
        InstalledLocation installed(&device, &opener);
        QStringList results;
        p.provider.setResult([&](const QString& t) { results << t; });
        p.provider.setKeepGPS(true);
        p.provider.setDistance(100);
        p.start();
        // The first report is the baseline from which the 100 m filter measures, so the moves may
        // begin only after it.
        ASSERT_TRUE(waitUntil([&] { return results.size() == 1; })) << p.name;
        EXPECT_EQ(results[0],
                  QStringLiteral("{\"Latitude\":\"39.900000\",\"Longitude\":\"116.400000\"}"));

        // About 10 m, held back. The next move is about 200 m from the baseline and passes.
        device.moveTo(39.90009, 116.4);
        device.moveTo(39.9018, 116.4);
        // Reports keep their order: had the short move been reported, it would come first.
        ASSERT_TRUE(waitUntil([&] { return results.size() >= 2; })) << p.name;
        EXPECT_EQ(results, QStringList({results[0], text(39.9018, 116.4)})) << p.name;

        // The filter measures from the last report, not from the last move.
        // 67 m, then 67 m more: 133 m from the last report.
        device.moveTo(39.9024, 116.4);
        device.moveTo(39.9030, 116.4);
        ASSERT_TRUE(waitUntil([&] { return results.size() >= 3; })) << p.name;
        EXPECT_EQ(results, QStringList({results[0], results[1], text(39.9030, 116.4)})) << p.name;

        p.stop();
        // The next round of the loop, and later tests, should not inherit this keep mode and
        // distance.
        p.provider.setKeepGPS(false);
        p.provider.setDistance(0);
    }
}

TEST(SimulatedLocation, StartsAndStopsOfUpdates) {
    JournaledApp app;
    SimulatedLocation device(QGeoCoordinate(39.9, 116.4), true);
    QSignalSpy positions(&device, &platform::LocationService::positionUpdated);

    // Every start reports the current position first, even where a filter would hold it back.
    device.startUpdating(0);
    // A second start before the event loop has run: one report is expected for the pair, not two.
    device.startUpdating(1000);
    ASSERT_TRUE(waitUntil([&] { return positions.size() == 1; }));
    device.stopUpdating();
    device.moveTo(31.2, 121.5);
    // The move was made while stopped and is not reported by itself, but the device keeps the new
    // position, and this start reports it in spite of the 1000 m filter.
    device.startUpdating(1000);
    ASSERT_TRUE(waitUntil([&] { return positions.size() == 2; }));
    EXPECT_EQ(positions[1], QVariantList({31.2, 121.5}));

    // A move reported before a stop is dropped with it.
    device.moveTo(39.9, 116.4);
    // No event loop turn lies between the move and this stop, so the move's report is still
    // pending. The third position therefore belongs to the start that follows, and a fourth would
    // mean the pending one had survived.
    device.stopUpdating();
    device.startUpdating(0);
    ASSERT_TRUE(waitUntil([&] { return positions.size() == 3; }));
    EXPECT_EQ(positions[2], QVariantList({39.9, 116.4}));
    // Starts with 0, 1000, 1000 and 0: each call is journalled, also the one made while updates
    // were already running.
    EXPECT_EQ(app.journalLines("startUpdatingLocation").size(), 4);
}

TEST(SimulatedLocation, TheProfileDecidesServicesAndPermission) {
    struct Case {
        const char* profile;
        bool enabled;
        platform::LocationAuthorization status;
    };
    using platform::LocationAuthorization;
    // A location without `granted` counts as granted. A profile with no location at all turns the
    // services off but leaves the permission at when-in-use, so the two answers are independent.
    const QList<Case> cases{
        {R"({"location": {"latitude": 39.9, "longitude": 116.4}})", true,
         LocationAuthorization::AuthorizedWhenInUse},
        {R"({"location": {"latitude": 39.9, "longitude": 116.4, "granted": false}})", true,
         LocationAuthorization::Denied},
        {"{}", false, LocationAuthorization::AuthorizedWhenInUse},
    };
    for (const Case& c : cases) {
        QString error;
        const auto profile = DeviceProfile::parse(c.profile, QString(), &error);
        ASSERT_TRUE(profile) << error.toStdString();
        SimulatedLocation device(*profile);
        QSignalSpy positions(&device, &platform::LocationService::positionUpdated);
        QSignalSpy failures(&device, &platform::LocationService::failed);
        EXPECT_EQ(device.servicesEnabled(), c.enabled) << c.profile;
        EXPECT_EQ(device.authorizationStatus(), c.status) << c.profile;
        device.startUpdating(0);
        // One start must bring exactly one signal, a position or a failure. With that sum fixed at
        // 1, a count of 0 positions below also proves that the failure was told.
        ASSERT_TRUE(waitUntil([&] { return positions.size() + failures.size() == 1; }))
            << c.profile;
        const bool reports = c.enabled && c.status != LocationAuthorization::Denied;
        EXPECT_EQ(positions.size(), reports ? 1 : 0) << c.profile;
    }

    // Asking for "always" is granted where the profile grants, and told.
    SimulatedLocation device(QGeoCoordinate(39.9, 116.4), true);
    QSignalSpy changes(&device, &platform::LocationService::authorizationChanged);
    device.requestAlwaysAuthorization();
    ASSERT_TRUE(waitUntil([&] { return changes.size() == 1; }));
    EXPECT_EQ(device.authorizationStatus(), LocationAuthorization::AuthorizedAlways);
}

TEST(UrlOpeners, OnlyInstalledAppsAndTheWebOpenAndNothingUnsafeLeaves) {
    JournaledApp app;
    // `javascript` and `file` are listed as installed on purpose: their rows still expect a
    // refusal, so the list cannot override the ban on those schemes.
    SimulatedUrlOpener simulated({"baidumap", "javascript", "file"});
    LinuxUrlOpener desktop;
    struct Case {
        const char* url;
        bool simulated;
        bool desktop;
    };
    const QList<Case> cases{
        {"https://example.com/a?b=c", true, true},
        {"http://127.0.0.1:8080/", true, true},
        {"baidumap://map/", true, false},
        {"BAIDUMAP://map/", true, false},
        {"iosamap://", false, false},
        {"javascript:alert(1)", false, false},
        {"file:///etc/passwd", false, false},
        {"data:text/html,hi", false, false},
        {"about:blank", false, false},
        {"blob:https://example.com/1", false, false},
        {"https://", false, false},
    };
    for (const Case& c : cases) {
        const QUrl url(QString::fromUtf8(c.url));
        EXPECT_EQ(simulated.canOpen(url), c.simulated) << c.url;
        EXPECT_EQ(desktop.canOpen(url), c.desktop) << c.url;
        // Only the simulated opener really opens; the desktop one is asked canOpen alone, so the
        // test starts no browser.
        EXPECT_EQ(simulated.open(url), c.simulated) << c.url;
    }
    const QList<QJsonObject> opened = app.journalLines("openUrl");
    // The four accepted rows, in table order, so index 2 is the first `baidumap` row. Refused
    // addresses leave no line.
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(opened[2], QJsonObject({{"call", "openUrl"}, {"url", "baidumap://map/"}}));

    EXPECT_TRUE(simulated.openSettings());
    EXPECT_EQ(app.journalLines("openSettings"), QList<QJsonObject>({{{"call", "openSettings"}}}));
}
