#pragma once

#include <QObject>
#include <QString>

namespace platform {

/// How the device reaches the network right now.
enum class NetworkStatus { NotReachable, ViaWiFi, ViaWWAN };

/// The device's network state, answered at once from what the device last reported.
class Reachability : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual NetworkStatus status() const = 0;
    /// The cellular radio technology ("LTE", "WCDMA", "eHRPD", ...); empty without one.
    virtual QString radioAccessTechnology() const = 0;

    bool isReachable() const { return status() != NetworkStatus::NotReachable; }

Q_SIGNALS:
    void changed();
};

} // namespace platform
