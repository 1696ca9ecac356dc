// Text recognition: the shell's reader on pictures it draws, and what the recognition command
// gives the page for each type, through the simulated kit.

#include "backends/simulator/SimulatedTextRecognition.h"
#include "base/BaseFixtures.h"
#include "base/Journal.h"
#include "platform/Platform.h"
#include "services/ocr/BaiduAIRecognition.h"
#include "services/ocr/TextReader.h"
#include "support/Wait.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QTransform>
#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

// The height follows the text: two lines give 900 × 300 with baselines at 100 and 190, so 110
// pixels of white stay under the last line whatever the count.
QImage page(const QStringList& lines) {
    QImage image(900, 120 + 90 * int(lines.size()), QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    // A size in pixels keeps the glyphs the same height whatever the screen's resolution.
    font.setPixelSize(48);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(40, 100 + 90 * i, lines.at(i));
    return image;
}

// A result with no "words_result" member reads as an empty array and so gives an empty list, not a
// failure.
QStringList words(const QJsonObject& result) {
    QStringList found;
    for (const QJsonValue& line : result.value("words_result").toArray())
        found << line.toObject().value("words").toString();
    return found;
}

} // namespace

TEST(TextReader, ReadsChineseAndEnglishLinesUprightOrTurned) {
    const QImage picture = page({QStringLiteral("Invoice 2024"), QStringLiteral("中文识别")});
    // The reader answers within this call with a pair: the result is set and the failure empty, or
    // the other way round.
    auto [result, failure] = TextReader::shared().readNow(
        picture, {{"language_type", "CHN_ENG"}, {"detect_direction", "true"}});
    ASSERT_TRUE(result);
    EXPECT_FALSE(failure);
    const QStringList lines = words(*result);
    EXPECT_EQ(result->value("words_result_num").toInt(), lines.size());
    // The check above only compares the count with the array itself; this one pins it to two, and
    // stops the test before the indexing below could run past the end.
    ASSERT_EQ(lines.size(), 2) << lines.join('|').toStdString();
    EXPECT_EQ(lines.at(0), "Invoice 2024"); // the space inside a line stays
    // Spaces are taken out first, so a reading that sets the Chinese characters apart still
    // passes.
    EXPECT_EQ(QString(lines.at(1)).remove(' '), QStringLiteral("中文识别"));

    auto [blank, none] = TextReader::shared().readNow(QImage(), {});
    EXPECT_FALSE(blank);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->code, TextReader::kNoPicture);
}

// The direction check turns a page back whichever way it lies, and leaves an upright page of
// several lines upright (a reading engine's own check turned such a page on its side).
TEST(TextReader, TurnsPagesUprightBeforeReading) {
    // Four lines make a page of 900 × 480, wider than it is high, so its shape alone does not tell
    // which way is up.
    const QImage upright =
        page({QStringLiteral("示例应用"), QStringLiteral("Hello appshell 1.0"),
              QStringLiteral("电话 010-12345678"), QStringLiteral("Invoice 2024")});
    for (const int turn : {0, 90, 180, 270}) {
        const QImage picture = upright.transformed(QTransform().rotate(turn));
        auto [result, failure] = TextReader::shared().readNow(
            picture, {{"language_type", "CHN_ENG"}, {"detect_direction", "true"}});
        ASSERT_TRUE(result) << turn;
        const QStringList lines = words(*result);
        // Only the two lines in Latin letters are looked for, so a slip in a Chinese line or in
        // the telephone number does not fail a test about direction.
        EXPECT_TRUE(lines.contains(QStringLiteral("Hello appshell 1.0")))
            << turn << ": " << lines.join('|').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Invoice 2024")))
            << turn << ": " << lines.join('|').toStdString();
    }
}

namespace {

/// The recognition command's service on a simulated kit whose picture and answers the test
/// writes.
class Recognition : public testing::Test {
protected:
    base_testing::TempApp app;
    std::unique_ptr<SimulatedTextRecognition> kit;
    QStringList answers;

