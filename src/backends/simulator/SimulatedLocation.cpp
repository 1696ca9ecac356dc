/*
 * Reports one stored position, through the event loop, to whoever listens. Starting the updates
 * queues a first report or a refusal, and each move queues another report while they run. A run
 * number, raised by each start and stop, is captured with every queued report and compared when it
 * fires, so nothing from an earlier run gets through.
 */
#include "backends/simulator/SimulatedLocation.h"

#include "base/Journal.h"

#include <QTimer>

using platform::LocationAuthorization;

SimulatedLocation::SimulatedLocation(const QGeoCoordinate& position, bool granted, QObject* parent)
    : platform::LocationService(parent)
    , m_enabled(position.isValid())
    , m_position(position)
    , m_status(granted ? LocationAuthorization::AuthorizedWhenInUse
                       : LocationAuthorization::Denied) {}

SimulatedLocation::SimulatedLocation(const DeviceProfile& profile, QObject* parent)
    : SimulatedLocation(
          profile.location ? QGeoCoordinate(profile.location->latitude, profile.location->longitude)
                           : QGeoCoordinate(),
          profile.locationGranted, parent) {}

void SimulatedLocation::requestWhenInUseAuthorization() {
    // The profile has decided already: there is nothing to ask.
}

// Only a when-in-use permission can grow into "always"; when denied, or granted already, the call
// does nothing. The status changes at once, the signal follows from the event loop.
void SimulatedLocation::requestAlwaysAuthorization() {
    if (m_status != LocationAuthorization::AuthorizedWhenInUse) return;
    journal::call(QStringLiteral("requestLocationAuthorization"),
                  {{QStringLiteral("kind"), QStringLiteral("always")}});
    m_status = LocationAuthorization::AuthorizedAlways;
    QTimer::singleShot(0, this, [this] { Q_EMIT authorizationChanged(m_status); });
}

bool SimulatedLocation::mayReport() const {
    return m_enabled && (m_status == LocationAuthorization::AuthorizedWhenInUse ||
                         m_status == LocationAuthorization::AuthorizedAlways);
}

void SimulatedLocation::startUpdating(double distanceFilter) {
    journal::call(QStringLiteral("startUpdatingLocation"),
                  {{QStringLiteral("distanceFilter"), distanceFilter}});
    m_updating = true;
    // Zero, negative and NaN filters all become 0, which means that every position is reported.
    m_filter = distanceFilter > 0 ? distanceFilter : 0;
    // Without a last position the filter has nothing to measure from, so a new run reports its
    // first position whatever the filter.
    m_reported.reset();
    ++m_run;
    if (!mayReport()) {
        const quint64 run = m_run;
        QTimer::singleShot(0, this, [this, run] {
            if (m_updating && run == m_run) Q_EMIT failed(platform::LocationError::Denied);
        });
        return;
    }
    reportLater(m_position);
}

void SimulatedLocation::stopUpdating() {
    if (!m_updating) return;
    journal::call(QStringLiteral("stopUpdatingLocation"));
    m_updating = false;
    // A report still queued would otherwise pass the check if updates were started again before it
    // fired.
    ++m_run;
}

void SimulatedLocation::moveTo(double latitude, double longitude) {
    const QGeoCoordinate to(latitude, longitude);
    if (!to.isValid()) return;
    // The position is kept even when no updates run, so the next start reports the latest one.
    m_position = to;
    if (m_updating && mayReport()) reportLater(to);
}

void SimulatedLocation::reportLater(const QGeoCoordinate& at) {
    const quint64 run = m_run;
    QTimer::singleShot(0, this, [this, run, at] {
        if (!m_updating || run != m_run) return;
        // A phone measures the filter from the last position it reported, over the ground.
        if (m_reported && m_filter > 0 && m_reported->distanceTo(at) < m_filter) return;
        m_reported = at;
        Q_EMIT positionUpdated(at.latitude(), at.longitude());
    });
}
