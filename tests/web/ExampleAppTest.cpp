// The example app as it ships: what its pages call and link to, and what its settings and
// device profile name, must be there. A command with its switch off only shows an alert, a
// misspelt one is dropped without a word, and a link without a stand-in fails offline; none
// of that shows until a person taps the button.
#include "base/Plist.h"
#include "base/Settings.h"
#include "web/commands/CommandTable.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString kExample = QStringLiteral(APPSHELL_SOURCE_DIR "/example");

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject readJsonObject(const QString& path) {
    return QJsonDocument::fromJson(readFile(path)).object();
}

QVariantMap exampleSettings() {
    return plist::parseDictionary(readFile(kExample + QStringLiteral("/Setting.plist")))
        .value_or(QVariantMap());
}

/// Every page and script of LocalResource/, by its path there.
QMap<QString, QString> pageTexts() {
    QMap<QString, QString> texts;
    const QString root = kExample + QStringLiteral("/LocalResource/");
    QDirIterator it(root, {QStringLiteral("*.html"), QStringLiteral("*.js")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        texts.insert(path.mid(root.size()), QString::fromUtf8(readFile(path)));
    }
    return texts;
}

QSet<QString> matches(const QString& text, const QRegularExpression& pattern) {
    QSet<QString> found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured(1));
    return found;
}

bool bundleHas(const QString& name) {
    return !name.isEmpty() && QFile::exists(kExample + QLatin1Char('/') + name);
}

} // namespace

TEST(ExampleAppTest, EveryCommandThePagesCallExistsAndIsSwitchedOn) {
    const QVariantMap settings = exampleSettings();
    ASSERT_FALSE(settings.isEmpty());
    const QRegularExpression called(
        QStringLiteral(R"re((?:data-m|data-fact)="(\w+)"|send\('(\w+)')re"));
    QSet<QString> commands;
    for (const QString& text : pageTexts()) {
        for (auto it = called.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            commands.insert(match.captured(1).isEmpty() ? match.captured(2) : match.captured(1));
        }
    }
    // The pages offer every family; far fewer names would mean the scan lost them.
    EXPECT_GT(commands.size(), 100);
    for (const QString& name : std::as_const(commands)) {
        const commands::Command* command = commands::findCommand(name);
        ASSERT_NE(command, nullptr) << "no such command: " << name.toStdString();
        if (command->gate.kind == commands::Gate::Kind::Always) continue;
        EXPECT_TRUE(setting::isOn(settings.value(QString::fromUtf8(command->gate.key))))
            << name.toStdString() << " is off: " << command->gate.key;
    }
    // Opening other apps also needs the container's own permission.
    EXPECT_TRUE(setting::isOn(settings.value(QStringLiteral("isOpenOtherApp"))));
}

TEST(ExampleAppTest, EveryPageLinkedToHasItsStandIn) {
    const QJsonObject table =
        readJsonObject(kExample + QStringLiteral("/LocalResource/replace.txt"));
    ASSERT_FALSE(table.isEmpty());
    for (auto it = table.begin(); it != table.end(); ++it)
        EXPECT_TRUE(bundleHas(QStringLiteral("LocalResource/") + it.value().toString()))
            << it.key().toStdString();

    // Links are followed by their path, tab pages and opened windows by the whole address.
    const QRegularExpression linked(
        QStringLiteral(R"(https://example\.appshell\.local(/[\w/.]*))"));
    QSet<QString> paths;
    for (const QString& text : pageTexts())
        paths.unite(matches(text, linked));
    const QString tabs = QString::fromUtf8(readFile(kExample + QStringLiteral("/Setting.plist")));
    paths.unite(matches(tabs, linked));
    EXPECT_GT(paths.size(), 16);
    for (const QString& path : std::as_const(paths)) {
        if (!path.endsWith(QLatin1String(".html"))) {
            EXPECT_TRUE(table.contains(QStringLiteral("https://example.appshell.local") + path))
                << path.toStdString();
            continue;
        }
        EXPECT_TRUE(table.contains(path)) << path.toStdString();
    }
}

TEST(ExampleAppTest, EveryPictureTheSettingsAndTheProfileNameIsInTheBundle) {
    const QVariantMap settings = exampleSettings();
    QStringList names{settings.value(QStringLiteral("LeftBtn")).toString(),
                      settings.value(QStringLiteral("LeftBGImage")).toString(),
                      QStringLiteral("float_bt.png"), QStringLiteral("MyNewlauchImg.png")};
    for (const QVariant& tab : settings.value(QStringLiteral("Tabbar")).toList())
        names << tab.toMap().value(QStringLiteral("btn_default_pic")).toString()
              << tab.toMap().value(QStringLiteral("btn_selected_pic")).toString();
    for (const QVariant& row : settings.value(QStringLiteral("leftMenu")).toList())
        names << row.toMap().value(QStringLiteral("menuImage")).toString()
              << row.toMap().value(QStringLiteral("menuRightImage")).toString();
    for (const QVariant& item : settings.value(QStringLiteral("floatMenuList")).toList())
        names << item.toMap().value(QStringLiteral("floatMenuItemImage")).toString();
    const QJsonObject device = readJsonObject(kExample + QStringLiteral("/device.json"));
    names << device.value(QStringLiteral("camera")).toString()
          << device.value(QStringLiteral("recognition"))
                 .toObject()
                 .value(QStringLiteral("picture"))
                 .toString();
    // A bar button that a page gives a function code without a picture shows the bundle's
    // picture for that code.
    const QRegularExpression barCode(QStringLiteral(R"re(funcNum"?: ["'](\d+)["'])re"));
    QSet<QString> codes;
    for (const QString& text : pageTexts())
        codes.unite(matches(text, barCode));
    EXPECT_FALSE(codes.isEmpty());
    for (const QString& code : std::as_const(codes))
        names << code + QStringLiteral("navBtn.png");
    for (const char* list : {"Tabbar", "leftMenu", "floatMenuList"})
        EXPECT_FALSE(settings.value(QString::fromLatin1(list)).toList().isEmpty()) << list;
    for (const QString& name : std::as_const(names))
        EXPECT_TRUE(bundleHas(name)) << '"' << name.toStdString() << '"';
}
