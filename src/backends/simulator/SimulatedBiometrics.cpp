/*
 * Answers owner checks and step queries from fixed profile values. Both journal the request at
 * once and call back later through the event loop, never from inside the call. The context object
 * guards the callback: if it is destroyed first, the answer is dropped.
 */
#include "backends/simulator/SimulatedBiometrics.h"

#include "base/Journal.h"

#include <QTimer>

using Kind = DeviceProfile::Biometrics::Kind;
using Outcome = DeviceProfile::Biometrics::Outcome;

platform::BiometryType SimulatedBiometrics::biometryType() const {
    switch (m_profile.kind) {
    case Kind::TouchID:
        return platform::BiometryType::TouchID;
    case Kind::FaceID:
        return platform::BiometryType::FaceID;
    case Kind::None:
        break;
    }
    return platform::BiometryType::None;
}

void SimulatedBiometrics::evaluate(const QString& reason, QObject* context, Done done) {
    // Indexed by the numeric value of Outcome, so the order must match the enum: Success, Failure,
    // Cancel.
    static const char* const names[] = {"success", "failure", "cancel"};
    // Without enrolled biometrics no check can pass.
    const Outcome outcome = m_profile.kind == Kind::None ? Outcome::Failure : m_profile.outcome;
    journal::call(QStringLiteral("biometrics.evaluate"),
                  {{QStringLiteral("reason"), reason},
                   {QStringLiteral("outcome"), QLatin1String(names[int(outcome)])}});
    QTimer::singleShot(0, context, [outcome, done = std::move(done)] {
        switch (outcome) {
        case Outcome::Success:
            return done(true, QString());
        case Outcome::Cancel:
            return done(false, QStringLiteral("Cancelled by the user."));
        case Outcome::Failure:
            return done(false, QStringLiteral("The owner was not recognised."));
        }
    });
}

void SimulatedPedometer::stepsSince(qint64 since, QObject* context, Done done) {
    journal::call(QStringLiteral("pedometer.query"), {{QStringLiteral("since"), since}});
    // The count is captured by value, so the answer does not need this object to be alive. `since`
    // is only journaled.
    QTimer::singleShot(0, context, [steps = m_steps, done = std::move(done)] { done(steps); });
}
