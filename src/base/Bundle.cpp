/*
 * Finds files by name in the app's bundle directory, with the shell's built-in resources as a
 * fallback, and reads Info.plist values. Lookups go through bundleFilePath(), which confines names
 * to the directory. setMain() must run before main() is relied on, since until then the process
 * bundle has no directory and only shell resources are found.
 */
#include "base/Bundle.h"

#include "base/Images.h"
#include "base/Plist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <mutex>

namespace {
std::unique_ptr<Bundle>& mainBundle() {
    static std::unique_ptr<Bundle> bundle;
    return bundle;
}
} // namespace

Bundle::Bundle(QString directory) : m_directory(std::move(directory)) {}

const Bundle& Bundle::main() {
    if (!mainBundle()) mainBundle() = std::make_unique<Bundle>(QString());
    return *mainBundle();
}

void Bundle::setMain(const QString& directory) {
    // Replaces the object, so references obtained from main() earlier dangle. The absolute path
    // keeps lookups independent of later changes of the working directory.
    mainBundle() = std::make_unique<Bundle>(QDir(directory).absolutePath());
}

QString Bundle::bundleFilePath(const QString& name) const {
    if (m_directory.isEmpty() || name.isEmpty()) return {};
    // Only names inside the bundle: no absolute paths, no way up.
    const QString clean = QDir::cleanPath(name);
    // Cleaning comes first, so "a/../x" is accepted as "x", while "a/../../x" becomes "../x" and
    // is refused.
    if (clean.startsWith(QLatin1Char('/')) || clean == QLatin1String("..") ||
        clean.startsWith(QLatin1String("../")))
        return {};
    const QString path = m_directory + QLatin1Char('/') + clean;
    return QFileInfo(path).isFile() ? path : QString();
}

QString Bundle::resourcePath(const QString& name) const {
    QString own = bundleFilePath(name);
    if (!own.isEmpty()) return own;
    const QString shell = QStringLiteral(":/shell/") + QDir::cleanPath(name);
    return QFile::exists(shell) ? shell : QString();
}

QImage Bundle::image(const QString& name) const {
    const QString path = resourcePath(name);
    return path.isEmpty() ? QImage() : images::read(path);
}

const QVariantMap& Bundle::infoDictionary() const {
    // One lock serves all bundles. It guards the first parse; afterwards m_info is not written
    // again, so the returned reference can be read without it.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (!m_info) {
        QFile file(bundleFilePath(QStringLiteral("Info.plist")));
        // A missing or unparsable file is stored as an empty map, so it is not tried again.
        m_info = file.open(QIODevice::ReadOnly)
                     ? plist::parseDictionary(file.readAll()).value_or(QVariantMap())
                     : QVariantMap();
    }
    return *m_info;
}

QString Bundle::bundleIdentifier() const {
    return infoDictionary().value(QStringLiteral("CFBundleIdentifier")).toString();
}

QString Bundle::shortVersion() const {
    return infoDictionary().value(QStringLiteral("CFBundleShortVersionString")).toString();
}

QString Bundle::primaryIconFile() const {
    // A missing level yields an empty map or list, so the chain needs no checks in between.
    const QVariantList files = infoDictionary()
                                   .value(QStringLiteral("CFBundleIcons"))
                                   .toMap()
                                   .value(QStringLiteral("CFBundlePrimaryIcon"))
                                   .toMap()
                                   .value(QStringLiteral("CFBundleIconFiles"))
                                   .toList();
    return files.isEmpty() ? QString() : files.last().toString();
}
