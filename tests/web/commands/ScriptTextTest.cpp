/*
 * Checks that any text can be placed in a script as a string literal and read back unchanged, and
 * that an answer is built only for a callback name that is a plain dotted path. The same awkward
 * texts go through the literal function alone and then through the complete callback script. A
 * real JavaScript engine evaluates the results, so the tests judge what a script does as well as
 * how it is spelled.
 */
#include "web/bridge/ScriptText.h"
#include "web/bridge/JSSDKManager.h"

#include <QJSEngine>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Texts that broke out of the old quoting, or that an engine reads differently when raw.
QStringList hostileTexts() {
    // The texts with %1, $1 and `${x}` would change if the script were filled in by placeholder or
    // template substitution. The last one holds two surrogate halves kept apart by text, so
    // neither forms a character, yet both must survive.
    return {
        QString(),
        QStringLiteral("a'b\\c"),
        QStringLiteral("line\nfeed\r\n"),
        QStringLiteral("');alert(1)//"),
        QStringLiteral("\");alert(1)//"),
        QStringLiteral("</script><script>alert(1)</script>"),
        QStringLiteral("<!-- x"),
        QStringLiteral("{\"name\":\"a\\\"b\",\"n\":1}"),
        QString(QChar(0x2028)) + QStringLiteral("between") + QChar(0x2029),
        QString(QChar(0)) + QStringLiteral("nul\x01\x1f\x7f\t\b\f\v"),
        QStringLiteral("扫码结果 😀 %1 %2 $1 `${x}`"),
        QString(QChar(0xD83D)) + QStringLiteral("lone halves") + QChar(0xDE00),
    };
}

TEST(ScriptText, LiteralReadsBackAsTheSameText) {
    QJSEngine engine;
    for (const QString& text : hostileTexts()) {
        const QString literal = script_text::jsStringLiteral(text);
        // A script that is just a literal evaluates to that literal's value, so no variable or
        // call is needed to read it back.
        const QJSValue value = engine.evaluate(literal);
        ASSERT_FALSE(value.isError()) << literal.toStdString();
        EXPECT_TRUE(value.isString());
        EXPECT_EQ(value.toString(), text) << literal.toStdString();
    }
}

TEST(ScriptText, LiteralHoldsNothingThatEndsAScriptOrALine) {
    for (const QString& text : hostileTexts()) {
        const QString literal = script_text::jsStringLiteral(text);
        // Drops the enclosing quotes, which would otherwise trip the quote check below. An empty
        // text leaves nothing to inspect.
        const QString inside = literal.mid(1, literal.size() - 2);
        for (const QChar c : inside) {
            EXPECT_GE(c.unicode(), 0x20) << literal.toStdString();
            EXPECT_NE(c.unicode(), 0x2028);
            EXPECT_NE(c.unicode(), 0x2029);
            // Without a raw "<" the literal can contain neither a closing script tag nor the start
            // of an HTML comment.
            EXPECT_NE(c, u'<');
        }
        // Matches a quote behind an even number of backslashes, zero included. With one backslash
        // the quote is escaped and passes; with two they escape each other, and the quote would
        // end the literal.
        EXPECT_FALSE(
            inside.contains(QRegularExpression(QStringLiteral("(^|[^\\\\])(\\\\\\\\)*[\"']"))))
            << "an unescaped quote in " << literal.toStdString();
    }
    EXPECT_EQ(script_text::jsStringLiteral(QStringLiteral("a'b\\c")),
              QStringLiteral("\"a\\'b\\\\c\""));
}

TEST(ScriptText, FunctionPaths) {
    // Every part between dots must start with a letter, "_" or "$", and digits may follow. The
    // Chinese name is refused although JavaScript would allow it. The name ending in a newline
    // guards against a pattern whose "$" also matches just before a final newline.
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"cb", true},    {"app.cb", true},      {"$.x_1", true}, {"_private.$deep.name9", true},
        {"", false},     {"alert(1);f", false}, {"f()", false},  {"app.", false},
        {".cb", false},  {"app..cb", false},    {"1cb", false},  {"app.1cb", false},
        {"a b", false},  {"a['b']", false},     {"a;b", false},  {"名字", false},
        {"cb\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(script_text::isFunctionPath(QString::fromUtf8(c.name)), c.accepted) << c.name;
}

// The page's side of an answer, in a JavaScript engine: the top window is `self`, and
// `iframeOJB` is the frame the top page recorded last.
class CallbackScript : public testing::Test {
protected:
    QJSEngine engine;

    void SetUp() override {
        // Variables declared at the top of a script become properties of the global object, so
        // self.iframeOJB finds the one declared below.
        engine.globalObject().setProperty(QStringLiteral("self"), engine.globalObject());
        engine.evaluate(
            QStringLiteral("var iframeOJB = null; var got = []; var app = {cb: function (s) { "
                           "got.push('top:' + s) }};"
                           "function cb(s) { got.push('top:' + s) }"
                           "function alert() { got.push('alert') }"
                           "var frame = {cb: function (s) { got.push('frame:' + s) },"
                           "             app: {cb: function (s) { got.push('frame:' + s) }}};"));
    }

    QStringList run(const QString& name, const QString& result) {
        const std::optional<QString> script = JSSDKManager::callbackScript(name, result);
        // A refused name gives an empty list, just as a script that called nothing would, so
        // refusal itself is checked on callbackScript directly.
        if (!script) return {};
        const QJSValue outcome = engine.evaluate(*script);
        EXPECT_FALSE(outcome.isError()) << script->toStdString();
        // splice(0) returns the record and empties it, so each run reports only its own calls.
        return engine.evaluate(QStringLiteral("got.splice(0)")).toVariant().toStringList();
    }
};

TEST_F(CallbackScript, HostileResultArrivesAsExactlyItsText) {
    for (const QString& text : hostileTexts()) {
        // Comparing the whole list means a second call, such as an injected alert, fails as surely
        // as altered text.
        EXPECT_EQ(run(QStringLiteral("app.cb"), text), QStringList{QStringLiteral("top:") + text});
    }
}

TEST_F(CallbackScript, GoesToTheRecordedFrameElseTheTopPage) {
    // A null result still makes the call, with an empty string as its argument.
    EXPECT_EQ(run(QStringLiteral("cb"), QString()), QStringList{QStringLiteral("top:")});
    engine.evaluate(QStringLiteral("iframeOJB = frame"));
    EXPECT_EQ(run(QStringLiteral("cb"), QStringLiteral("x")),
              QStringList{QStringLiteral("frame:x")});
    EXPECT_EQ(run(QStringLiteral("app.cb"), QStringLiteral("y")),
              QStringList{QStringLiteral("frame:y")});
}

TEST_F(CallbackScript, ScriptIsTheFrameTestAroundOneCall) {
    // The path appears in both branches but only one of them runs, so the page gets a single call.
    EXPECT_EQ(JSSDKManager::callbackScript(QStringLiteral("app.cb"), QStringLiteral("1")),
              QStringLiteral(
                  "if(self.iframeOJB!=null){self.iframeOJB.app.cb(\"1\")}else{app.cb(\"1\")}"));
    // A bad name is refused outright, not escaped, because it is written into the script as code
    // and not as a literal.
    EXPECT_EQ(JSSDKManager::callbackScript(QStringLiteral("alert(1);f"), QStringLiteral("1")),
              std::nullopt);
    EXPECT_EQ(JSSDKManager::callbackScript(QString(), QStringLiteral("1")), std::nullopt);
}

} // namespace
