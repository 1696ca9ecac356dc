/*
 * Turns a module name and an export name into a function pointer by trying candidate paths in
 * order. The first library that loads and has the export wins; failures are gathered and reported
 * only if none does.
 */
#include "platform/Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace platform {

QFunctionPointer moduleEntry(const QString& name, const char* entry, QString* error) {
    const QString file = QStringLiteral("lib%1.so").arg(name);
    QStringList candidates;
    // applicationDirPath() needs the application object; without one, only the build directory is
    // searched.
    if (QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath())
                          .filePath(QStringLiteral(APPSHELL_MODULE_INSTALL_DIR "/") + file);
    candidates << QDir(QStringLiteral(APPSHELL_MODULE_BUILD_DIR)).filePath(file);
    QStringList errors;
    for (const QString& path : candidates) {
        // A missing file adds no error, so an empty list after the loop means no candidate
        // existed.
        if (!QFileInfo::exists(path)) continue;
        // Never unloaded: what the module made may outlive any owner here.
        QLibrary library(path);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!library.load()) {
            errors << library.errorString();
            continue;
        }
        if (const QFunctionPointer function = library.resolve(entry)) return function;
        errors << QStringLiteral("%1 has no %2").arg(path, QString::fromLatin1(entry));
    }
    if (error)
        *error = errors.isEmpty() ? QStringLiteral("the module %1 is not installed").arg(name)
                                  : errors.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace platform
