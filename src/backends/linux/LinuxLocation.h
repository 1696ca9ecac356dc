#pragma once

#include "platform/Location.h"

#include <QGeoCoordinate>
#include <QGeoPositionInfoSource>
#include <optional>

/// The machine's own position, through Qt's positioning plugins. Linux asks the user nothing:
/// the permission is "not determined" until the app asks, and then granted as asked, unless the
/// position source refuses access. Without a source the position service is off.
class LinuxLocation : public platform::LocationService {
    Q_OBJECT
public:
    explicit LinuxLocation(QObject* parent = nullptr);

    platform::LocationAuthorization authorizationStatus() const override { return m_status; }
    bool servicesEnabled() const override;
    void requestWhenInUseAuthorization() override;
    void requestAlwaysAuthorization() override;
    void startUpdating(double distanceFilter) override;
    void stopUpdating() override;

private:
    void grant(platform::LocationAuthorization status);
    void begin();
    void failLater(platform::LocationError error);
    void sourceUpdated(const QGeoPositionInfo& info);
    void sourceFailed(QGeoPositionInfoSource::Error error);

    platform::LocationAuthorization m_status = platform::LocationAuthorization::NotDetermined;
    /// Made at the first start; null before, or when no plugin gives a source.
    QGeoPositionInfoSource* m_source = nullptr;
    bool m_sourceTried = false;
    /// Updates asked for; they begin once the permission is there.
    bool m_wanted = false;
    /// A start came before the permission: it begins when the answer arrives.
    bool m_waiting = false;
    double m_filter = 0;
    quint64 m_run = 0;
    std::optional<QGeoCoordinate> m_reported;
};
