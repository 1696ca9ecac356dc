/*
 * Exercises reading, adding and picking contacts through a shared AddressBookTool, against either
 * a store kept in a JSON file or a fake one. The tool works on the store of the current platform,
 * and the system version set on the device decides which of two result formats it gives. Answers
 * may come inside the call or later through the event loop, so the tests collect them in handlers
 * and wait where needed. The picker tests click real widgets, and the last test checks how a
 * device profile turns JSON into permission and saving options.
 */
#include "SensorFakes.h"
#include "backends/linux/FileContactStore.h"
#include "backends/simulator/DeviceProfile.h"
#include "services/device/AddressBookTool.h"
#include "services/device/ContactPicker.h"
#include "support/Wait.h"
#include "ui/PhoneWindow.h"
#include "ui/StatusBar.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using platform::ContactsAuthorization;
using testing_support::waitUntil;

namespace {

AddressBookTool& tool() {
    return AddressBookTool::shareAddressBookTool();
}

/// A device whose contacts live in a file of a fresh data folder.
class ContactsFile : public testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("contacts.json"));
    std::unique_ptr<FileContactStore> store;
    SensorPlatform device{nullptr, nullptr};

    /// Installs a new store object on the file, as a restart of the app makes one.
    void restart(FileContactStore::Options options = {ContactsAuthorization::Authorized}) {
        // The platform holds a bare pointer and this assignment deletes the previous store, so the
        // pointer has to be set again at once.
        store = std::make_unique<FileContactStore>(path, options);
        platform::Platform::current().contacts = store.get();
    }
    void writeFile(const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray readFile() {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    /// The answer of an operation, waited for: some come through the event loop.
    QStringList run(const std::function<void(AddressBookTool::Handler)>& operation) {
        // A timeout is not reported here: the list just stays empty, and value(0) in the callers
        // then turns it into an empty string that their checks reject.
        QStringList answers;
        operation([&answers](const QString& a) { answers << a; });
        waitUntil([&] { return !answers.isEmpty(); }, 3000);
        return answers;
    }
    QString allContacts() {
        const QStringList answers = run([](auto h) { tool().getAllContacts(std::move(h)); });
        return answers.value(0);
    }
    QString add(const QJsonObject& contact) {
        return run([&](auto h) { tool().creatContact(APeople::fromJson(contact), std::move(h)); })
            .value(0);
    }
};

const QJsonObject kOBrien{{"lastName", "O'Brien"},
                          {"telNums", QJsonArray{"138"}},
                          {"workEmails", QJsonArray{"w@x"}},
                          {"homeEmails", QJsonArray{"h@x"}}};

} // namespace

TEST_F(ContactsFile, AddedContactIsReadBackAfterARestart) {
    for (const char* version : {"13.3", "8.4"}) {
        SCOPED_TRACE(version);
        // Without this the second version would find the contact left by the first, and the size
        // check below would see 2.
        QFile::remove(path);
        device.device.version = QString::fromLatin1(version);
        restart();
        EXPECT_EQ(add(kOBrien), "1");

        // A new store object knows the contact only if it was written to the file.
        restart();
        const QJsonDocument read = QJsonDocument::fromJson(allContacts().toUtf8());
        ASSERT_TRUE(read.isArray());
        ASSERT_EQ(read.array().size(), 1);
        const QJsonObject person = read.array().at(0).toObject();
        EXPECT_EQ(person.value("lastName"), "O'Brien");
        EXPECT_EQ(person.value("telNums"), QJsonArray({"138"}));
        // Home and work addresses, separate keys on input, come back as one list with home first.
        EXPECT_EQ(person.value("emails"), QJsonArray({"h@x", "w@x"}));
        // The old address book has no first name to give; the framework gives an empty one.
        EXPECT_EQ(person.contains("firstName"), QByteArray(version) == "13.3");

        // The tool's answer carries no labels, so the store is asked directly. A number added
        // without a label is filed as mobile.
        const platform::ContactFetch stored = store->fetchAll();
        ASSERT_EQ(stored.contacts.size(), 1);
        EXPECT_EQ(stored.contacts[0].emailAddresses,
                  QList<platform::LabeledValue>({{"home", "h@x"}, {"work", "w@x"}}));
        EXPECT_EQ(stored.contacts[0].phoneNumbers,
                  QList<platform::LabeledValue>({{"mobile", "138"}}));
    }
}

