/*
 * Covers the file-backed basics of the app: finding files in the bundle, the data folder and its
 * subfolders, stored defaults and the journal. Tests that touch the disk start from a TempApp,
 * which points the process-wide bundle and folders at a temporary directory, so it has to be
 * constructed before Bundle::main or Folders::current is used. Results are mostly checked from
 * outside the object under test, by reading the file again, opening a second object on the same
 * path or looking at whether a file exists.
 */
#include "BaseFixtures.h"

#include "base/Journal.h"
#include "base/UserDefaults.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using base_testing::TempApp;

TEST(Bundle, FindsOnlyFilesInsideTheBundle) {
    TempApp app;
    app.writeBundleFile(QStringLiteral("Setting.txt"), "x");
    QDir(app.bundleDir()).mkpath(QStringLiteral("LocalResource"));
    app.writeBundleFile(QStringLiteral("LocalResource/replace.txt"), "y");
    // Placed beside the bundle folder, so the paths below that climb out lead to a file that
    // really exists. Their rejection therefore comes from where they point, not from a missing
    // file.
    TempApp::writeFile(app.root() + QStringLiteral("/outside.txt"), "z");

    // Taken after the writes, because writeBundleFile installs the main bundle anew.
    const Bundle& bundle = Bundle::main();
    EXPECT_EQ(bundle.bundleFilePath(QStringLiteral("Setting.txt")),
              app.bundleDir() + QStringLiteral("/Setting.txt"));
    EXPECT_FALSE(bundle.bundleFilePath(QStringLiteral("LocalResource/replace.txt")).isEmpty());
    // Two relative paths that climb out, an absolute path, a folder in place of a file, a missing
    // name and a null one. The second climbs through a real subfolder, so checking just the start
    // of the name would let it pass.
    for (const QString& name :
         {QStringLiteral("../outside.txt"), QStringLiteral("LocalResource/../../outside.txt"),
          app.root() + QStringLiteral("/outside.txt"), QStringLiteral("LocalResource"),
          QStringLiteral("missing.png"), QString()}) {
        EXPECT_TRUE(bundle.bundleFilePath(name).isEmpty()) << name.toStdString();
        EXPECT_TRUE(bundle.resourcePath(name).isEmpty()) << name.toStdString();
    }
}

