// appshell-pack: an app folder becomes a bundle with its settings encrypted.

#include "base/Plist.h"
#include "base/SettingsCipher.h"
#include "support/Wait.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the packing tool on folder `from` with `to` as its output, and returns its exit status with
// all it wrote to standard error, so a test can check both and print the tool's own words when it
// fails.
std::pair<int, QByteArray> pack(const QString& from, const QString& to) {
    QProcess process;
    process.start(QStringLiteral(APPSHELL_PACK), {from, to});
    testing_support::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20000);
    return {process.exitCode(), process.readAllStandardError()};
}

// ASSERT_TRUE returns from the function it stands in, so this helper must return void, and a
// failed open ends only the helper, not the test that called it. QFile creates no folders: the
// parent of `path` must exist, hence the mkpath before a.html is written.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(Pack, EncryptsTheSettingsAndCopiesTheRest) {
    QTemporaryDir app, out;
    const QVariantMap settings{{QStringLiteral("MainUrl"), QStringLiteral("http://127.0.0.1/中")}};
    write(app.filePath(QStringLiteral("Setting.plist")), plist::toXml(settings));
    write(app.filePath(QStringLiteral("Info.plist")), plist::toXml(QVariantMap{}));
    QDir().mkpath(app.filePath(QStringLiteral("LocalResource")));
    write(app.filePath(QStringLiteral("LocalResource/a.html")), "<p>a</p>");

    const auto [status, err] = pack(app.path(), out.path());
    ASSERT_EQ(status, 0) << err.constData();
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("Setting.plist"))));
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("LocalResource/a.html"))));
    QFile text(out.filePath(QStringLiteral("Setting.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QByteArray cipher = text.readAll();
    EXPECT_FALSE(cipher.contains("MainUrl"));
    // The round trip must give back an equal map, including the Chinese character in the address.
    const auto plain = settings_cipher::decrypt(cipher);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plist::parseDictionary(*plain), settings);
}

TEST(Pack, RefusesAMalformedPropertyList) {
    struct Case {
        QByteArray settings;
        const char* says;
    };
    // The first text breaks off inside its dictionary; the second is a well-formed list whose root
    // is an array.
    const Case cases[] = {
        {"<plist><dict><key>a</key>", "Setting.plist is not a property list"},
        {plist::toXml(QVariantList{QStringLiteral("x")}), "root is a dictionary"},
    };
    for (const Case& c : cases) {
        QTemporaryDir app, out;
        write(app.filePath(QStringLiteral("Setting.plist")), c.settings);
        const auto [status, err] = pack(app.path(), out.path());
        EXPECT_NE(status, 0);
        // Matching the message shows the tool refused for the expected reason and not for some
        // other failure.
        EXPECT_TRUE(err.contains(c.says)) << err.constData();
        EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("Setting.txt"))));
    }
}
