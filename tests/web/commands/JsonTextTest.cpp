/*
 * Checks the step between Qt values and JSON text in both directions: objects and arrays to
 * indented or one-line text, and text back to a map or list. Failure is an empty optional on both
 * ways, so each test looks at what is refused as well as at what comes through. The text is also
 * read by a JavaScript engine, since a page is what has to understand it.
 */
#include "web/bridge/JsonText.h"

#include <QJSEngine>
#include <gtest/gtest.h>
#include <limits>

using namespace json_text;

namespace {

TEST(JsonText, ObjectTextIsIndentedAndReadsBack) {
    const QVariantMap object{{QStringLiteral("name"), QStringLiteral("O'Brien \"the\" \\ one")},
                             {QStringLiteral("list"), QVariantList{1, QStringLiteral("二"), true}},
                             {QStringLiteral("none"), QVariant::fromValue(nullptr)}};
    const std::optional<QString> text = dataTOjsonString(object);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->contains(QLatin1Char('\n')));
    // Each level is indented by four spaces.
    EXPECT_TRUE(text->contains(QStringLiteral("    \"name\"")));
    // There is no line break after the closing brace.
    EXPECT_FALSE(text->endsWith(QLatin1Char('\n')));
    // No step of its own for apostrophes: the page callback encodes the whole text.
    EXPECT_TRUE(text->contains(QStringLiteral("O'Brien")));
    EXPECT_FALSE(text->contains(QStringLiteral("\\'")));
    // What a page's JSON.parse makes of it is the object again.
    QJSEngine engine;
    // Set as a property and not pasted into the source, so no second layer of escaping can hide a
    // mistake in the text.
    engine.globalObject().setProperty(QStringLiteral("text"), *text);
    const QJSValue parsed = engine.evaluate(QStringLiteral("JSON.parse(text)"));
    EXPECT_EQ(parsed.property(QStringLiteral("name")).toString(),
              QStringLiteral("O'Brien \"the\" \\ one"));
    EXPECT_TRUE(parsed.property(QStringLiteral("none")).isNull());

    const std::optional<QString> line = oneLineJson(object);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->contains(QLatin1Char('\n')));
    // The value with quotes and a backslash must also survive the one-line form and the way back.
    EXPECT_EQ(dictionaryWithJsonString(*line)->value(QStringLiteral("name")),
              object.value(QStringLiteral("name")));
}

TEST(JsonText, OnlyContainersWithAJsonFormSerialise) {
    EXPECT_EQ(dataTOjsonString(QVariantList{1, 2}), QStringLiteral("[\n    1,\n    2\n]"));
    // Even an empty object is spread over two lines.
    EXPECT_EQ(dataTOjsonString(QVariantMap{}), QStringLiteral("{\n}"));
    // A lone string or number is refused, although JSON itself would allow it at the top.
    EXPECT_FALSE(dataTOjsonString(QStringLiteral("text")));
    EXPECT_FALSE(dataTOjsonString(5));
    EXPECT_FALSE(dataTOjsonString(QVariant()));
    // NaN has no form in JSON, so the whole list is refused, not just that entry.
    EXPECT_FALSE(dataTOjsonString(QVariantList{std::numeric_limits<double>::quiet_NaN()}));
    // The check goes down into nested values: raw bytes in a list inside the map are enough to
    // refuse it.
    EXPECT_FALSE(dataTOjsonString(
        QVariantMap{{QStringLiteral("deep"), QVariantList{QByteArray("raw bytes")}}}));
}

TEST(JsonText, DictionaryFromText) {
    const std::optional<QVariantMap> map = dictionaryWithJsonString(
        QStringLiteral("{\"a\":null,\"b\":\"x\",\"c\":{\"d\":null},\"n\":2}"));
    ASSERT_TRUE(map);
    // A null at the top becomes an empty string. The type is checked too, because a missing key
    // would also compare as empty.
    EXPECT_EQ(map->value(QStringLiteral("a")), QString());
    EXPECT_EQ(map->value(QStringLiteral("a")).typeId(), QMetaType::QString);
    EXPECT_EQ(map->value(QStringLiteral("b")), QStringLiteral("x"));
    // Only the top level loses its nulls.
    EXPECT_EQ(map->value(QStringLiteral("c")).toMap().value(QStringLiteral("d")).typeId(),
              QMetaType::Nullptr);
    EXPECT_EQ(map->value(QStringLiteral("n")).toInt(), 2);

    // Valid JSON that is not an object fails just like text that is cut off or has something after
    // its end.
    for (const char* text : {"", "[1,2]", "{\"a\":", "\"text\"", "12", "{} x", "nonsense"})
        EXPECT_FALSE(dictionaryWithJsonString(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(dictionaryWithJsonString(QString()));
}

TEST(JsonText, ArrayFromTextKeepsNulls) {
    // The null keeps its place, so the entries after it keep their index.
    const std::optional<QVariant> list = arrayWithJsonString(QStringLiteral("[\"a\",null,3]"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->toList().size(), 3);
    EXPECT_EQ(list->toList().at(1).typeId(), QMetaType::Nullptr);
    // Any text the parser takes is given back; an object stays an object.
    EXPECT_EQ(arrayWithJsonString(QStringLiteral("{\"k\":null}"))->typeId(),
              QMetaType::QVariantMap);
    // Two arrays in a row are not one document and are refused.
    for (const char* text : {"", "[1,", "[1] [2]", "nonsense"})
        EXPECT_FALSE(arrayWithJsonString(QString::fromUtf8(text))) << text;
}

} // namespace
