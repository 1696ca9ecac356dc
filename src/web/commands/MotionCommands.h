#pragma once

namespace commands {

class CommandHost;
class CommandMessage;

// The motion sensors, ten samples a second, each answered as {"x":"%f","y":"%f","z":"%f"} to
// the page that started them last. A device without the sensor gives no answers.

void StartGyro(CommandHost& host, const CommandMessage& message);
void StopGyro(CommandHost& host, const CommandMessage& message);
void StartAccelerate(CommandHost& host, const CommandMessage& message);
void StopAccelerate(CommandHost& host, const CommandMessage& message);

} // namespace commands
