#include "services/device/DnsMessage.h"
#include "DnsAnswers.h"
#include "services/device/MacAddressManager.h"

#include <gtest/gtest.h>

namespace {

using dns_answers::Answer;
using dns_answers::build;
using dns_answers::label;

std::optional<QString> addressFrom(const Answer& answer) {
    return MacAddressManager::hardwareAddressFromAnswer(build(answer));
}

TEST(DnsMessageTest, TheQueryAsksForThePtrRecordsOfTheService) {
    const QByteArray query = dns::query(0xBEEF, QStringLiteral("_apple-mobdev2._tcp.local"), 12);
    QByteArray expected("\xBE\xEF\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00", 12);
    expected += dns_answers::serviceName();
    expected += QByteArray("\x00\x0C\x00\x01", 4);
    EXPECT_EQ(query, expected);
}

TEST(DnsMessageTest, NamesThatCannotBeWrittenGiveNoQuery) {
    EXPECT_TRUE(dns::query(1, QStringLiteral("a..local"), 12).isEmpty());
    EXPECT_TRUE(dns::query(1, QString(64, QLatin1Char('x')), 12).isEmpty());
}

TEST(DnsMessageTest, ThePtrAnswerGivesTheFirstLabelUpToTheAt) {
    EXPECT_EQ(addressFrom({}), QStringLiteral("aa:bb:cc:dd:ee:ff"));
}

TEST(DnsMessageTest, ALabelWithoutAnAtIsTakenWhole) {
    Answer answer;
    answer.data = label("aa:bb:cc:dd:ee:ff") + label("local") + '\0';
    EXPECT_EQ(addressFrom(answer), QStringLiteral("aa:bb:cc:dd:ee:ff"));
}

TEST(DnsMessageTest, TheOwnerMayBeWrittenOutAndInAnyCase) {
    Answer answer;
    answer.owner = label("_Apple-MobDev2") + label("_TCP") + label("local") + '\0';
    EXPECT_EQ(addressFrom(answer), QStringLiteral("aa:bb:cc:dd:ee:ff"));
}

TEST(DnsMessageTest, OtherRecordsGiveNone) {
    Answer wrongType;
    wrongType.type = 1;
    EXPECT_EQ(addressFrom(wrongType), std::nullopt);
    Answer wrongClass;
    wrongClass.recordClass = 0x8001;
    EXPECT_EQ(addressFrom(wrongClass), std::nullopt);
    Answer wrongOwner;
    wrongOwner.owner = label("_other") + label("_tcp") + label("local") + '\0';
    EXPECT_EQ(addressFrom(wrongOwner), std::nullopt);
    Answer rootTarget;
    rootTarget.data = QByteArray(1, '\0');
    EXPECT_EQ(addressFrom(rootTarget), std::nullopt);
}

TEST(DnsMessageTest, NoAnswerRecordsOrAnErrorCodeGiveNone) {
    Answer none;
    none.answers = 0;
    EXPECT_EQ(addressFrom(none), std::nullopt);
    Answer refused;
    refused.rcode = 5;
    EXPECT_EQ(addressFrom(refused), std::nullopt);
}

TEST(DnsMessageTest, EveryCutOfTheAnswerGivesNone) {
    const QByteArray whole = build({});
    for (qsizetype size = 0; size < whole.size(); ++size)
        EXPECT_EQ(MacAddressManager::hardwareAddressFromAnswer(whole.left(size)), std::nullopt)
            << size;
}

TEST(DnsMessageTest, DataLongerThanTheMessageGivesNone) {
    QByteArray message = build({});
    message[message.size() - int(Answer().data.size()) - 1] = char(0x7F); // the data length
    EXPECT_EQ(MacAddressManager::hardwareAddressFromAnswer(message), std::nullopt);
}

TEST(DnsMessageTest, ANameRunningPastItsRecordDataGivesNone) {
    Answer answer;
    answer.data = label("aa:bb:cc:dd:ee:ff");
    QByteArray message = build(answer) + label("local") + '\0';
    EXPECT_EQ(MacAddressManager::hardwareAddressFromAnswer(message), std::nullopt);
}

TEST(DnsMessageTest, CompressionLoopsAreRefused) {
    Answer selfPointer; // the owner is a pointer to itself, at offset 12 + 27 + 4 = 43
    selfPointer.owner = QByteArray("\xC0\x2B", 2);
    EXPECT_EQ(addressFrom(selfPointer), std::nullopt);

    Answer forward; // the data points at itself too, after a label
    forward.data = label("x") + QByteArray("\xC0\x00", 2);
    const QByteArray message = build(forward);
    QByteArray looping = message;
    const int dataStart = int(message.size() - forward.data.size());
    looping[looping.size() - 1] = char(dataStart);
    EXPECT_EQ(MacAddressManager::hardwareAddressFromAnswer(looping), std::nullopt);
}

TEST(DnsMessageTest, APointerChainThatComesBackIsRefused) {
    // A loop through two names: the data points back to the question's name, whose ".local"
    // is replaced by a pointer forward into the data.
    Answer answer;
    answer.data = label("x") + QByteArray("\xC0\x0C", 2);
    QByteArray message = build(answer);
    const int dataStart = int(message.size() - answer.data.size());
    message[0x20] = char(0xC0);
    message[0x21] = char(dataStart);
    EXPECT_EQ(MacAddressManager::hardwareAddressFromAnswer(message), std::nullopt);
}

TEST(DnsMessageTest, BadLabelTypesAndLongNamesAreRefused) {
    Answer extended;
    extended.data = QByteArray("\x41x", 2) + '\0';
    EXPECT_EQ(addressFrom(extended), std::nullopt);

    Answer longName;
    longName.data.clear();
    for (int i = 0; i < 5; ++i)
        longName.data += label(QByteArray(60, 'a'));
    longName.data += '\0';
    EXPECT_EQ(addressFrom(longName), std::nullopt);
}

TEST(DnsMessageTest, TheParserReadsHeaderAndFirstRecord) {
    const std::optional<dns::Response> response = dns::parseResponse(build({}));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->id, 0x1234);
    EXPECT_EQ(response->answerCount, 1);
    EXPECT_EQ(response->type, dns::kTypePTR);
    EXPECT_EQ(response->recordClass, dns::kClassIN);
    EXPECT_TRUE(dns::sameName(response->owner, {"_apple-mobdev2", "_tcp", "local"}));
    EXPECT_EQ(response->ptrTarget, dns::Labels({"aa:bb:cc:dd:ee:ff@fe80::1", "local"}));
}

TEST(DnsMessageTest, ParseErrorsSayWhy) {
    QString error;
    EXPECT_FALSE(dns::parseResponse(QByteArray(5, '\0'), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
