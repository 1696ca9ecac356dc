/*
 * Checks how the app's identifier is made, stored and reused, and how the first-open flag moves
 * from 1 to 0. The identifier tests swap an in-memory keychain into the current platform, and
 * UUID::resetForTesting plays the part of a new launch, clearing what the process remembers while
 * the keychain entries stay. Answers arrive through the event loop, so the fixture wraps the
 * asynchronous call in a wait. Comparing answers, entries and the write count then tells a value
 * read back from one made anew.
 */
#include "BaseFixtures.h"

#include "base/DeviceIdentity.h"
#include "base/UserDefaults.h"
#include "platform/Keychain.h"
#include "platform/Platform.h"
#include "support/Wait.h"

#include <QRegularExpression>
#include <QTimer>

using base_testing::TempApp;
using testing_support::waitUntil;

namespace {

/// A keychain in memory that answers through the event loop, and can be made to fail.
class FakeKeychain : public platform::Keychain {
public:
    QMap<QString, QByteArray> entries;
    bool readFails = false;
    bool writeFails = false;
    int writes = 0;

    // A read failure wins over an existing entry, so a test can hold an entry that is there but
    // can't be read. Without either, the item goes out as default-constructed, which stands for no
    // entry.
    void read(const QString& key, std::function<void(platform::KeychainItem)> done) override {
        platform::KeychainItem item;
        if (readFails)
            item.status = platform::KeychainItem::Status::Error;
        else if (entries.contains(key))
            item = {platform::KeychainItem::Status::Found, entries.value(key)};
        later([done, item] { done(item); });
    }
    void write(const QString& key, const QByteArray& data,
               std::function<void(bool)> done) override {
        // Counts attempts, refused ones included, so a count of 0 means that no write was even
        // tried.
        ++writes;
        if (!writeFails) entries.insert(key, data);
        // The result is fixed at the time of the call; changing writeFails before the callback
        // runs doesn't alter it.
        later([done, ok = !writeFails] { done(ok); });
    }
    void remove(const QString& key, std::function<void(bool)> done) override {
        entries.remove(key);
        later([done] { done(true); });
    }

private:
    // A zero timer runs the work on a later turn of the event loop, not inside the caller's stack.
    static void later(std::function<void()> work) {
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(work));
    }
};

