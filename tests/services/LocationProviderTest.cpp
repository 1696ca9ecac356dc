#include "FakePlatform.h"
#include "LocationFakes.h"
#include "backends/simulator/SimulatedUrlOpener.h"
#include "support/Wait.h"
#include "ui/Alerts.h"
#include "ui/PhoneWindow.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLocale>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

using platform::LocationAuthorization;
using testing_support::waitUntil;

namespace {

const QString beijing = QStringLiteral("{\"Latitude\":\"39.900000\",\"Longitude\":\"116.400000\"}");

/// An app with the settings of the permission alert and the second vendor's key.
class LocationProviders : public testing::Test {
protected:
    JournaledApp app;
    SimulatedUrlOpener opener{{}};
    QStringList results;

    void SetUp() override {
        app.writeInfo({{QStringLiteral("Services"),
                        QVariantMap{{QStringLiteral("tencentLocation"),
                                     QStringLiteral("ABCDE-FGHIJ-KLMNO-PQRST-UVWXY-Z0123")}}}});
        app.writeSettings({{QStringLiteral("startlocationtext"), QStringLiteral("需要定位")},
                           {QStringLiteral("startlocationmessage"), QStringLiteral("请允许定位")},
                           {QStringLiteral("startlocationnoo"), QStringLiteral("不用了")},
                           {QStringLiteral("startlocationyeah"), QStringLiteral("去设置")}});
    }

    // The providers outlive each test: give every one a clean start.
    void reset(const Provider& p) {
        p.stop();
        p.provider.setKeepGPS(false);
        p.provider.setDistance(0);
        p.provider.setResult([this](const QString& text) { results << text; });
        results.clear();
    }

    QList<QJsonObject> alerts() const { return app.journalLines(QStringLiteral("alert")); }
};

QJsonObject alertLine(const QString& title, const QString& message, const QStringList& buttons) {
    return {{"call", "alert"},
            {"title", title},
            {"message", message},
            {"buttons", QJsonArray::fromStringList(buttons)}};
}

} // namespace

TEST_F(LocationProviders, EachGivesOneFixAndStopsWithoutKeep) {
    // "%f" must not follow the locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Provider& p : providers()) {
        FakeLocationService fake;
        InstalledLocation installed(&fake, &opener);
        reset(p);
        fake.calls.clear();
        p.start();
        ASSERT_TRUE(waitUntil([&] { return fake.starts() == 1; })) << p.name;
        EXPECT_EQ(fake.calls, QStringList{"start 0"}) << p.name;

        fake.fix(39.9, 116.4);
        fake.fix(31.2, 121.5);
        EXPECT_EQ(results, QStringList{beijing}) << p.name;
        EXPECT_EQ(fake.calls, QStringList({"start 0", "stop"})) << p.name;
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(LocationProviders, AnUndecidedUserIsAskedAndKeepAsksForAlways) {
    struct Case {
        const char* name;
        bool keep;
        QStringList calls;
    };
    const QList<Case> cases{
        {"system", false, {"whenInUse", "start 0"}},
        {"system", true, {"always", "whenInUse", "start 0"}},
        {"baidu", true, {"always", "start 0"}},
        {"tencent", false, {"whenInUse", "start 0"}},
        {"tencent", true, {"always", "whenInUse", "start 0"}},
    };
    for (const Case& c : cases) {
        for (const Provider& p : providers()) {
            if (QLatin1String(p.name) != QLatin1String(c.name)) continue;
            FakeLocationService fake;
            fake.status = LocationAuthorization::NotDetermined;
            InstalledLocation installed(&fake, &opener);
            reset(p);
            fake.calls.clear();
            p.provider.setKeepGPS(c.keep);
            p.start();
            ASSERT_TRUE(waitUntil([&] { return fake.starts() == 1; })) << c.name;
            EXPECT_EQ(fake.calls, c.calls) << c.name << " keep " << c.keep;
        }
    }
}

TEST_F(LocationProviders, AStopBeforeTheDelayedStartCancelsIt) {
    FakeLocationService fake;
    InstalledLocation installed(&fake, &opener);
    getLocationModel& system = getLocationModel::location();
    reset(providers()[0]);
    fake.calls.clear();
    system.startWorking();
    system.stopWorking();
    // Nothing may start later: give the 50 ms delay four times over.
    QElapsedTimer clock;
    clock.start();
    waitUntil([&] { return fake.starts() > 0 || clock.elapsed() > 200; });
    EXPECT_EQ(fake.calls, QStringList{"stop"});
}

TEST_F(LocationProviders, SystemAlertsReplaceTheStartAndTheSettingsButtonOpensSettings) {
    FakeLocationService fake;
    InstalledLocation installed(&fake, &opener);
    const Provider system = providers()[0];
    reset(system);

    fake.enabled = false;
    system.start();
    fake.enabled = true;
    fake.status = LocationAuthorization::Denied;
    system.start();
    fake.status = LocationAuthorization::Restricted;
    system.start();

    const QJsonObject denied = alertLine("需要定位", "请允许定位", {"不用了", "去设置"});
    EXPECT_EQ(alerts(),
              QList<QJsonObject>(
                  {alertLine("定位服务未开启", "请在手机设置中开启定位服务", {"取消", "去开启"}),
                   denied, denied}));

    // On screen, "去开启" opens the app's settings and "取消" nothing.
    FakePlatform device;
    ui::PhoneWindow window;
    window.show();
    auto tap = [](const QString& title) {
        QAbstractButton* button = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            QWidget* alert = ui::shownAlert();
            for (auto* b :
                 alert ? alert->findChildren<QAbstractButton*>() : QList<QAbstractButton*>())
                if (b->accessibleName() == title && b->isVisible()) button = b;
            return button != nullptr;
        })) << title.toStdString();
        if (button) button->click();
    };
    tap("去开启");
    ASSERT_TRUE(waitUntil([&] { return app.journalLines("openSettings").size() == 1; }));
    tap("不用了");
    tap("去设置");
    ASSERT_TRUE(waitUntil([&] { return app.journalLines("openSettings").size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return ui::alertsWaiting() == 0; }));
    EXPECT_EQ(app.journalLines("openSettings").size(), 2);

    EXPECT_EQ(fake.starts(), 0);
    EXPECT_TRUE(results.isEmpty());
}

