#pragma once

#include <QFunctionPointer>
#include <QString>

// Parts of the program that link large libraries most runs never use live in modules of their
// own, loaded at their first use: video and the camera (Qt Multimedia, platform/Media.h) and
// the code reader (ZXing, platform/CodeReading.h).

namespace platform {

/// The function `entry` of the module `name` (the file lib`name`.so), found beside an
/// installed program, then in the build that made this one. The module stays loaded for the
/// rest of the run. Null, with the reasons in `error`, when no module could be loaded or it
/// has no such function. Any thread may ask.
QFunctionPointer moduleEntry(const QString& name, const char* entry, QString* error);

} // namespace platform