    // The picture is written in either case; without `withPicture` the kit gets an empty path in
    // its place, which makes the capture end as cancelled.
    void install(const QJsonObject& scripted, bool withPicture = true) {
        const QString picture = app.root() + "/card.png";
        page({QStringLiteral("Invoice 2024")}).save(picture);
        kit =
            std::make_unique<SimulatedTextRecognition>(withPicture ? picture : QString(), scripted);
        platform::Platform::current().textRecognition = kit.get();
        EXPECT_TRUE(journal::open(app.root() + "/journal.jsonl"));
    }
    // The platform holds a plain pointer to a kit this fixture owns. TearDown runs before the
    // members are destroyed, so the pointer is cleared while the kit still exists.
    void TearDown() override { platform::Platform::current().textRecognition = nullptr; }
    void start(const QString& type) {
        BaiduAIRecognition& recognition = BaiduAIRecognition::AIRecognition();
        recognition.startAiWithType(type);
        // Answers are appended, so a test with several starts finds each one at the next index.
        recognition.setBaiduAIFinish([this](const QString& text) { answers << text; });
    }
    // The file is read anew at each call, so the list covers everything since the start of the
    // test. The empty piece after the last line break parses to an empty object, whose "call"
    // matches no name asked for here.
    QList<QJsonObject> calls(const QString& name) const {
        QFile file(app.root() + "/journal.jsonl");
        QList<QJsonObject> found;
        if (!file.open(QIODevice::ReadOnly)) return found;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.value("call").toString() == name) found << entry;
        }
        return found;
    }
};

} // namespace

TEST_F(Recognition, CardTypesAnswerWhatTheDeviceScripts) {
    // The script is keyed by type. A "result" reaches the page as compact JSON, an "error" as one
    // string: code 17 and message "limit" become "error17:limit".
    install(
        {{"ID_CARD_BACK", QJsonObject{{"result", QJsonObject{{"words", "it's a b"}}}}},
         {"BANK_CARD", QJsonObject{{"error", QJsonObject{{"code", 17}, {"message", "limit"}}}}}});
    start("ID_CARD_BACK");
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers.at(0), R"({"words":"it's a b"})");
    EXPECT_EQ(calls("recognition.capture").first().value("cardKind").toInt(), 1);
    EXPECT_EQ(calls("recognition.dismiss").size(), 1);

    start("BANK_CARD");
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers.at(1), "error17:limit");
    // The journal still holds the capture of the first card, so the newest one is the last entry.
    EXPECT_EQ(calls("recognition.capture").last().value("cardKind").toInt(), 2);

    // Unscripted, a card is not recognised.
    start("DRIVING_LICENSE");
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 3; }));
    EXPECT_TRUE(answers.at(2).startsWith("error900:"));
    EXPECT_EQ(calls("recognition.capture").last().value("screen").toString(), "general");
}

TEST_F(Recognition, GeneralTextIsReadByTheShell) {
    // Nothing is scripted, so the words can only come from reading card.png itself.
    install({});
    start("ACCURATE_BASIC");
    // Real reading takes far longer than a scripted answer, hence the limit of a minute.
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 1; }, 60000));
    const QJsonObject result = QJsonDocument::fromJson(answers.at(0).toUtf8()).object();
    EXPECT_FALSE(answers.at(0).contains('\n'));
    EXPECT_EQ(words(result), QStringList{"Invoice 2024"});
    const QJsonObject read = calls("recognition.read").first();
    EXPECT_EQ(read.value("language_type").toString(), "CHN_ENG");
    EXPECT_EQ(read.value("detect_direction").toString(), "true");
    // The kit takes the picture but is not asked to recognise it.
    EXPECT_TRUE(calls("recognition.recognize").isEmpty());
}

TEST_F(Recognition, UnknownTypeOrCancelledCaptureAnswersNothing) {
    // RECEIPT has a scripted result, so an answer would turn up if the cancelled capture were
    // ignored.
    install({{"RECEIPT", QJsonObject{{"result", QJsonObject()}}}}, false);
    // Types are matched with their case: BANK_CARD is known, this spelling is not.
    start("bank_card");
    start("RECEIPT"); // no picture: the capture is cancelled
    QCoreApplication::processEvents();
    // The condition is never true, so this runs the event loop for the full 300 ms and gives a
    // wrong answer time to arrive.
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(answers.isEmpty());
    // The one capture belongs to RECEIPT; the unknown type did not get that far.
    EXPECT_EQ(calls("recognition.capture").size(), 1);
}