TEST_F(ContactsFile, ContactsKeepTheirOrder) {
    restart();
    // The names are out of alphabetical order, so sorting on save or on read would show.
    for (const char* name : {"Zhao", "Qian", "Sun"})
        ASSERT_EQ(add({{"lastName", name}}), "1");
    restart();
    QStringList names;
    for (const QJsonValue& p : QJsonDocument::fromJson(allContacts().toUtf8()).array())
        names << p.toObject().value("lastName").toString();
    EXPECT_EQ(names, QStringList({"Zhao", "Qian", "Sun"}));
}

// Before 9 the address book answered "1" for any save once access was granted.
TEST_F(ContactsFile, RefusedSaveAnswersZeroAndKeepsTheFile) {
    // Valid JSON, but 42 is no contact. Writing back only the readable Li and the new contact
    // would lose the rest, so the save is refused and the bytes stay as they were.
    const QByteArray unreadable = "[{\"familyName\": \"Li\"}, 42]";
    for (const char* version : {"13.3", "8.4"}) {
        SCOPED_TRACE(version);
        device.device.version = QString::fromLatin1(version);

        QFile::remove(path);
        restart({ContactsAuthorization::Authorized, true, /*saveFails=*/true});
        EXPECT_EQ(add(kOBrien), "0");
        EXPECT_FALSE(QFile::exists(path));

        // A file the store cannot read whole is not replaced by what it could read.
        writeFile(unreadable);
        restart();
        EXPECT_EQ(add(kOBrien), "0");
        EXPECT_EQ(readFile(), unreadable);
    }
}

TEST_F(ContactsFile, ReadingFollowsTheSystemVersionAndKeepsWhatCameBeforeABreak) {
    // The first entry holds an empty number and an empty email; the second has text where a list
    // of numbers belongs. Reading stops there: Mei is kept, and the well-formed third entry is not
    // reached.
    writeFile(R"([
        {"givenName": "Mei", "phoneNumbers": [{"label": "mobile", "value": ""},
                                              {"label": "home", "value": "139"}],
         "emailAddresses": [{"label": "home", "value": ""}]},
        {"givenName": "Broken", "phoneNumbers": "139"},
        {"givenName": "Never read"}
    ])");
    restart();
    struct Case {
        const char* version;
        const char* expected;
    };
    // Of the two numbers, 13.3 gives only 139 and also drops the empty email, while 8.4 keeps the
    // empty values. For the missing family name 13.3 writes an empty lastName and 8.4 leaves the
    // key out.
    for (const Case& c : {
             Case{"13.3", R"([{"emails":[],"firstName":"Mei","lastName":"","telNums":["139"]}])"},
             Case{"8.4", R"([{"emails":[""],"firstName":"Mei","telNums":["","139"]}])"},
         }) {
        device.device.version = QString::fromLatin1(c.version);
        EXPECT_EQ(allContacts(), QString::fromLatin1(c.expected)) << c.version;
    }
}

TEST(Contacts, NoAnswerWithoutAccess) {
    struct Case {
        const char* name;
        ContactsAuthorization status;
        platform::ContactStore::AccessAnswer reply;
    };
    // The two decided states carry a reply that would grant access, so acting on it despite the
    // decision would show up as an answer. The last case pairs a grant with an error, and the
    // error has to win.
    const Case cases[] = {
        {"denied", ContactsAuthorization::Denied, {true, std::nullopt}},
        {"restricted", ContactsAuthorization::Restricted, {true, std::nullopt}},
        {"refused when asked", ContactsAuthorization::NotDetermined, {false, std::nullopt}},
        {"request failed", ContactsAuthorization::NotDetermined, {true, QStringLiteral("busy")}},
    };
    ui::Screen presenter;
    for (const Case& c : cases) {
        FakeContactStore store;
        store.status = c.status;
        store.reply = c.reply;
        store.contacts = {{"Mei", "Li", {}, {}, {}}};
        SensorPlatform device(&store, nullptr);
        int answers = 0;
        const auto count = [&answers](const QString&) { ++answers; };
        tool().getAllContacts(count);
        tool().creatContact(APeople::fromJson(kOBrien), count);
        tool().getPhoneNumberOnViewController(&presenter, count);
        // Each of the three operations asks on its own while the status is undecided; with a
        // decided status no request is expected.
        const int asked = c.status == ContactsAuthorization::NotDetermined ? 3 : 0;
        // Checking for silence too early would prove nothing, so the wait runs until the replies
        // are in, and the event pass after it lets through what they queued.
        ASSERT_TRUE(waitUntil([&] { return store.requestsAnswered == asked; })) << c.name;
        QCoreApplication::processEvents();
        EXPECT_EQ(answers, 0) << c.name;
        EXPECT_EQ(store.saves, 0) << c.name;
        EXPECT_EQ(presenter.presentedScreen(), nullptr) << c.name;
    }
}

