#pragma once

#include "backends/simulator/DeviceProfile.h"
#include "platform/Biometrics.h"

/// The owner check of a simulated device: the kind of biometrics its profile gives, and the
/// one outcome every check has. Without a kind there are none, and nothing succeeds.
class SimulatedBiometrics : public platform::Biometrics {
public:
    explicit SimulatedBiometrics(const DeviceProfile::Biometrics& profile) : m_profile(profile) {}

    platform::BiometryType biometryType() const override;
    void evaluate(const QString& reason, QObject* context, Done done) override;

private:
    DeviceProfile::Biometrics m_profile;
};

/// The step counter of a simulated device: the profile's count for today, or none.
class SimulatedPedometer : public platform::Pedometer {
public:
    explicit SimulatedPedometer(std::optional<qint64> steps) : m_steps(steps) {}

    void stepsSince(qint64 since, QObject* context, Done done) override;

private:
    std::optional<qint64> m_steps;
};
