// appshell-pack APP_DIR OUT_DIR: turns a customer's app folder into a bundle. Every file is
// copied as it is, except Setting.plist, which becomes the encrypted Setting.txt.

#include "base/Plist.h"
#include "base/SettingsCipher.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "appshell-pack: %s\n", qPrintable(message));
    return 1;
}

bool copyTree(const QString& from, const QString& to, QString* error) {
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = QDir(from).relativeFilePath(source);
        if (relative == QLatin1String("Setting.plist")) continue;
        const QString target = to + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!QFile::copy(source, target)) {
            *error = QStringLiteral("cannot copy %1 to %2").arg(source, target);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) return fail(QStringLiteral("usage: appshell-pack APP_DIR OUT_DIR"));
    const QString appDir = QDir(args[1]).absolutePath();
    const QString outDir = QDir(args[2]).absolutePath();

    QFile settings(appDir + QStringLiteral("/Setting.plist"));
    if (!settings.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1 has no readable Setting.plist").arg(appDir));
    const QByteArray plain = settings.readAll();
    if (!plist::parseDictionary(plain))
        return fail(QStringLiteral("%1 is not a property list whose root is a dictionary")
                        .arg(settings.fileName()));
    for (const QString& name :
         {QStringLiteral("Info.plist"), QStringLiteral("PreloadSetting.plist")}) {
        QFile file(appDir + QLatin1Char('/') + name);
        if (file.open(QIODevice::ReadOnly) && !plist::parse(file.readAll()))
            return fail(QStringLiteral("%1 is not a property list").arg(file.fileName()));
    }

    if (!QDir().mkpath(outDir)) return fail(QStringLiteral("cannot create %1").arg(outDir));
    QString error;
    if (!copyTree(appDir, outDir, &error)) return fail(error);
    QSaveFile encrypted(outDir + QStringLiteral("/Setting.txt"));
    if (!encrypted.open(QIODevice::WriteOnly) ||
        encrypted.write(settings_cipher::encrypt(plain)) < 0 || !encrypted.commit())
        return fail(QStringLiteral("cannot write %1").arg(encrypted.fileName()));
    return 0;
}
