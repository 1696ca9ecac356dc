#include "base/Folders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
Folders& instance() {
    static Folders folders;
    return folders;
}

bool makePrivateDirectory(const QString& path) {
    if (!QDir().mkpath(path)) return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
} // namespace

const Folders& Folders::current() {
    return instance();
}

bool Folders::setCurrent(const QString& dataDirectory) {
    Folders& folders = instance();
    folders.m_data = QDir(dataDirectory).absolutePath();
    if (!makePrivateDirectory(folders.m_data)) return false;
    for (const QString& sub : {folders.documents(), folders.library(), folders.caches(),
                               folders.preferences(), folders.tmp(), folders.device()})
        if (!QDir().mkpath(sub)) return false;
    return true;
}

QString Folders::eventSocketIn(const QString& dataDirectory) {
    return QDir(dataDirectory).absolutePath() + QStringLiteral("/events.sock");
}

QString Folders::defaultDataDirectory(const QString& bundleIdentifier) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The identifier comes from the bundle: keep it one plain folder name.
    QString name = bundleIdentifier;
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('.') &&
            c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("app");
    return base + QStringLiteral("/appshell/") + name;
}
