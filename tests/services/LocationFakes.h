#pragma once

#include "base/BaseFixtures.h"
#include "base/Journal.h"
#include "base/SettingsCipher.h"
#include "platform/Location.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "services/device/BaiduLocation.h"
#include "services/device/TencentLocation.h"
#include "services/device/getLocationModel.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

/// A position service that the test drives: it records what it is asked and reports what the
/// test tells it to, at once.
class FakeLocationService : public platform::LocationService {
    Q_OBJECT
public:
    platform::LocationAuthorization status = platform::LocationAuthorization::AuthorizedWhenInUse;
    bool enabled = true;
    /// "whenInUse", "always", "start 100", "stop", in order.
    QStringList calls;

    platform::LocationAuthorization authorizationStatus() const override { return status; }
    bool servicesEnabled() const override { return enabled; }
    void requestWhenInUseAuthorization() override { calls << QStringLiteral("whenInUse"); }
    void requestAlwaysAuthorization() override { calls << QStringLiteral("always"); }
    void startUpdating(double filter) override { calls << QStringLiteral("start %1").arg(filter); }
    void stopUpdating() override { calls << QStringLiteral("stop"); }

    int starts() const { return calls.filter(QStringLiteral("start")).size(); }
    void fix(double latitude, double longitude) { Q_EMIT positionUpdated(latitude, longitude); }
    void fail() { Q_EMIT failed(platform::LocationError::Denied); }
};

/// Installs a position service and an opener in the platform for the test's life.
class InstalledLocation {
public:
    InstalledLocation(platform::LocationService* location, platform::UrlOpener* opener)
        : m_saved(platform::Platform::current()) {
        platform::Platform::current().location = location;
        platform::Platform::current().opener = opener;
    }
    ~InstalledLocation() { platform::Platform::current() = m_saved; }
    InstalledLocation(const InstalledLocation&) = delete;
    InstalledLocation& operator=(const InstalledLocation&) = delete;

private:
    platform::Platform m_saved;
};

/// A throw-away app whose journal the test reads.
class JournaledApp : public base_testing::TempApp {
public:
    JournaledApp() { EXPECT_TRUE(journal::open(journalPath())); }

    QString journalPath() const { return root() + QStringLiteral("/journal.jsonl"); }

    QList<QJsonObject> journalLines(const QString& call) const {
        QFile file(journalPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QList<QJsonObject> lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (!line.isEmpty() && entry.value(QStringLiteral("call")).toString() == call)
                lines.append(entry);
        }
        return lines;
    }

    void writeSettings(const QVariantMap& values) const {
        writeBundleFile(QStringLiteral("Setting.txt"),
                        settings_cipher::encrypt(plist::toXml(values)));
    }
};

/// One of the three providers, started and stopped by its own names.
struct Provider {
    const char* name;
    LocationProvider& provider;
    std::function<void()> start;
    std::function<void()> stop;
};

inline QList<Provider> providers() {
    getLocationModel& system = getLocationModel::location();
    BaiduLocation& baidu = BaiduLocation::baiduLocation();
    TencentLocation& tencent = TencentLocation::location();
    return {
        {"system", system, [&] { system.startWorking(); }, [&] { system.stopWorking(); }},
        {"baidu", baidu, [&] { baidu.startBaiduLocation(); }, [&] { baidu.stopBaiduLocation(); }},
        {"tencent", tencent, [&] { tencent.startTencentWorking(); },
         [&] { tencent.stopTentcentWorking(); }},
    };
}
