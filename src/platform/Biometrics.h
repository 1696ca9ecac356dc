#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

/// The kind of biometrics a device can check its owner with.
enum class BiometryType { None, TouchID, FaceID };

/// The device's owner check by fingerprint or face. A device without enrolled biometrics says
/// `None`; an evaluation answers later, through the event loop, never inside the call.
class Biometrics : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// What the policy of owner authentication with biometrics can use; `None` when it cannot
    /// be evaluated.
    virtual BiometryType biometryType() const = 0;
    /// Asks the owner, showing `reason`. `done` gets whether the owner was recognised, and
    /// the error's description when not (a failure, or the owner cancelled).
    using Done = std::function<void(bool recognised, const QString& error)>;
    virtual void evaluate(const QString& reason, QObject* context, Done done) = 0;
};

/// The device's step counter.
class Pedometer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// The steps taken since `since` (seconds since 1970), later through the event loop;
    /// nothing when the device counts no steps or the app may not read them.
    using Done = std::function<void(std::optional<qint64> steps)>;
    virtual void stepsSince(qint64 since, QObject* context, Done done) = 0;
};

} // namespace platform
