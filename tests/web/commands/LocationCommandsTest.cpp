/*
 * Checks how the location commands start and stop the position service and which page hears a fix.
 * The fixture puts a hand-moved service into the shared platform; a test sends getLocation, waits
 * until the service has been started, moves the position and reads the scripts of the host. The
 * wait comes first because a start may follow the send with a delay, and a move before it would
 * reach nobody.
 */
#include "CommandFixtures.h"
#include "platform/Location.h"
#include "support/Wait.h"
#include "web/commands/CommandDispatcher.h"

#include <gtest/gtest.h>

using namespace commands;
using commands_testing::CommandApp;
using commands_testing::FakeHost;
using commands_testing::pageMessage;
using testing_support::waitUntil;

namespace {

/// A position service the test moves by hand; it notes what it is asked.
class HandMovedLocation : public platform::LocationService {
public:
    // Kept in order of arrival, with the distance in the text, as in start 100.
    QStringList calls;

    platform::LocationAuthorization authorizationStatus() const override {
        // Permission is granted from the outset, so no test depends on an answer from the user.
        return platform::LocationAuthorization::AuthorizedWhenInUse;
    }
    bool servicesEnabled() const override { return true; }
    void requestWhenInUseAuthorization() override { calls << QStringLiteral("whenInUse"); }
    void requestAlwaysAuthorization() override { calls << QStringLiteral("always"); }
    void startUpdating(double filter) override { calls << QStringLiteral("start %1").arg(filter); }
    void stopUpdating() override { calls << QStringLiteral("stop"); }

    // Emits the service's own signal, so listeners are called as they would be by a real position.
    void move(double latitude, double longitude) { Q_EMIT positionUpdated(latitude, longitude); }
};

class Location : public testing::Test {
protected:
    CommandApp app;
    FakeHost host;
    HandMovedLocation position;
    platform::LocationService* previous = nullptr;

    void SetUp() override {
        // Keeps the old pointer while setting the new one; TearDown puts it back before position
        // is destroyed.
        previous = std::exchange(platform::Platform::current().location, &position);
    }
    void TearDown() override { platform::Platform::current().location = previous; }

    void use(const char* provider) {
        app.writeSettings({{"JSControlGetLocation", "1"}, {"loactionService_ios", provider}});
    }
    // The host is a parameter because some tests have two pages asking in turn.
    void send(CommandHost& to, const QString& name, QVariantMap keys = {}) {
        dispatch(to, QStringLiteral("local_tarvix_obj"), pageMessage(name, std::move(keys)));
    }
    bool started(int times) {
        // Counts the starts since the test began, so a second request is waited for with 2.
        return waitUntil(
            [&] { return position.calls.filter(QStringLiteral("start")).size() >= times; });
    }
    // The page gets JSON inside a string literal, which is why the quotes are escaped. The
    // coordinates are texts with six decimals: 39.9 becomes 39.900000.
    static QString fixScript(const QString& callback, const char* latitude, const char* longitude) {
        return QStringLiteral("if(self.iframeOJB!=null){self.iframeOJB.%1(%2)}else{%1(%2)}")
            .arg(callback,
                 QStringLiteral("\"{\\\"Latitude\\\":\\\"%1\\\",\\\"Longitude\\\":\\\"%2\\\"}\"")
                     .arg(QLatin1String(latitude), QLatin1String(longitude)));
    }
};

TEST_F(Location, KeepWithoutDistanceGivesOneFix) {
    use("2");
    send(host, QStringLiteral("getLocation"), {{"keep", true}});
    ASSERT_TRUE(started(1));
    // Setting the keep flag asked for the lasting permission even so.
    EXPECT_TRUE(position.calls.contains(QStringLiteral("always")));
    // Two moves follow each other at once. Without a distance just the first is reported, and the
    // service is told to stop.
    position.move(39.9, 116.4);
    position.move(40.0, 116.5);
    ASSERT_TRUE(waitUntil([&] { return !host.view->scripts.isEmpty(); }));
    EXPECT_EQ(host.view->scripts, QStringList{fixScript("cb", "39.900000", "116.400000")});
    EXPECT_TRUE(position.calls.contains(QStringLiteral("stop")));
}

TEST_F(Location, KeepWithDistanceFollowsTheLastPageThatAsked) {
    use("1");
    // The flag and the distance may come as text, as here, or as true and 5 from the second page
    // below.
    send(host, QStringLiteral("getLocation"), {{"keep", "1"}, {"distance", "100"}});
    ASSERT_TRUE(started(1));
    EXPECT_EQ(position.calls.filter(QStringLiteral("start")), QStringList{"start 100"});
    position.move(1, 2);
    ASSERT_TRUE(waitUntil([&] { return host.view->scripts.size() == 1; }));

    FakeHost other;
    send(other, QStringLiteral("getLocation"),
         {{"keep", true}, {"distance", 5}, {"callbackMethod", "app.where"}});
    // The second request starts the service anew, even though the first is still being followed.
    ASSERT_TRUE(started(2));
    position.move(3, 4);
    position.move(-5.5, 6.25);
    ASSERT_TRUE(waitUntil([&] { return other.view->scripts.size() == 2; }));
    EXPECT_EQ(other.view->scripts, (QStringList{fixScript("app.where", "3.000000", "4.000000"),
                                                fixScript("app.where", "-5.500000", "6.250000")}));
    // The first page keeps its one fix; both later moves went to the page that asked last.
    EXPECT_EQ(host.view->scripts.size(), 1);

    send(other, QStringLiteral("stopLocation"));
    EXPECT_EQ(position.calls.last(), QStringLiteral("stop"));
}

TEST_F(Location, NoProviderNoWork) {
    // None of these values selects a provider, so neither the request nor the stop reaches the
    // service.
    for (const char* choice : {"3", "", "two"}) {
        use(choice);
        send(host, QStringLiteral("getLocation"), {{"keep", true}, {"distance", 1}});
        send(host, QStringLiteral("stopLocation"));
    }
    // The same with the switch on and no provider named in this write.
    app.writeSettings({{"JSControlGetLocation", "1"}});
    send(host, QStringLiteral("getLocation"));
    // The second vendor's provider needs its service key, which this bundle lacks.
    use("0");
    send(host, QStringLiteral("getLocation"));
    EXPECT_TRUE(position.calls.isEmpty());
    // The switch was on throughout, so the silence is not that of a refused command, which would
    // alert.
    EXPECT_TRUE(app.alerts().isEmpty());
}

TEST_F(Location, AnAnswerAfterTheHostHasGoneIsDropped) {
    use("1");
    send(host, QStringLiteral("getLocation"));
    ASSERT_TRUE(started(1));
    // Closed after the service has started and before it has a position to give.
    host.close();
    position.move(1, 2);
    // Another page asks and is answered: the first page's answer had its turn before.
    FakeHost other;
    send(other, QStringLiteral("getLocation"));
    // The first request ended with its single fix, so this one needs a start of its own.
    ASSERT_TRUE(started(2));
    position.move(3, 4);
    ASSERT_TRUE(waitUntil([&] { return other.view->scripts.size() == 1; }));
    EXPECT_TRUE(host.view->scripts.isEmpty());
}

} // namespace
