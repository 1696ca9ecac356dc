#pragma once

#include "platform/Location.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

/// What sets one location provider apart from the others; the rest is shared.
struct LocationProviderTraits {
    /// The permission asked for when a start finds the user has not yet been asked.
    enum class Ask { WhenInUse, Always };
    /// The alerts a provider may show; each opens the app's settings from one of its buttons.
    enum class Alert { None, SystemServicesOff, SystemDenied, VendorDenied };

    Ask askOnStart = Ask::WhenInUse;
    /// A keep flag set to true also asks for "always".
    bool keepAsksAlways = false;
    /// Services and permission are checked before a start, and their alerts replace it.
    bool checkBeforeStart = false;
    /// Updates start this long after a start, when the checks have passed.
    int startDelayMs = 0;
    /// Given to the result when locating fails; nothing for the vendor services.
    std::optional<QString> failureText;
    /// A failure counts as the one fix when the keep flag is off, and ends the updates.
    bool failureEndsSingleFix = false;
    /// Shown on a failure while the user refuses the position.
    Alert deniedFailureAlert = Alert::None;
    /// The entry of the outside services that must be set for this provider to work.
    QString serviceKey;
};

/// A location provider: keeps its flag, filter and result, and turns the device's position
/// service into location texts. Every result is given on the main thread.
class LocationProvider : public QObject {
    Q_OBJECT
public:
    using Result = std::function<void(const QString&)>;

    bool keepGPS() const { return m_keepGPS; }
    /// False: one fix, then the provider stops. True: it reports until stopped.
    void setKeepGPS(bool keep);
    double distance() const { return m_distance; }
    /// Metres the device must move before the next fix; 0 for every move. It takes effect at
    /// the next start.
    void setDistance(double metres);
    /// The result stays until replaced; a stop keeps it.
    void setResult(Result result) { m_result = std::move(result); }
    const Result& result() const { return m_result; }

    /// {"Latitude":"%f","Longitude":"%f"}, whatever the locale.
    static QString locationText(double latitude, double longitude);

protected:
    explicit LocationProvider(LocationProviderTraits traits);

    void start();
    /// Ends the updates and any start still waiting for its delay.
    void stop();

private:
    platform::LocationService* service() const;
    void attach(platform::LocationService* service);
    void detach();
    void askIfUndecided();
    void beginUpdates();
    void positionUpdated(double latitude, double longitude);
    void failed(platform::LocationError error);
    void authorizationChanged(platform::LocationAuthorization status);
    void deliver(const QString& text);
    void showAlert(LocationProviderTraits::Alert alert);

    const LocationProviderTraits m_traits;
    bool m_keepGPS = false;
    double m_distance = 0;
    Result m_result;
    QTimer m_startTimer;
    /// The service this provider listens to: its delegate, while set.
    QPointer<platform::LocationService> m_attached;
    QList<QMetaObject::Connection> m_connections;
};
