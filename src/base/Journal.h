#pragma once

#include <QJsonObject>

/// What the app asked of the device, one JSON object a line, flushed at once. Nothing
/// secret goes in: callers write names, titles and addresses, never tokens or keys.
namespace journal {

/// Opens the journal file; without it every write is dropped.
bool open(const QString& path);
/// Writes one line. Safe from any thread.
void write(const QJsonObject& entry);
/// Shorthand for {"call": call, ...fields}.
void call(const QString& call, QJsonObject fields = {});

} // namespace journal
