#include "web/commands/MotionCommands.h"

#include "services/device/AccelerometerGyro.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"

namespace commands {

namespace {

constexpr float kInterval = 0.1f;

AccelerometerGyro::Block answering(CommandHost& host, const CommandMessage& message) {
    auto answer = host.answerLater(message.callbackMethod());
    return [answer](float x, float y, float z) { answer(AccelerometerGyro::sampleText(x, y, z)); };
}

} // namespace

void StartGyro(CommandHost& host, const CommandMessage& message) {
    AccelerometerGyro& motion = AccelerometerGyro::sharedGravity();
    motion.setTimeInterval(kInterval);
    motion.startGyroUpdatesBlock(answering(host, message));
}

void StopGyro(CommandHost&, const CommandMessage&) {
    AccelerometerGyro::sharedGravity().stopGyro();
}

void StartAccelerate(CommandHost& host, const CommandMessage& message) {
    AccelerometerGyro& motion = AccelerometerGyro::sharedGravity();
    motion.setTimeInterval(kInterval);
    motion.startAccelerometerUpdatesBlock(answering(host, message));
}

void StopAccelerate(CommandHost&, const CommandMessage&) {
    AccelerometerGyro::sharedGravity().stopAccelerometer();
}

} // namespace commands