TEST(Contacts, AnUndecidedUserIsAskedAndAnsweredLater) {
    FakeContactStore store;
    store.status = ContactsAuthorization::NotDetermined;
    store.contacts = {{"Mei", "Li", {}, {}, {}}};
    SensorPlatform device(&store, nullptr);
    QStringList answers;
    tool().getAllContacts([&answers](const QString& a) { answers << a; });
    EXPECT_TRUE(answers.isEmpty()); // the request answers through the event loop
    ASSERT_TRUE(waitUntil([&] { return !answers.isEmpty(); }));
    EXPECT_EQ(answers,
              QStringList({R"([{"emails":[],"firstName":"Mei","lastName":"Li","telNums":[]}])"}));
}

TEST(Contacts, TheStoreAsksOnceAndAnswersFromTheProfile) {
    for (bool grant : {true, false}) {
        FileContactStore store(QString(), {ContactsAuthorization::NotDetermined, grant, false});
        // Empty means not answered yet, which a plain bool could not tell from a refusal.
        std::optional<bool> granted;
        store.requestAccess([&](platform::ContactStore::AccessAnswer a) { granted = a.granted; });
        EXPECT_FALSE(granted.has_value()); // never inside the call
        ASSERT_TRUE(waitUntil([&] { return granted.has_value(); }));
        EXPECT_EQ(*granted, grant);
        EXPECT_EQ(store.authorizationStatus(),
                  grant ? ContactsAuthorization::Authorized : ContactsAuthorization::Denied);
    }
}

namespace {

/// A window with a screen to present the picker over, and two contacts in the store.
class Picker : public testing::Test {
protected:
    FakeContactStore store;
    SensorPlatform device{&store, nullptr};
    ui::PhoneWindow window;
    ui::Screen* root = new ui::Screen;

    void SetUp() override {
        store.contacts = {
            {"Mei", "Li", {{"mobile", "138"}}, {}, {}},
            {"Lei", "Wang", {{"mobile", "139"}, {"home", ""}}, {{"work", "w@x"}}, {}}};
        window.setRootScreen(root);
        window.show();
    }
    // A presented picker may not be ready for clicks yet, so the wait goes on until it has
    // appeared. The cast gives null while no picker is presented, which keeps the condition false.
    ContactPicker* openPicker(AddressBookTool::Handler handler) {
        tool().getPhoneNumberOnViewController(root, std::move(handler));
        ContactPicker* picker = nullptr;
        waitUntil([&] {
            picker = qobject_cast<ContactPicker*>(root->presentedScreen());
            return picker && picker->isAppeared();
        });
        return picker;
    }
    void waitForDismissal() {
        // Both parts are needed: the picker has to be gone and the screen beneath it has to be
        // back in the appeared state.
        ASSERT_TRUE(waitUntil([&] { return !root->presentedScreen() && root->isAppeared(); }));
    }
};

} // namespace

