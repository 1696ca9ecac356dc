/*
 * Passes positions from Qt's default positioning source to the app, behind a permission that is
 * kept here. startUpdating() begins at once or, while the permission is undetermined, waits for
 * grant() to begin it. An access error from the source turns the permission to Denied. Grants and
 * failed starts are announced through zero timers, so the caller hears of them after its own call
 * has returned.
 */
#include "backends/linux/LinuxLocation.h"

#include <QTimer>

using platform::LocationAuthorization;

LinuxLocation::LinuxLocation(QObject* parent) : platform::LocationService(parent) {}

bool LinuxLocation::servicesEnabled() const {
    // Once begin() has tried, the answer is whether a source was really made; before that, the
    // list of plugins has to do.
    if (m_sourceTried) return m_source != nullptr;
    return !QGeoPositionInfoSource::availableSources().isEmpty();
}

void LinuxLocation::requestWhenInUseAuthorization() {
    if (m_status == LocationAuthorization::NotDetermined)
        grant(LocationAuthorization::AuthorizedWhenInUse);
}

void LinuxLocation::requestAlwaysAuthorization() {
    if (m_status == LocationAuthorization::NotDetermined ||
        m_status == LocationAuthorization::AuthorizedWhenInUse)
        grant(LocationAuthorization::AuthorizedAlways);
}

void LinuxLocation::grant(LocationAuthorization status) {
    m_status = status;
    QTimer::singleShot(0, this, [this, status] {
        Q_EMIT authorizationChanged(status);
        // With two requests in one turn, when-in-use and then always, the first timer finds the
        // status already changed and leaves the waiting start to the second.
        if (m_waiting && m_wanted && m_status == status) {
            m_waiting = false;
            begin();
        }
    });
}

void LinuxLocation::startUpdating(double distanceFilter) {
    m_wanted = true;
    m_filter = distanceFilter > 0 ? distanceFilter : 0;
    // Forgetting the last position lets the first valid one of a new run through, however near it
    // is.
    m_reported.reset();
    ++m_run;
    if (!servicesEnabled() || m_status == LocationAuthorization::Denied ||
        m_status == LocationAuthorization::Restricted) {
        failLater(platform::LocationError::Denied);
        return;
    }
    m_waiting = m_status == LocationAuthorization::NotDetermined;
    if (!m_waiting) begin();
}

void LinuxLocation::stopUpdating() {
    m_wanted = false;
    m_waiting = false;
    ++m_run;
    if (m_source) m_source->stopUpdates();
}

void LinuxLocation::begin() {
    if (!m_sourceTried) {
        m_sourceTried = true;
        m_source = QGeoPositionInfoSource::createDefaultSource(this);
        if (m_source) {
            m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
            connect(m_source, &QGeoPositionInfoSource::positionUpdated, this,
                    &LinuxLocation::sourceUpdated);
            connect(m_source, &QGeoPositionInfoSource::errorOccurred, this,
                    &LinuxLocation::sourceFailed);
        }
    }
    if (!m_source) {
        failLater(platform::LocationError::Unknown);
        return;
    }
    m_source->startUpdates();
}

void LinuxLocation::failLater(platform::LocationError error) {
    // The run number tells a stale failure: if a start queues one in run 1 and a restart makes it
    // run 2 before the timer fires, nothing is emitted for the first.
    const quint64 run = m_run;
    QTimer::singleShot(0, this, [this, run, error] {
        if (m_wanted && run == m_run) Q_EMIT failed(error);
    });
}

void LinuxLocation::sourceUpdated(const QGeoPositionInfo& info) {
    const QGeoCoordinate at = info.coordinate();
    if (!m_wanted || !at.isValid()) return;
    // Qt's sources have no distance filter: measure from the last position reported.
    if (m_reported && m_filter > 0 && m_reported->distanceTo(at) < m_filter) return;
    // Only a reported position moves the reference, so small steps add up: with a filter of 10 and
    // steps of 4 metres in a line, 4 and 8 are held back and 12 is reported.
    m_reported = at;
    Q_EMIT positionUpdated(at.latitude(), at.longitude());
}

void LinuxLocation::sourceFailed(QGeoPositionInfoSource::Error error) {
    if (error == QGeoPositionInfoSource::NoError) return;
    // The new status is announced before the failure, and further access errors do not announce it
    // again.
    if (error == QGeoPositionInfoSource::AccessError && m_status != LocationAuthorization::Denied) {
        m_status = LocationAuthorization::Denied;
        Q_EMIT authorizationChanged(m_status);
    }
    if (m_wanted)
        Q_EMIT failed(error == QGeoPositionInfoSource::AccessError
                          ? platform::LocationError::Denied
                          : platform::LocationError::Unknown);
}
