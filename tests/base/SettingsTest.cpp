/*
 * Follows the settings from the bundle's encrypted Setting.txt to typed values: Base64 and cipher,
 * property list, cached dictionary, and the readers for switches, numbers and colours. A test
 * usually turns a map into XML, encrypts it and puts it into a TempApp's bundle, then looks values
 * up through GetPlist or settings. Loaded settings stay cached, so the way a file is written
 * matters: after writeBundleFile() the next lookup reads afresh, whereas TempApp::writeFile()
 * changes only the bytes on disk. The two SettingValues tests call the readers directly and need
 * no file.
 */
#include "BaseFixtures.h"

#include "SettingsKey.h"
#include "base/SettingsCipher.h"
#include "support/Wait.h"

#include <QDirIterator>
#include <QProcess>

using base_testing::TempApp;

namespace {

// Holds a value that only the decrypted text contains, to find leaks of it.
const QString kSecret = QStringLiteral("secret-7f3a9c-\u5bc6");

// The switch is stored as the text "1", not as a bool. The tab list belongs to it, since without
// tabs the bottom menu reads as off.
QVariantMap sampleSettings() {
    return {{QStringLiteral("buildVersion"), QStringLiteral("2.3.1")},
            {QStringLiteral("is_bottom_menu"), QStringLiteral("1")},
            {QStringLiteral("WXAppSecret"), kSecret},
            {QStringLiteral("Tabbar"),
             QVariantList{QVariantMap{{QStringLiteral("btn_txt"), QStringLiteral("首页")},
                                      {QStringLiteral("btn_url"), QStringLiteral("http://a/")}}}}};
}

// Encrypts a file the way a customer build's Setting.txt is made, with the openssl command.
QByteArray opensslEncrypt(const QByteArray& plain, const QByteArray& key, const QByteArray& iv) {
    QProcess process;
    // -K and -iv take hex and use the key as it is, so there is no password derivation and no salt
    // in front of the output. -a gives Base64 broken into lines.
    process.start(QStringLiteral("openssl"),
                  {QStringLiteral("enc"), QStringLiteral("-aes-128-cbc"), QStringLiteral("-a"),
                   QStringLiteral("-K"), QString::fromLatin1(key.toHex()), QStringLiteral("-iv"),
                   QString::fromLatin1(iv.toHex())});
    process.write(plain);
    // openssl reads until its input ends and would not finish with the channel open.
    process.closeWriteChannel();
    EXPECT_TRUE(
        testing_support::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// Key and IV come from macros at compile time, so these tests follow whatever the build was given.
QByteArray buildKey() {
    return QByteArrayLiteral(APPSHELL_SETTINGS_KEY);
}
QByteArray buildIv() {
    return QByteArrayLiteral(APPSHELL_SETTINGS_IV);
}

} // namespace

TEST(SettingsCipher, DecryptsWhatOpensslMadeUnderTheBuildKey) {
    const QByteArray plain = plist::toXml(sampleSettings());
    const QByteArray text = opensslEncrypt(plain, buildKey(), buildIv());
    ASSERT_GT(text.count('\n'), 1) << "openssl wraps its Base64 lines; the test needs that";

    // The line ends that openssl put into the Base64 must not disturb the decoding.
    EXPECT_EQ(GetPlist::decryptWithText(text), plain);

    QByteArray starred = text;
    // A single foreign character must make the whole text fail instead of being skipped.
    starred.insert(text.size() / 2, '*');
    EXPECT_EQ(GetPlist::decryptWithText(starred), std::nullopt);

    // And the whole read: that file as the bundle's Setting.txt.
    TempApp app;
    app.writeBundleFile(QStringLiteral("Setting.txt"), text);
    EXPECT_EQ(settings::text(QStringLiteral("buildVersion")), QStringLiteral("2.3.1"));
    EXPECT_EQ(settings::text(QStringLiteral("WXAppSecret")), kSecret);
}

TEST(SettingsCipher, RejectsTextThatIsNotStrictBase64OfThisBuildsCipher) {
    const QByteArray plain = "<plist><dict/></plist>";
    const QByteArray good = settings_cipher::encrypt(plain);
    ASSERT_EQ(settings_cipher::decrypt(good), plain);
    // simplified() turns any line ends into single spaces, which are then removed, leaving one
    // unbroken line to cut and patch.
    const QByteArray compact = good.simplified().replace(' ', "");
    // The 22 plain bytes fill two cipher blocks of 16; 32 bytes make 44 Base64 characters, the
    // last of them "=".
    ASSERT_TRUE(compact.endsWith('=')) << "the cases below need a padded text";

    QByteArray spaced;
    // Five kinds of white space after every character, also after the padding.
    for (char c : compact)
        spaced += c + QByteArrayLiteral(" \t\r\v\f");
    EXPECT_EQ(settings_cipher::decrypt(spaced), plain) << "white space is skipped";

    QByteArray urlSafe = compact;
    urlSafe.replace('+', '-').replace('/', '_');
    // Made with the right IV, so the key is the only difference.
    const QByteArray otherKey = opensslEncrypt(plain, "0123456789abcdef", buildIv());
    // Each text breaks one rule and must give no result at all, not a partial one. Doubling the
    // text puts its "=" in the middle. The last case keeps 32 characters, which decode to 24
    // bytes, not a whole number of 16-byte blocks.
    const struct {
        const char* why;
        QByteArray text;
    } cases[] = {
        {"empty", ""},
        {"padding missing", compact.left(compact.indexOf('='))},
        {"padding in the middle", compact + compact},
        {"a stray character", compact.left(4) + '.' + compact.mid(4)},
        {"a NUL", compact.left(4) + '\0' + compact.mid(4)},
        {"another key", otherKey},
        {"cut short by a block", settings_cipher::encrypt(QByteArray(40, 'x')).left(32)},
    };
    for (const auto& c : cases) {
        // A URL-safe text only differs when the Base64 holds '+' or '/'.
        EXPECT_EQ(settings_cipher::decrypt(c.text), std::nullopt) << c.why;
    }
    if (urlSafe != compact) {
        EXPECT_EQ(settings_cipher::decrypt(urlSafe), std::nullopt) << "URL-safe alphabet";
    }

    // Decrypts, but the plain bytes are not UTF-8, also when only the last character is cut.
    EXPECT_EQ(GetPlist::decryptWithText(settings_cipher::encrypt("\xff\xfe<plist/>")),
              std::nullopt);
    // E4 B8 starts a three-byte UTF-8 character whose last byte is missing.
    EXPECT_EQ(GetPlist::decryptWithText(settings_cipher::encrypt("<plist/>\xe4\xb8")),
              std::nullopt);
}

TEST(Settings, BottomMenuIsOffWithoutTabs) {
    // In every case the file still says "1" for is_bottom_menu, and it must read as off all the
    // same.
    const struct {
        const char* why;
        QVariant tabbar;
    } cases[] = {
        {"missing", QVariant()},
        {"an empty list", QVariantList()},
        {"not a list", QStringLiteral("home")},
    };
    for (const auto& c : cases) {
        TempApp app;
        QVariantMap values = sampleSettings();
        values.remove(QStringLiteral("Tabbar"));
        // An invalid QVariant stands for leaving the key out altogether.
        if (c.tabbar.isValid()) values.insert(QStringLiteral("Tabbar"), c.tabbar);
        app.writeBundleFile(QStringLiteral("Setting.txt"),
                            settings_cipher::encrypt(plist::toXml(values)));

        const QVariant menu = GetPlist::getObjectFormKey(QStringLiteral("is_bottom_menu"));
        // The forced value is a real bool, while the stored one is text. With tabs present, as
        // checked below, the text "1" comes back unchanged.
        EXPECT_EQ(menu.typeId(), QMetaType::Bool) << c.why;
        EXPECT_FALSE(settings::isOn(QStringLiteral("is_bottom_menu"))) << c.why;
        // The rest of the file must stay usable when the menu is forced off.
        EXPECT_EQ(settings::text(QStringLiteral("buildVersion")), QStringLiteral("2.3.1")) << c.why;
    }

    TempApp withTabs;
    withTabs.writeBundleFile(QStringLiteral("Setting.txt"),
                             settings_cipher::encrypt(plist::toXml(sampleSettings())));
    EXPECT_EQ(GetPlist::getObjectFormKey(QStringLiteral("is_bottom_menu")),
              QVariant(QStringLiteral("1")));
    EXPECT_EQ(settings::list(QStringLiteral("Tabbar")).size(), 1);
}

TEST(Settings, FallsBackToAnEarlierVersionsPlainFileOnlyWhenTheShippedOneFails) {
    TempApp app;
    // Where the fallback is looked for: a property list in plain XML, without the cipher.
    const QString leftBehind = app.dataDir() + QStringLiteral("/Documents/setting.plist");
    const QByteArray oldPlain =
        plist::toXml(QVariantMap{{QStringLiteral("buildVersion"), QStringLiteral("1.0")}});
    TempApp::writeFile(leftBehind, oldPlain);

    // A good shipped file wins.
    app.writeBundleFile(QStringLiteral("Setting.txt"),
                        settings_cipher::encrypt(plist::toXml(sampleSettings())));
    EXPECT_EQ(settings::text(QStringLiteral("buildVersion")), QStringLiteral("2.3.1"));

    // Each file fails at a different stage: Base64, parsing, the type of the root, and NUL
    // characters in a key or a string. The last three do decrypt and are still refused as a whole.
    const struct {
        const char* why;
        QByteArray shipped;
    } damaged[] = {
        {"damaged Base64", "not*base64"},
        {"not a property list", settings_cipher::encrypt("just text")},
        {"a list at the root", settings_cipher::encrypt(plist::toXml(QVariantList{1, 2}))},
        // Binary lists whose UTF-16 text holds a NUL: {"\u00e9\0b": "x"} and {"a": "\u00e9\0y"}.
        {"a NUL inside a key", settings_cipher::encrypt(QByteArray::fromHex(
                                   "62706c6973743030d101026300e9000000625178080b120000000000"
                                   "000101000000000000000300000000000000000000000000000014"))},
        {"a NUL inside a string", settings_cipher::encrypt(QByteArray::fromHex(
                                      "62706c6973743030d1010251616300e900000079080b0d0000000000"
                                      "000101000000000000000300000000000000000000000000000014"))},
    };
    for (const auto& c : damaged) {
        app.writeBundleFile(QStringLiteral("Setting.txt"), c.shipped);
        // The shipped sample says 2.3.1, so "1.0" can only come from the old file.
        EXPECT_EQ(settings::text(QStringLiteral("buildVersion")), QStringLiteral("1.0")) << c.why;
        // The old file has no such key, so a switch that is on would be left over from the good
        // file read earlier.
        EXPECT_FALSE(settings::isOn(QStringLiteral("is_bottom_menu"))) << c.why;
    }
    QFile file(leftBehind);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), oldPlain) << "the fallback file is only read";
}