class DeviceIdentity : public ::testing::Test {
protected:
    // The bundle identifier has to be in place first because the keychain key is built from it.
    // The reset comes last so that no identifier held from an earlier test answers in place of
    // this keychain.
    void SetUp() override {
        app.writeInfo({{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.shop")}});
        previous = platform::Platform::current().keychain;
        platform::Platform::current().keychain = &keychain;
        UUID::resetForTesting();
    }
    // The fake is a member of the fixture, so the platform must let go of its address before the
    // fixture is destroyed.
    void TearDown() override {
        platform::Platform::current().keychain = previous;
        UUID::resetForTesting();
    }

    /// getUUID's answer, which never comes inside the call.
    QString identifier() {
        // Shared with the callback, so an answer that comes after the wait has given up still has
        // somewhere valid to go.
        auto answer = std::make_shared<std::optional<QString>>();
        UUID::getUUID([answer](QString id) { *answer = id; });
        EXPECT_FALSE(answer->has_value());
        EXPECT_TRUE(waitUntil([&] { return answer->has_value(); }));
        // A timeout gives an empty string, which fails the format check in the tests.
        return answer->value_or(QString());
    }

    /// A new launch: the process forgets, the keychain keeps.
    static void relaunch() { UUID::resetForTesting(); }

    TempApp app;
    FakeKeychain keychain;
    platform::Keychain* previous = nullptr;
    // The bundle identifier from SetUp followed directly by the suffix, with no separator.
    const QString key = QStringLiteral("com.example.shopvorn");
};

bool looksLikeIdentifier(const QString& text) {
    // Upper-case hex in groups of 8-4-4-4-12; lower-case letters or surrounding braces don't
    // match.
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return pattern.match(text).hasMatch();
}

} // namespace

TEST_F(DeviceIdentity, IsMadeOnceAndKeptAcrossLaunches) {
    EXPECT_EQ(UUID::key(), key);
    const QString first = identifier();
    EXPECT_TRUE(looksLikeIdentifier(first)) << first.toStdString();
    EXPECT_EQ(keychain.entries.value(key), first.toUtf8());

    EXPECT_EQ(identifier(), first);
    relaunch();
    EXPECT_EQ(identifier(), first);
    // Three answers but one write: the second came from memory, the third from the keychain after
    // the relaunch.
    EXPECT_EQ(keychain.writes, 1);
}

TEST_F(DeviceIdentity, AnEntryFromAnEarlierVersionIsKept) {
    keychain.entries.insert(key, "0A1B2C3D-0000-4000-8000-00000000ABCD");
    EXPECT_EQ(identifier(), QStringLiteral("0A1B2C3D-0000-4000-8000-00000000ABCD"));
    EXPECT_EQ(keychain.writes, 0);
}

TEST_F(DeviceIdentity, AnEmptyOrUnreadableEntryIsReplaced) {
    // No bytes, bytes that aren't UTF-8, and text cut off inside a three-byte character.
    for (const QByteArray& stored :
         {QByteArray(""), QByteArray("\xff\xfe\x80"), QByteArray("0A1B\xe4\xb8")}) {
        // Without this, the identifier made in the previous round would be answered from memory
        // and the new entry left unread.
        relaunch();
        keychain.entries.insert(key, stored);
        const QString made = identifier();
        EXPECT_TRUE(looksLikeIdentifier(made)) << stored.toHex().toStdString();
        EXPECT_EQ(keychain.entries.value(key), made.toUtf8());
    }
}

TEST_F(DeviceIdentity, ABrokenKeychainNeitherOverwritesNorChangesTheAnswer) {
    keychain.entries.insert(key, "0A1B2C3D-0000-4000-8000-00000000ABCD");
    keychain.readFails = true;
    const QString held = identifier();
    EXPECT_TRUE(looksLikeIdentifier(held));
    EXPECT_EQ(identifier(), held) << "one value for the whole process";
    EXPECT_EQ(keychain.writes, 0);
    EXPECT_EQ(keychain.entries.value(key), "0A1B2C3D-0000-4000-8000-00000000ABCD");

    // The store refusing the new identifier still leaves one answer for this launch.
    relaunch();
    keychain.readFails = false;
    keychain.entries.clear();
    keychain.writeFails = true;
    const QString unsaved = identifier();
    EXPECT_EQ(identifier(), unsaved);
}

TEST_F(DeviceIdentity, CallsMadeBeforeTheFirstAnswerAgree) {
    // The loop doesn't wait between calls, so all three are pending before the first keychain
    // answer. If they each made their own identifier, the answers would differ.
    QStringList answers;
    for (int i = 0; i < 3; ++i)
        UUID::getUUID([&answers](QString id) { answers.append(id); });
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers.count(answers.first()), 3);
    EXPECT_EQ(keychain.entries.value(key), answers.first().toUtf8());
}

TEST(FirstOpen, IsOneOnTheFirstLaunchThenZeroForGood) {
    TempApp app;
    UserDefaults& defaults = UserDefaults::standard();
    // Clears the flag first, since the test starts from the state in which it was never saved.
    defaults.remove(QStringLiteral("firstOpen"));
    EXPECT_EQ(KeyChainStore::getFirstLoad(), std::nullopt);

    const QStringList expected{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")};
    for (const QString& flag : expected) {
        KeyChainStore::saveFirstLoad();
        EXPECT_EQ(KeyChainStore::getFirstLoad(), flag);
    }

    defaults.setObject(QStringLiteral("firstOpen"), QStringLiteral("2"));
    KeyChainStore::saveFirstLoad();
    EXPECT_EQ(KeyChainStore::getFirstLoad(), QStringLiteral("2")) << "other values stay";
}
