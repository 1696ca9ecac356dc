#pragma once

#include "backends/simulator/DeviceProfile.h"
#include "platform/Location.h"

#include <QGeoCoordinate>
#include <optional>

/// The device's position as the profile gives it, moved by "location LAT,LON" events. Without
/// a position in the profile the device has its position service switched off; a profile that
/// refuses the permission gives "denied", else the app may use the position when in use, and
/// always once it asks.
class SimulatedLocation : public platform::LocationService {
    Q_OBJECT
public:
    /// `position` invalid: the position service is off.
    SimulatedLocation(const QGeoCoordinate& position, bool granted, QObject* parent = nullptr);
    /// The profile's "location" and its permission.
    explicit SimulatedLocation(const DeviceProfile& profile, QObject* parent = nullptr);

    platform::LocationAuthorization authorizationStatus() const override { return m_status; }
    bool servicesEnabled() const override { return m_enabled; }
    void requestWhenInUseAuthorization() override;
    void requestAlwaysAuthorization() override;
    void startUpdating(double distanceFilter) override;
    void stopUpdating() override;

public Q_SLOTS:
    /// The device has moved; running updates report it when it passes their filter.
    void moveTo(double latitude, double longitude);

private:
    bool mayReport() const;
    /// Reports `at` later, unless the updates have been stopped or restarted by then.
    void reportLater(const QGeoCoordinate& at);

    const bool m_enabled;
    QGeoCoordinate m_position;
    platform::LocationAuthorization m_status;
    bool m_updating = false;
    double m_filter = 0;
    /// Counts starts and stops, so that a report queued before one is dropped.
    quint64 m_run = 0;
    /// The last position reported in this run, which the filter measures from.
    std::optional<QGeoCoordinate> m_reported;
};