TEST(Settings, WithNothingReadableEveryLookupIsMissingAndTriesAgain) {
    TempApp app;
    app.writeBundleFile(QStringLiteral("Setting.txt"), "garbage");
    EXPECT_TRUE(GetPlist::getDicWithPlist().isEmpty());
    EXPECT_FALSE(GetPlist::getObjectFormKey(QStringLiteral("buildVersion")).isValid());
    EXPECT_FALSE(settings::isOn(QStringLiteral("is_bottom_menu")));
    // A missing number reads as 0, which callers can't tell from a stored 0.
    EXPECT_EQ(settings::integer(QStringLiteral("todayOpenNumber")), 0);

    // Nothing was cached, so a readable file found later is used.
    TempApp::writeFile(app.bundleDir() + QStringLiteral("/Setting.txt"),
                       settings_cipher::encrypt(plist::toXml(sampleSettings())));
    // The file was replaced with writeFile(), which leaves any cache alone, so this value shows
    // that the failed reads above were not remembered.
    EXPECT_EQ(settings::text(QStringLiteral("buildVersion")), QStringLiteral("2.3.1"));
}

TEST(Settings, ReadsOncePerLaunchAndLeavesNoPlainTextBehind) {
    TempApp app;
    app.writeBundleFile(QStringLiteral("Setting.txt"),
                        settings_cipher::encrypt(plist::toXml(sampleSettings())));
    const QVariantMap first = GetPlist::getDicWithPlist();
    ASSERT_FALSE(first.isEmpty());

    // Replacing the file within a launch changes nothing.
    TempApp::writeFile(app.bundleDir() + QStringLiteral("/Setting.txt"), "garbage");
    // The file on disk is garbage by now, so an equal map can only come from the cache.
    EXPECT_EQ(GetPlist::getDicWithPlist(), first);
    EXPECT_EQ(settings::text(QStringLiteral("WXAppSecret")), kSecret);

    // Searches everything under the app's root, hidden files included, after the settings have
    // been loaded. A plain copy written along the way would contain the secret and be found.
    QDirIterator files(app.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(kSecret.toUtf8())) << file.fileName().toStdString();
    }
}

