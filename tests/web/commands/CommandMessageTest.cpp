/*
 * Pins down how CommandMessage turns loosely typed page values into texts, flags and numbers.
 * Messages are built from JSON through fromJson, so the readers meet the variant types that JSON
 * parsing produces. One table runs each value through all four scalar readers, and the other tests
 * cover which bodies are accepted and how names are read.
 */
#include "web/commands/CommandMessage.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using commands::CommandMessage;

namespace {

// What the engine hands over is JSON turned into variants; the readers see the same.
CommandMessage fromJson(const char* json) {
    const QVariant body = QJsonDocument::fromJson(json).toVariant();
    std::optional<CommandMessage> message = CommandMessage::fromBody(body);
    EXPECT_TRUE(message) << json;
    // A failed EXPECT does not stop the test, so an empty message is returned instead of reading
    // an empty optional.
    return message.value_or(CommandMessage(QVariantMap{}));
}

TEST(CommandMessage, OnlyAnObjectIsAMessage) {
    EXPECT_TRUE(CommandMessage::fromBody(QVariantMap{}));
    EXPECT_TRUE(CommandMessage::fromBody(QVariantHash{{QStringLiteral("a"), 1}}));
    EXPECT_FALSE(CommandMessage::fromBody(QStringLiteral("share")));
    EXPECT_FALSE(CommandMessage::fromBody(5));
    EXPECT_FALSE(CommandMessage::fromBody(QVariantList{QStringLiteral("share")}));
    EXPECT_FALSE(CommandMessage::fromBody(QVariant()));
    // This is the variant a JSON null turns into; it is distinct from the invalid QVariant tested
    // just before.
    EXPECT_FALSE(CommandMessage::fromBody(QVariant::fromValue(nullptr)));
}

TEST(CommandMessage, ReadsTheWayThePageTyped) {
    const CommandMessage m = fromJson(R"({
        "text": "abc", "empty": "", "yes": true, "no": false, "five": 5, "zero": 0,
        "half": 0.5, "minus": -2.75, "big": 1e20, "one": "1", "off": "0", "word": "true",
        "decimal": "0.5x", "lead": " 12px", "none": null,
        "obj": {"k": "v"}, "list": [1, "a"]
    })");
    // Each row lists what the readers return for one key. Fractions are cut towards zero, so -2.75
    // gives -2, and 1e20 is held at the largest qint64. Texts are read up to the first character
    // that does not fit: " 12px" gives 12, and "0.5x" gives integer 0 but number 0.5. The flag of
    // "0.5x" is false although the JSON number 0.5 is true. "missing" is not in the message and
    // reads the same as null.
    const struct {
        const char* key;
        std::optional<QString> text;
        bool flag;
        qint64 integer;
        double number;
    } cases[] = {
        {"text", QStringLiteral("abc"), false, 0, 0},
        {"empty", QString(), false, 0, 0},
        // controlQRCodeResult false or 0 must read "0", never "false".
        {"yes", QStringLiteral("1"), true, 1, 1},
        {"no", QStringLiteral("0"), false, 0, 0},
        {"five", QStringLiteral("5"), true, 5, 5},
        {"zero", QStringLiteral("0"), false, 0, 0},
        {"half", QStringLiteral("0.5"), true, 0, 0.5},
        {"minus", QStringLiteral("-2.75"), true, -2, -2.75},
        {"big", QStringLiteral("1e+20"), true, std::numeric_limits<qint64>::max(), 1e20},
        {"one", QStringLiteral("1"), true, 1, 1},
        {"off", QStringLiteral("0"), false, 0, 0},
        {"word", QStringLiteral("true"), true, 0, 0},
        {"decimal", QStringLiteral("0.5x"), false, 0, 0.5},
        {"lead", QStringLiteral(" 12px"), true, 12, 12},
        {"none", std::nullopt, false, 0, 0},
        {"missing", std::nullopt, false, 0, 0},
        {"obj", std::nullopt, false, 0, 0},
        {"list", std::nullopt, false, 0, 0},
    };
    for (const auto& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(m.text(key), c.text) << c.key;
        EXPECT_EQ(m.flag(key), c.flag) << c.key;
        EXPECT_EQ(m.integer(key), c.integer) << c.key;
        EXPECT_DOUBLE_EQ(m.number(key), c.number) << c.key;
    }
    // A null counts as absent, an empty text as present.
    EXPECT_FALSE(m.has(QStringLiteral("none")));
    EXPECT_TRUE(m.has(QStringLiteral("empty")));
    EXPECT_EQ(m.object(QStringLiteral("obj")),
              (QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}}));
    // The object and list readers do not convert into each other: a value of the other kind gives
    // an empty optional.
    EXPECT_FALSE(m.object(QStringLiteral("list")));
    EXPECT_EQ(m.list(QStringLiteral("list"))->size(), 2);
    EXPECT_FALSE(m.list(QStringLiteral("obj")));
}

TEST(CommandMessage, NamesAreTextsOnly) {
    const CommandMessage m = fromJson(R"({"methodName": "getBuild", "callbackMethod": "app.cb"})");
    EXPECT_EQ(m.methodName(), QStringLiteral("getBuild"));
    EXPECT_EQ(m.callbackMethod(), QStringLiteral("app.cb"));
    // Here methodName is absent and callbackMethod is null; both must come back as empty
    // optionals, not as empty texts.
    const CommandMessage bare = fromJson(R"({"callbackMethod": null})");
    EXPECT_FALSE(bare.methodName());
    EXPECT_FALSE(bare.callbackMethod());
}

} // namespace
