/*
 * Checks the colour, text and dictionary helpers against fixed inputs, with the weight on
 * malformed ones. Most cases are plain calls compared with an expected value, where an empty
 * optional or an invalid variant stands for a refusal. The text file case needs a live TempApp,
 * since it looks for its files below that object's data directory. The locale case changes a
 * process-wide setting and puts it back before it ends.
 */
#include "BaseFixtures.h"

#include "base/Colour.h"
#include "base/Dictionaries.h"
#include "base/Strings.h"

#include <QJsonDocument>

using base_testing::TempApp;

TEST(Colours, HexTextGivesAColourTheClearColourOrNothing) {
    // Fully transparent, and a real result: "#FFF" gives this colour, while "#FFFFF" gives no
    // colour at all.
    const QColor clear(0, 0, 0, 0);
    const struct {
        QString text;
        std::optional<QColor> expected;
    } cases[] = {
        {"ffffff", QColor(255, 255, 255)},
        {"#FFFFFF", QColor(255, 255, 255)},
        {"0xFFFFFF", QColor(255, 255, 255)},
        {" 00ff00\n", QColor(0, 255, 0)},
        {"0X#FF0000", QColor(255, 0, 0)},
        {"336699", QColor(0x33, 0x66, 0x99)},
        // A pair reads its digits up to the first other character.
        {"F G0 1", QColor(15, 0, 1)},
        {"#FFF", clear},
        {"", clear},
        {QString(), clear},
        {"#FFFFF", std::nullopt},
        {"#FFFFFFFF", std::nullopt},
        {"#0XFF0000", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto colour = colour::colorWithHexString(c.text, 1.0);
        // Must stop the test on a mismatch, because the comparison below dereferences the expected
        // value.
        ASSERT_EQ(colour.has_value(), c.expected.has_value()) << c.text.toStdString();
        if (colour) {
            // Compares alpha too, so the clear colour can't pass as opaque black although 1.0 was
            // asked for.
            EXPECT_EQ(colour->rgba(), c.expected->rgba()) << c.text.toStdString();
        }
    }
    // QColor keeps 16-bit channels: 0.25 is stored as 16384 / 65535, about 0.250004, hence the
    // tolerance.
    EXPECT_NEAR(colour::colorWithHexString(QStringLiteral("FF0000"), 0.25)->alphaF(), 0.25, 0.001);
}

TEST(Colours, RgbDictionaryHoldsTheComponentsFromZeroToOne) {
    QColor colour;
    colour.setRgbF(1.0f, 0.5f, 0.0f, 0.8f);
    const QVariantMap parts = colour::getRGBDictionary(colour);
    // A QVariantMap sorts its keys, so this order doesn't depend on how the map was filled.
    EXPECT_EQ(parts.keys(), (QStringList{"A", "B", "G", "R"}));
    EXPECT_DOUBLE_EQ(parts.value(QStringLiteral("R")).toDouble(), 1.0);
    EXPECT_NEAR(parts.value(QStringLiteral("G")).toDouble(), 0.5, 0.001);
    EXPECT_DOUBLE_EQ(parts.value(QStringLiteral("B")).toDouble(), 0.0);
    EXPECT_NEAR(parts.value(QStringLiteral("A")).toDouble(), 0.8, 0.001);
}

TEST(Strings, PercentEncodingRoundTripsUtf8) {
    // The character 中 is three bytes in UTF-8, so it becomes three escapes. A space becomes %20,
    // not a plus sign.
    EXPECT_EQ(strings::URLEncodedString(QStringLiteral("a b/&中~")),
              QStringLiteral("a%20b%2F%26%E4%B8%AD~"));
    EXPECT_EQ(strings::URLEncodedString(QStringLiteral("AZaz09-._~")),
              QStringLiteral("AZaz09-._~"));
    EXPECT_EQ(strings::URLEncodedString(QStringLiteral("!*'();:@&=+$,/?%#[]")),
              QStringLiteral("%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"));

    // Lower-case hex digits are accepted, and a plus sign stays a plus sign.
    EXPECT_EQ(strings::URLDecodedString(QStringLiteral("a%20b%2f%E4%B8%AD+c")),
              QStringLiteral("a b/中+c"));
    // The first three are broken escapes. The last two are well-formed, but their bytes aren't
    // UTF-8: E4 B8 lacks its third byte, and FF never occurs.
    for (const QString& bad : {QStringLiteral("%"), QStringLiteral("%4"), QStringLiteral("abc%G1"),
                               QStringLiteral("%E4%B8"), QStringLiteral("%FF")})
        EXPECT_EQ(strings::URLDecodedString(bad), std::nullopt) << bad.toStdString();
}

TEST(Strings, Md5IsLowerCaseHexOfTheUtf8Bytes) {
    EXPECT_EQ(strings::md5String(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(strings::md5String(QStringLiteral("abc")),
              QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // Plain "abc" has the same bytes in Latin-1 and UTF-8, so this case is the one that pins the
    // encoding.
    EXPECT_EQ(strings::md5String(QStringLiteral("中")),
              QStringLiteral("aed1dfbc31703955e64806b799b67645"));
}

TEST(Strings, TextFilesLiveInDocuments) {
    TempApp app;
    const QString name = QStringLiteral("/easylistchina+easylist.txt");
    EXPECT_TRUE(strings::writeString(QStringLiteral("||ads.example^\n中"), name));
    EXPECT_TRUE(QFile::exists(app.dataDir() + QStringLiteral("/Documents") + name));
    EXPECT_EQ(strings::readStringFromFile(name), QStringLiteral("||ads.example^\n中"));
    // Shorter than the first text, so a write that didn't truncate would leave the old tail
    // behind.
    EXPECT_TRUE(strings::writeString(QStringLiteral("short"), name));
    EXPECT_EQ(strings::readStringFromFile(name), QStringLiteral("short")) << "overwritten";

    EXPECT_EQ(strings::readStringFromFile(QStringLiteral("/missing.txt")), std::nullopt);
    // In UTF-8 the byte E9 starts a three-byte sequence, and here the file ends after it. The
    // whole read gives nothing, not the readable part.
    TempApp::writeFile(app.dataDir() + QStringLiteral("/Documents/latin1.txt"), "caf\xe9");
    EXPECT_EQ(strings::readStringFromFile(QStringLiteral("/latin1.txt")), std::nullopt);

    // From Documents this path leads up into the data directory, so the write must be refused and
    // leave no file there.
    EXPECT_FALSE(strings::writeString(QStringLiteral("x"), QStringLiteral("/../escaped.txt")));
    EXPECT_FALSE(QFile::exists(app.dataDir() + QStringLiteral("/escaped.txt")));
}

TEST(Strings, FixedFormatIgnoresTheLocale) {
    // A default-constructed QLocale takes the current default, so it has to be made before the
    // change.
    const QLocale previous;
    // German writes a decimal comma, so formatting by the default locale would show up in the
    // result.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(strings::formatFixed(1234.5), QStringLiteral("1234.500000"));
    QLocale::setDefault(previous);
}

TEST(Dictionaries, TypedReadsOfOutsideValues) {
    const QVariantMap reply =
        QJsonDocument::fromJson(R"({"name": "x", "empty": "", "one": 1, "none": null,
                                    "item": {"id": 2, "gone": null}, "items": [1, 2]})")
            .toVariant()
            .toMap();

    const QVariantMap cleaned = dictionaries::deleteNull(reply);
    // The key stays with an empty string as its value; a removed key would give an invalid
    // variant, which isn't equal to it.
    EXPECT_EQ(cleaned.value(QStringLiteral("none")), QVariant(QString()));
    EXPECT_EQ(cleaned.value(QStringLiteral("one")), reply.value(QStringLiteral("one")));
    EXPECT_TRUE(
        cleaned.value(QStringLiteral("item")).toMap().value(QStringLiteral("gone")).isNull())
        << "nested dictionaries keep their nulls";

    using dictionaries::objectForKey_zvt;
    const QMetaType list = QMetaType::fromType<QVariantList>();
    const QMetaType text = QMetaType::fromType<QString>();
    EXPECT_EQ(objectForKey_zvt(reply, QStringLiteral("items"), list).toList().size(), 2);
    // A single value asked for as a list comes back wrapped in a list of one.
    const QVariantList wrapped = objectForKey_zvt(reply, QStringLiteral("item"), list).toList();
    ASSERT_EQ(wrapped.size(), 1);
    EXPECT_EQ(wrapped.first().toMap().value(QStringLiteral("id")).toInt(), 2);
    EXPECT_EQ(objectForKey_zvt(reply, QStringLiteral("name"), text), QVariant(QStringLiteral("x")));
    // A number isn't converted to text: a type mismatch reads like a missing key.
    EXPECT_FALSE(objectForKey_zvt(reply, QStringLiteral("one"), text).isValid());
    EXPECT_FALSE(objectForKey_zvt(reply, QStringLiteral("missing"), list).isValid());
    EXPECT_FALSE(objectForKey_zvt(reply, QString(), text).isValid());
    EXPECT_FALSE(objectForKey_zvt(reply, QStringLiteral("name"), QMetaType()).isValid());

    using dictionaries::stringForKey_zvt;
    EXPECT_EQ(stringForKey_zvt(reply, QStringLiteral("name")), QStringLiteral("x"));
    // An empty text, a number, a null, an absent key and a list all end as the same empty string,
    // so callers can't tell them apart.
    for (const char* key : {"empty", "one", "none", "missing", "items"})
        EXPECT_EQ(stringForKey_zvt(reply, QString::fromLatin1(key)), QString()) << key;
}