TEST(Bundle, ReadsItsInfoDictionary) {
    TempApp app;
    EXPECT_TRUE(Bundle::main().infoDictionary().isEmpty()) << "no Info.plist yet";
    app.writeInfo({{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.shop")},
                   {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("3.1")}});
    EXPECT_EQ(Bundle::main().bundleIdentifier(), QStringLiteral("com.example.shop"));
    EXPECT_EQ(Bundle::main().shortVersion(), QStringLiteral("3.1"));

    // Well-formed plist whose root is an array; the lookup must give an empty dictionary rather
    // than keep the values read before.
    app.writeBundleFile(QStringLiteral("Info.plist"), "<plist><array/></plist>");
    EXPECT_TRUE(Bundle::main().infoDictionary().isEmpty()) << "a root that is no dictionary";
}

TEST(Folders, MakesAPrivateDataFolderWithThePhonesSubfolders) {
    TempApp app;
    const Folders& folders = Folders::current();
    // The fixture creates the bundle folder but not this one, so its existence and permissions are
    // the work of Folders::setCurrent.
    EXPECT_EQ(folders.data(), app.dataDir());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Masks out the owner's bits; what is left must be empty, meaning no access for group or
    // others.
    EXPECT_EQ(QFileInfo(folders.data()).permissions() & others, QFile::Permissions());
    for (const QString& sub : {folders.documents(), folders.library(), folders.caches(),
                               folders.preferences(), folders.tmp(), folders.device()})
        EXPECT_TRUE(QFileInfo(sub).isDir()) << sub.toStdString();
    EXPECT_TRUE(folders.caches().startsWith(folders.library()));

    // A regular file can't have children, so creating the folder fails whatever rights the user
    // running the test has.
    TempApp::writeFile(app.root() + QStringLiteral("/file"), "");
    EXPECT_FALSE(Folders::setCurrent(app.root() + QStringLiteral("/file/data")));
}

TEST(Folders, TheDefaultFolderIsOnePlainNameUnderTheUsersData) {
    const QString base = Folders::defaultDataDirectory(QStringLiteral("com.example.shop"));
    EXPECT_TRUE(base.endsWith(QStringLiteral("/appshell/com.example.shop"))) << base.toStdString();
    const QString parent = QFileInfo(base).path();
    // Separators, a parent reference, nothing at all and a non-ASCII name: whatever the
    // identifier, the result must be a single folder directly under the same parent.
    for (const QString& identifier : {QStringLiteral("../../etc"), QStringLiteral("a/b"),
                                      QStringLiteral(".."), QString(), QStringLiteral("壳")}) {
        const QFileInfo folder(Folders::defaultDataDirectory(identifier));
        EXPECT_EQ(folder.path(), parent) << identifier.toStdString();
        // The parent check alone would miss this case: for a path ending in two dots,
        // QFileInfo::path still gives the part before them.
        EXPECT_NE(folder.fileName(), QStringLiteral(".."));
        // An empty name would likewise pass the parent check and put the app's data straight into
        // the shared folder.
        EXPECT_FALSE(folder.fileName().isEmpty());
    }
}

TEST(UserDefaults, KeepsTypedValuesInAFileThatOutlivesTheProcess) {
    TempApp app;
    const QString path = app.dataDir() + QStringLiteral("/Library/Preferences/test.plist");
    {
        // The inner scope ends this object's life, so the values read below can come only from the
        // file.
        UserDefaults defaults(path);
        EXPECT_FALSE(defaults.object(QStringLiteral("missing")).isValid());
        EXPECT_EQ(defaults.string(QStringLiteral("missing")), std::nullopt);
        defaults.setObject(QStringLiteral("text"), QStringLiteral("12 apples"));
        defaults.setObject(QStringLiteral("flag"), true);
        defaults.setObject(QStringLiteral("count"), 7);
        defaults.setObject(QStringLiteral("gone"), QStringLiteral("x"));
        defaults.remove(QStringLiteral("gone"));
    }
    UserDefaults reread(path);
    EXPECT_EQ(reread.string(QStringLiteral("text")), QStringLiteral("12 apples"));
    // Number conversion takes the leading digits and stops at the first other character: "12
    // apples" gives 12.
    EXPECT_EQ(reread.integer(QStringLiteral("text")), 12);
    EXPECT_TRUE(reread.boolean(QStringLiteral("flag")));
    EXPECT_EQ(reread.integer(QStringLiteral("count")), 7);
    EXPECT_FALSE(reread.object(QStringLiteral("gone")).isValid());

    // A damaged file starts empty rather than failing.
    TempApp::writeFile(path, "not a plist");
    // A fresh object, because one that is already loaded would answer from memory.
    EXPECT_FALSE(UserDefaults(path).object(QStringLiteral("text")).isValid());
}

// Launches set some keys to what they hold already; only a change (or a write that failed)
// goes to the file.
TEST(UserDefaults, WritesOnlyChangesAndRetriesAFailedWrite) {
    TempApp app;
    // Library exists but Later doesn't, which makes the first write fail without touching
    // permissions.
    const QString folder = app.dataDir() + QStringLiteral("/Library/Later");
    const QString path = folder + QStringLiteral("/test.plist");
    UserDefaults defaults(path);
    defaults.setObject(QStringLiteral("flag"), true); // the folder is not there: nothing written
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The value equals the one in memory, so comparing values alone would skip this write; the
    // failed attempt has to be remembered.
    defaults.setObject(QStringLiteral("flag"), true);
    ASSERT_TRUE(QFile::exists(path)) << "the failed write was not tried again";

    // Deleting the file behind the object's back turns its existence into a test for writing: it
    // comes back only if something is saved.
    ASSERT_TRUE(QFile::remove(path));
    defaults.setObject(QStringLiteral("flag"), true);
    defaults.remove(QStringLiteral("absent"));
    EXPECT_FALSE(QFile::exists(path)) << "an unchanged value was written again";

    // Comparing by truth or by converted value would treat 1 and true as equal and lose the change
    // of type, so the type counts as part of the value.
    defaults.setObject(QStringLiteral("flag"), 1); // the same truth, another type
    ASSERT_TRUE(QFile::exists(path));
    // The int comes back as a 64-bit integer, not as the bool that was stored before.
    EXPECT_EQ(UserDefaults(path).object(QStringLiteral("flag")).typeId(),
              QMetaType::fromType<qlonglong>().id());
}

TEST(Journal, WritesOneFlushedJsonObjectALineWithTheCallFirst) {
    TempApp app;
    const QString path = app.root() + QStringLiteral("/journal.jsonl");
    journal::write(QJsonObject{{QStringLiteral("dropped"), true}}); // before open: dropped
    ASSERT_TRUE(journal::open(path));
    // The fields include their own "call" entry; the name passed as the first argument must win
    // over it.
    journal::call(QStringLiteral("alert"),
                  {{QStringLiteral("title"), QStringLiteral("提示")},
                   {QStringLiteral("buttons"), QJsonArray{QStringLiteral("OK")}},
                   {QStringLiteral("call"), QStringLiteral("spoofed")}});
    journal::call(QStringLiteral("resign"));
    // JSON escapes the line break inside the string, so the record still takes one physical line.
    journal::write(QJsonObject{{QStringLiteral("call"), QStringLiteral("openUrl")},
                               {QStringLiteral("url"), QStringLiteral("http://a/\n")}});

    QFile file(path); // read while the journal is still open: nothing waits in a buffer
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Three records, each ended by a line break, split into three lines and an empty rest. The
    // record written before open would have made it five.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[3].isEmpty());
    // QJsonObject keeps its keys sorted, which would put "buttons" ahead of "call", so this order
    // has to be produced on purpose.
    EXPECT_TRUE(lines[0].startsWith(R"({"call":"alert",)")) << lines[0].toStdString();
    const QJsonObject alert = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(alert.value(QStringLiteral("call")).toString(), QStringLiteral("alert"));
    EXPECT_EQ(alert.value(QStringLiteral("title")).toString(), QStringLiteral("提示"));
    EXPECT_EQ(lines[1], R"({"call":"resign"})");
    EXPECT_EQ(QJsonDocument::fromJson(lines[2]).object().value(QStringLiteral("url")).toString(),
              QStringLiteral("http://a/\n"));

    // The parent directories don't exist, and open reports failure instead of creating them.
    EXPECT_FALSE(journal::open(app.root() + QStringLiteral("/no/such/dir/j")));
}
