#pragma once

#include <QString>
#include <QVariant>

namespace commands {

class CommandHost;

/// The native end of the bridge: one script message of a page, by its handler name. A bridge
/// message ("local_tarvix_obj") runs the command its `methodName` names, exactly as spelt,
/// behind that command's switch. Anything else, a body that is not an object, a missing or
/// unknown name, is dropped without a word. Main thread.
void dispatch(CommandHost& host, const QString& handlerName, const QVariant& body);

} // namespace commands