// A later operation takes the handler: the pick goes to its caller, not to the picker's.
TEST_F(Picker, PickedContactGoesToTheLatestCaller) {
    QStringList first, second;
    ContactPicker* picker = openPicker([&first](const QString& a) { first << a; });
    ASSERT_TRUE(picker);
    tool().getAllContacts([&second](const QString& a) { second << a; });
    // The list is answered inside the call, so there is no wait. It takes the first place in
    // second, and the pick will take the next.
    ASSERT_EQ(second.size(), 1);

    auto* list = picker->findChild<QListWidget*>("contactList");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 2);
    // Item rectangles are in viewport coordinates and the viewport receives the list's mouse
    // events, so the click goes there and not to the list widget. Row 1 is Lei Wang.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    waitForDismissal();
    EXPECT_TRUE(first.isEmpty());
    ASSERT_EQ(second.size(), 2);
    EXPECT_TRUE(second[1].contains('\n')); // indented, as the page's side expects
    // One object, not the array that getAllContacts gives. Wang's empty home number is left out,
    // and comparing parsed JSON ignores key order and spacing.
    EXPECT_EQ(QJsonDocument::fromJson(second[1].toUtf8()).object(),
              QJsonObject({{"firstName", "Lei"},
                           {"lastName", "Wang"},
                           {"telNums", QJsonArray{"139"}},
                           {"emails", QJsonArray{"w@x"}}}));
}

// On a notched phone the status bar is 44 points tall: the picker's bar starts below it, and
// the list below the bar.
TEST_F(Picker, TheBarSitsBelowTheStatusBar) {
    ContactPicker* picker = openPicker([](const QString&) {});
    ASSERT_TRUE(picker);
    auto* cancel = picker->findChild<QPushButton*>("cancelButton");
    ASSERT_TRUE(cancel);
    const QWidget* statusBar = window.statusBar();
    ASSERT_EQ(statusBar->height(), 44);
    // The button's own position is relative to its parent, so it is mapped to the window before it
    // is held against the bar's height.
    EXPECT_GE(cancel->mapTo(&window, QPoint(0, 0)).y(), statusBar->height());
    auto* list = picker->findChild<QListWidget*>("contactList");
    ASSERT_TRUE(list);
    EXPECT_GT(list->mapTo(picker, QPoint(0, 0)).y(), cancel->mapTo(picker, QPoint(0, 0)).y());
}

TEST_F(Picker, CancelAnswersNothing) {
    QStringList answers;
    ContactPicker* picker = openPicker([&answers](const QString& a) { answers << a; });
    ASSERT_TRUE(picker);
    auto* cancel = picker->findChild<QPushButton*>("cancelButton");
    ASSERT_TRUE(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    waitForDismissal();
    // One more pass through the event loop, so that an answer still queued at dismissal would be
    // caught.
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers.isEmpty());
}

TEST(ContactsProfile, PermissionAndSaving) {
    struct Case {
        const char* json;
        ContactsAuthorization permission;
        bool grantOnRequest;
        bool saveFails;
        const char* error;
    };
    // A setting left out keeps its default: with only the permission given as denied,
    // grantOnRequest stays true and saveFails false. The empty values in the failing rows are not
    // compared.
    const Case cases[] = {
        {"{}", ContactsAuthorization::NotDetermined, true, false, ""},
        {R"({"contacts": {"permission": "denied"}})", ContactsAuthorization::Denied, true, false,
         ""},
        {R"({"contacts": {"permission": "notDetermined", "grantOnRequest": false,
                          "saveFails": true}})",
         ContactsAuthorization::NotDetermined, false, true, ""},
        {R"({"contacts": {"permission": "restricted"}})", ContactsAuthorization::Restricted, true,
         false, ""},
        {R"({"contacts": {"permission": "yes"}})",
         {},
         {},
         {},
         "\"contacts.permission\" must be one of"},
        {R"({"contacts": {"saveFails": "no"}})",
         {},
         {},
         {},
         "\"contacts.saveFails\" must be true or false"},
        {R"({"contacts": []})", {}, {}, {}, "\"contacts\" must be an object"},
    };
    for (const Case& c : cases) {
        QString error;
        const auto profile = DeviceProfile::parse(c.json, QString(), &error);
        // An empty error text marks a row that must parse, since its first character is the
        // terminator. For the other rows only the start of the message is compared, so the rest of
        // its wording can change.
        if (*c.error) {
            EXPECT_FALSE(profile) << c.json;
            EXPECT_TRUE(error.startsWith(QLatin1String(c.error))) << qPrintable(error);
            continue;
        }
        ASSERT_TRUE(profile) << qPrintable(error);
        EXPECT_EQ(profile->contacts.permission, c.permission) << c.json;
        EXPECT_EQ(profile->contacts.grantOnRequest, c.grantOnRequest) << c.json;
        EXPECT_EQ(profile->contacts.saveFails, c.saveFails) << c.json;
    }
}
