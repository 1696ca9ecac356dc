#pragma once

namespace commands {

class CommandHost;
class CommandMessage;

/// Photographs a document of the body's `type` and answers what was read as JSON text, or an
/// error text. An unknown type or a cancelled capture answers nothing.
void jsAIRecognition(CommandHost& host, const CommandMessage& message);

} // namespace commands
