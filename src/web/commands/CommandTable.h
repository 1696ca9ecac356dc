#pragma once

#include <QStringView>
#include <span>

namespace commands {

class CommandHost;
class CommandMessage;

/// The settings switch in front of a command, and what an off switch does.
struct Gate {
    enum class Kind {
        /// The command always runs.
        Always,
        /// Off: the alert "提示" / message / "确定", and the command ends unanswered.
        AlertUnless,
        /// Off: the command ends without a word.
        SilentUnless,
        /// The dispatcher lets it through; the handler checks the switch where its own steps
        /// say, with the same alert (see passesSwitchOf).
        CheckedByHandler,
    };
    Kind kind = Kind::Always;
    /// The settings key; UTF-8.
    const char* key = nullptr;
    /// The alert's message; UTF-8.
    const char* message = nullptr;
};

inline constexpr Gate always{};
constexpr Gate alertUnless(const char* key, const char* message) {
    return {Gate::Kind::AlertUnless, key, message};
}
constexpr Gate silentUnless(const char* key) {
    return {Gate::Kind::SilentUnless, key, nullptr};
}
constexpr Gate checkedByHandler(const char* key, const char* message) {
    return {Gate::Kind::CheckedByHandler, key, message};
}

/// Performs one command; answers go through the host.
using Handler = void (*)(CommandHost& host, const CommandMessage& message);

/// One row of the command table. A null handler is a command not built yet: its gate still
/// acts as the row says, and when the switch is on nothing happens.
struct Command {
    const char* name = nullptr;
    Gate gate;
    Handler handler = nullptr;
};

/// Every command pages can send, in the order the dispatcher compares their names.
std::span<const Command> commandTable();
/// The first row whose name equals `name` exactly; null when there is none.
const Command* findCommand(QStringView name);

/// Reads the gate's switch now; when it is off, shows the row's alert (none for a silent
/// gate). Whether the command may go on.
bool passesGate(const Gate& gate);
/// For the handler of a CheckedByHandler row: passesGate of the row named `commandName`.
bool passesSwitchOf(QStringView commandName);

} // namespace commands
