#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace commands {

class CommandHost;
class CommandMessage;

// The map apps beside this one, and the day's step count.

/// Each answers {"code":"1"|"0","mapType":…} on one line.
void cheackMapInstalled(CommandHost& host, const CommandMessage& message);
void openMap(CommandHost& host, const CommandMessage& message);
void navgationMap(CommandHost& host, const CommandMessage& message);
/// The steps since local midnight; "(null)" when the device counts none.
void getStepCountWithCallback(CommandHost& host, const CommandMessage& message);

/// MapTool's number of a page's map name; anything unknown is the system maps.
qint64 mapTypeNumber(const std::optional<QString>& name);
/// The start of the local day that holds `now`, in whole seconds. On a clock-change day this
/// is still midnight, not `now` minus the clock time.
QDateTime returnToDay0Clock(const QDateTime& now);

} // namespace commands
