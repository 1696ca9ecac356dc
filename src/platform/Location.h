#pragma once

#include <QObject>

namespace platform {

/// What the user allowed the app as to its position.
enum class LocationAuthorization {
    NotDetermined,
    Restricted,
    Denied,
    AuthorizedAlways,
    AuthorizedWhenInUse,
};

/// Why the position could not be told.
enum class LocationError {
    /// The user or the device's settings refuse the app its position.
    Denied,
    /// No position could be found for now.
    Unknown,
};

/// The device's position service. One object serves the whole app; every answer, the first fix
/// after a start among them, comes through the event loop on the main thread, never inside
/// the call.
class LocationService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual LocationAuthorization authorizationStatus() const = 0;
    /// Whether the device's position service is switched on at all.
    virtual bool servicesEnabled() const = 0;
    /// Ask the user; the answer arrives as authorizationChanged(). Nothing happens when the
    /// status is already decided, but that "always" may be asked after "when in use".
    virtual void requestWhenInUseAuthorization() = 0;
    virtual void requestAlwaysAuthorization() = 0;

    /// Starts updates, or restarts running ones: the current position comes first, then a
    /// position each time the device has moved at least `distanceFilter` metres from the last
    /// one reported (0 reports every move). While the status is not determined, updates wait
    /// for the user's answer; without permission or services they end in failed().
    virtual void startUpdating(double distanceFilter) = 0;
    virtual void stopUpdating() = 0;

Q_SIGNALS:
    void positionUpdated(double latitude, double longitude);
    void failed(platform::LocationError error);
    void authorizationChanged(platform::LocationAuthorization status);
};

} // namespace platform
