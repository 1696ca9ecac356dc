#pragma once

#include "platform/WebView.h"

#include <QList>

/// The switch of local-resource interception for the whole process, with `isReadResource`:
/// while it is on, addresses the bundle's replacement table lists load from LocalResource/.
namespace resource_replacement {

/// The table in LocalResource/replace.txt, in the parsed object's order; empty for a missing
/// file or one that is not a JSON object.
QList<platform::ResourceReplacement> readTable();

/// At launch, with `isReadResource` on: hands the table to the engine. Interception stays off
/// until a container turns it on.
void registerProtocol();

/// Interception on or off for every web view; without `isReadResource` the switch does nothing
/// but the plain calls still reach the engine.
void wkRegisterScheme();
void wkUNRegisterScheme();
/// With `isReadResource` on, turns the switch to `on` when it is not there yet.
void openAndCloseWKRegisterSchemeWithSwitch(bool on);
/// The one flag of the process: any container that turned it off turned it off for all.
bool isWKRegisterScheme();

} // namespace resource_replacement