TEST_F(LocationProviders, FailuresAreTheSystemsTextOrSilentOrTheVendorAlert) {
    struct Case {
        const char* name;
        LocationAuthorization status;
        QStringList results;
        QList<QJsonObject> alerts;
        bool stopped;
    };
    const QList<Case> cases{
        {"system", LocationAuthorization::AuthorizedWhenInUse, {"定位失败"}, {}, false},
        {"baidu", LocationAuthorization::Denied, {}, {}, true},
        {"tencent", LocationAuthorization::AuthorizedAlways, {}, {}, false},
        // This one has the settings button first.
        {"tencent",
         LocationAuthorization::Denied,
         {},
         {alertLine("需要定位", "请允许定位", {"去设置", "不用了"})},
         false},
    };
    for (const Case& c : cases) {
        for (const Provider& p : providers()) {
            if (QLatin1String(p.name) != QLatin1String(c.name)) continue;
            FakeLocationService fake;
            InstalledLocation installed(&fake, &opener);
            reset(p);
            const qsizetype alertsBefore = alerts().size();
            p.start();
            ASSERT_TRUE(waitUntil([&] { return fake.starts() == 1; })) << c.name;
            fake.calls.clear();
            fake.status = c.status;
            fake.fail();
            EXPECT_EQ(results, c.results) << c.name;
            EXPECT_EQ(alerts().mid(alertsBefore), c.alerts) << c.name;
            EXPECT_EQ(fake.calls.contains("stop"), c.stopped) << c.name;
        }
    }
}

TEST_F(LocationProviders, TheSecondVendorStartsNothingWithoutItsKey) {
    app.writeInfo({});
    FakeLocationService fake;
    InstalledLocation installed(&fake, &opener);
    reset(providers()[2]);
    TencentLocation::location().startTencentWorking();
    EXPECT_EQ(fake.starts(), 0);
}

TEST_F(LocationProviders, ResultsArriveOnTheMainThreadWhateverThreadReports) {
    for (const Provider& p : providers()) {
        FakeLocationService fake;
        InstalledLocation installed(&fake, &opener);
        reset(p);
        QThread* resultThread = nullptr;
        p.provider.setResult([&](const QString& text) {
            resultThread = QThread::currentThread();
            results << text;
        });
        p.start();
        ASSERT_TRUE(waitUntil([&] { return fake.starts() == 1; })) << p.name;
        std::thread([&] { fake.fix(39.9, 116.4); }).join();
        ASSERT_TRUE(waitUntil([&] { return !results.isEmpty(); })) << p.name;
        EXPECT_EQ(resultThread, QCoreApplication::instance()->thread()) << p.name;
        EXPECT_EQ(results, QStringList{beijing}) << p.name;
    }
}
