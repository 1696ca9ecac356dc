/*
 * Builds the configuration of a RunningApp from the example folder of the source tree. The two
 * plists and the device profile are parsed into their own members, and the other files go in as
 * raw bytes under their relative paths. Addresses on the example site are moved to the caller's
 * site on the way, so the pages come from a test server.
 */
#include "support/ExampleApp.h"

#include "base/Plist.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>

namespace testing_support {
namespace {

const QString kExample = QStringLiteral(APPSHELL_SOURCE_DIR "/example");
const QString kExampleSite = QStringLiteral("https://example.appshell.local/");

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The prefix includes its final slash, so `site` must end in one too: the example site's
// "features" becomes `site` + "features". Addresses elsewhere stay as they are.
QString moved(const QString& address, const QString& site) {
    return address.startsWith(kExampleSite) ? site + address.mid(kExampleSite.size()) : address;
}

} // namespace

RunningApp::Config exampleApp(const QString& site) {
    RunningApp::Config config;
    config.settings = plist::parseDictionary(readFile(kExample + QStringLiteral("/Setting.plist")))
                          .value_or(QVariantMap());
    const QString main = config.settings.value(QStringLiteral("MainUrl")).toString();
    config.settings.insert(QStringLiteral("MainUrl"), moved(main, site));
    // toList gives a copy, so the changed tabs have to be inserted again below.
    QVariantList tabs = config.settings.value(QStringLiteral("Tabbar")).toList();
    for (QVariant& tab : tabs) {
        QVariantMap entry = tab.toMap();
        entry.insert(QStringLiteral("btn_url"),
                     moved(entry.value(QStringLiteral("btn_url")).toString(), site));
        tab = entry;
    }
    config.settings.insert(QStringLiteral("Tabbar"), tabs);
    config.info = plist::parseDictionary(readFile(kExample + QStringLiteral("/Info.plist")))
                      .value_or(QVariantMap());
    config.device =
        QJsonDocument::fromJson(readFile(kExample + QStringLiteral("/device.json"))).object();
    QDirIterator it(kExample, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(kExample).relativeFilePath(path);
        // The plists travel as settings and info. RunningApp writes `files` last, so a raw
        // Info.plist here would replace the merged one.
        if (name == QLatin1String("Setting.plist") || name == QLatin1String("Info.plist") ||
            name == QLatin1String("CMakeLists.txt"))
            continue;
        config.files.insert(name, readFile(path));
    }
    return config;
}

} // namespace testing_support