TEST(SettingValues, ReadersTypeTextAsTheKeyListSays) {
    // The readers skip leading white space and take the longest number at the start. For "1.5e2x"
    // the integer reader stops at the point and gives 1, while the number reader takes the
    // exponent and gives 150. A switch goes by the integer part, so "0.8" is off and "-2" is on.
    const struct {
        QVariant value;
        bool on;
        qint64 integer;
        double number;
    } cases[] = {
        {QStringLiteral("1"), true, 1, 1.0},
        {QStringLiteral("0"), false, 0, 0.0},
        {QStringLiteral("  +007"), true, 7, 7.0},
        {QStringLiteral("-2"), true, -2, -2.0},
        {QStringLiteral("000"), false, 0, 0.0},
        // A switch reads "true" and "YES" as on, an integer reads them as 0.
        {QStringLiteral("true"), true, 0, 0.0},
        {QStringLiteral("YES"), true, 0, 0.0},
        {QStringLiteral("no"), false, 0, 0.0},
        {QStringLiteral("0.8"), false, 0, 0.8},
        {QStringLiteral(" 12abc"), true, 12, 12.0},
        {QStringLiteral("1.5e2x"), true, 1, 150.0},
        {QStringLiteral(".5"), false, 0, 0.5},
        {QStringLiteral(""), false, 0, 0.0},
        {QVariant(), false, 0, 0.0},
        {QVariant(false), false, 0, 0.0},
        {QVariant(true), true, 1, 1.0},
    };
    for (const auto& c : cases) {
        const std::string text = c.value.toString().toStdString();
        EXPECT_EQ(setting::isOn(c.value), c.on) << text;
        EXPECT_EQ(setting::integer(c.value), c.integer) << text;
        EXPECT_DOUBLE_EQ(setting::number(c.value), c.number) << text;
    }
    // A list is not turned into text; the result is an empty string.
    EXPECT_EQ(setting::text(QVariantList{QStringLiteral("x")}), QString());
}

TEST(SettingValues, DirectColourParsesTheDigitsOnly) {
    // Two hex digits per channel: FF, 80, 00 give 255, 128, 0. Parsing ends at the first character
    // that is no hex digit, so "0000ffzz" is blue and "#FF0000" yields 0, an opaque black. Empty
    // text is different: it gives a fully transparent colour.
    const struct {
        QString text;
        QColor colour;
    } cases[] = {
        {QStringLiteral("FF8000"), QColor(255, 128, 0)},
        {QStringLiteral("ff8000"), QColor(255, 128, 0)},
        {QStringLiteral("0000ffzz"), QColor(0, 0, 255)},
        // Readers that parse the digits directly see a "#" as the end: black.
        {QStringLiteral("#FF0000"), QColor(0, 0, 0)},
        {QStringLiteral(""), QColor(0, 0, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(setting::directColour(c.text), c.colour) << c.text.toStdString();
    EXPECT_EQ(setting::directColour(QVariant()), QColor(0, 0, 0, 0));
    // QColor stores alpha as an integer, so 0.5 may come back slightly off.
    EXPECT_NEAR(setting::directColour(QStringLiteral("FFFFFF"), 0.5).alphaF(), 0.5, 0.01);
}
