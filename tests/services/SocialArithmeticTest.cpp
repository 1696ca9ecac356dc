// The sign-in and sharing services' sums, by table.

#include "services/social/SocialArithmetic.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace social;

TEST(SocialArithmetic, ThumbnailsAre110HighAndNeverDivideByNothing) {
    struct Case {
        double width, height;
        std::optional<QSize> expected;
    };
    // The width follows the height's scale: 800 * 110 / 400 = 220. For the sliver 1 * 110 / 100000
    // rounds to 0 and is raised to 1. A zero or negative side gives no size at all.
    const Case cases[] = {
        {800, 400, QSize(220, 110)}, {400, 800, QSize(55, 110)},
        {1, 100000, QSize(1, 110)}, // a sliver keeps one pixel
        {800, 0, std::nullopt},     // the probe failed
        {0, 400, std::nullopt},      {-5, 10, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(thumbnailSize(c.width, c.height), c.expected) << c.width << "x" << c.height;
    // The dimensions passed in decide, not the picture's own: a height of 0 gives a null image
    // although the picture is valid.
    EXPECT_TRUE(scaleImage(QImage(800, 400, QImage::Format_RGB32), 800, 0).isNull());
    EXPECT_EQ(scaleImage(QImage(800, 400, QImage::Format_RGB32), 800, 400).size(), QSize(220, 110));
}

TEST(SocialArithmetic, LargeMeansMoreThan32KiB) {
    // 32 * 1024 = 32768 is itself still small; the bound is exclusive.
    EXPECT_FALSE(isLargeImage(32768));
    EXPECT_TRUE(isLargeImage(32769));
    EXPECT_FALSE(isLargeImage(0));
}

TEST(SocialArithmetic, TheMultiImageLimitShrinksWithTheCount) {
    EXPECT_EQ(multiImageLimit(0), std::nullopt);
    EXPECT_DOUBLE_EQ(*multiImageLimit(1), 1280);
    // Four images halve the side limit and do not quarter it, which fits 1280 divided by the
    // square root of the count.
    EXPECT_DOUBLE_EQ(*multiImageLimit(4), 640);
    struct Case {
        QSize size;
        double limit;
        QSize expected;
    };
    // The limit applies to the longer side and the other follows: 640 / 2000 = 0.32, and 1000 *
    // 0.32 = 320. For 5000 x 1 the short side would become 0.256 and is held at 1.
    const Case cases[] = {
        {{2000, 1000}, 640, {640, 320}},
        {{1000, 2000}, 640, {320, 640}},
        {{600, 300}, 640, {600, 300}}, // fits: unchanged
        {{5000, 1}, 1280, {1280, 1}},  // the short side keeps a pixel
    };
    for (const Case& c : cases)
        EXPECT_EQ(limitedSize(c.size, c.limit), c.expected)
            << c.size.width() << "x" << c.size.height();
}

namespace {
// Builds a PNG of random pixels, which lossless compression can hardly shrink.
QByteArray noisyPng(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    // The fixed seed gives the same picture on every run, so the test's outcome does not vary.
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y) {
        // Format_RGB32 stores one 32-bit word per pixel, which makes the cast valid; the top byte
        // is set to 0xff and the random value fills the lower 24 bits.
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

TEST(SocialArithmetic, CompressionFitsTheLimitOrKeepsTheFullQualityEncoding) {
    // Noise defeats JPEG at any quality: only shrinking brings it under the limit.
    const QByteArray noisy = noisyPng(3000);
    const QByteArray compressed = compressImage(noisy, kMiniProgramImageLimit);
    // An empty result means failure and would satisfy the limit check below, so it is ruled out
    // first.
    EXPECT_GT(compressed.size(), 0);
    EXPECT_LE(compressed.size(), kMiniProgramImageLimit);
    // Being small is not enough: the bytes must still decode as a picture.
    EXPECT_FALSE(QImage::fromData(compressed).isNull());

    QImage flat(200, 100, QImage::Format_RGB32);
    flat.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    flat.save(&buffer, "PNG");
    // The plain red picture fits at once, so the result is byte for byte the encoding at quality
    // 1.0. PNG is lossless, so the decoded pixels equal those of `flat`.
    EXPECT_EQ(compressImage(png, kMiniProgramImageLimit), jpeg(flat, 1.0));
    // Input that does not decode gives empty bytes.
    EXPECT_TRUE(compressImage("not a picture", kMiniProgramImageLimit).isEmpty());
}

TEST(SocialArithmetic, TheWeChatUserKeepsTheReplyAndSetsItsOwnKeys) {
    const QVariantMap reply{{QStringLiteral("openid"), QStringLiteral("O")},
                            {QStringLiteral("sex"), 1},
                            {QStringLiteral("headimgurl"), QStringLiteral("http://h/1")},
                            {QStringLiteral("province"), QStringLiteral("P")}};
    // The reply is the base: `province` passes through untouched, `sex` turns from a number into a
    // word, and the picture address appears under a second key as well.
    const QVariantMap user = wechatUser(reply, QStringLiteral("T"));
    EXPECT_EQ(user.value(QStringLiteral("sex")).toString(), QStringLiteral("男"));
    EXPECT_EQ(user.value(QStringLiteral("headimgurl")), user.value(QStringLiteral("head_imgurl")));
    EXPECT_EQ(user.value(QStringLiteral("access_token")).toString(), QStringLiteral("T"));
    EXPECT_EQ(user.value(QStringLiteral("province")).toString(), QStringLiteral("P"));
    EXPECT_EQ(wechatSex(2), QStringLiteral("女"));
    // A missing value reads the same as 2.
    EXPECT_EQ(wechatSex(QVariant()), QStringLiteral("女"));
    // Without a token the key is left out, not stored empty.
    EXPECT_FALSE(wechatUser({}, std::nullopt).contains(QStringLiteral("access_token")));

    EXPECT_TRUE(isWeChatError(QVariantMap{{QStringLiteral("errcode"), 40029}}));
    // A reply that is not a map counts as an error. A map is one only with a non-zero `errcode`: 0
    // and a missing code both pass.
    EXPECT_TRUE(isWeChatError(QVariantList{}));
    EXPECT_FALSE(isWeChatError(QVariantMap{{QStringLiteral("errcode"), 0}}));
    EXPECT_FALSE(isWeChatError(QVariantMap{{QStringLiteral("openid"), QStringLiteral("O")}}));
}

TEST(SocialArithmetic, QQsIdentityReplyIsReadInsideItsCallback) {
    struct Case {
        const char* reply;
        // Empty means that the reply holds no readable object; a null QString means that the
        // object was read but has no union ID.
        std::optional<QString> unionId;
    };
    // The object is accepted with or without the callback wrapper, but an array inside the wrapper
    // is not an identity.
    const Case cases[] = {
        {"callback( {\"unionid\":\"U1\"} );", QStringLiteral("U1")},
        {"{\"unionid\":\"U2\"}", QStringLiteral("U2")},
        {"callback( {\"openid\":\"O\"} );", QString()},
        {"callback( [1] );", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto identity = qqIdentity(c.reply);
        // Guards `*c.unionId` below, which may be read only when the row expects an identity.
        ASSERT_EQ(identity.has_value(), c.unionId.has_value()) << c.reply;
        if (identity) {
            EXPECT_EQ(identity->value(QStringLiteral("unionid")).toString(), *c.unionId) << c.reply;
        }
    }
    const QVariantMap user = qqUser(QStringLiteral("O"), QStringLiteral("T"),
                                    {{QStringLiteral("nickname"), QStringLiteral("N")}}, QString());
    // QVariantMap returns its keys sorted, hence this order. The empty union ID passed last adds
    // no key.
    EXPECT_EQ(user.keys(), (QStringList{QStringLiteral("accessToken"), QStringLiteral("nickname"),
                                        QStringLiteral("openid")}));
}

TEST(SocialArithmetic, TheWeiboUserAlwaysHasASex) {
    struct Case {
        QVariant gender;
        const char* sex;
    };
    // Any row without `m` or `f`, here `n` and an invalid value, still gets a word.
    const Case cases[] = {{QStringLiteral("m"), "男"},
                          {QStringLiteral("f"), "女"},
                          {QStringLiteral("n"), "不详"},
                          {QVariant(), "不详"}};
    for (const Case& c : cases)
        EXPECT_EQ(
            weiboUser({}, {{QStringLiteral("gender"), c.gender}}).value(QStringLiteral("sex")),
            QString::fromUtf8(c.sex));
    // `userid` and `token` come from the sign-in, `openid` and `nickname` from the profile's
    // `idstr` and `screen_name`. The absent third value, the refresh token, must leave no key
    // behind.
    const QVariantMap user = weiboUser({QStringLiteral("U"), QStringLiteral("T"), std::nullopt},
                                       {{QStringLiteral("idstr"), QStringLiteral("I")},
                                        {QStringLiteral("screen_name"), QStringLiteral("S")}});
    EXPECT_EQ(user.value(QStringLiteral("userid")).toString(), QStringLiteral("U"));
    EXPECT_EQ(user.value(QStringLiteral("token")).toString(), QStringLiteral("T"));
    EXPECT_EQ(user.value(QStringLiteral("openid")).toString(), QStringLiteral("I"));
    EXPECT_EQ(user.value(QStringLiteral("nickname")).toString(), QStringLiteral("S"));
    EXPECT_FALSE(user.contains(QStringLiteral("refreshToken")));
}

TEST(SocialArithmetic, TheNumberQueryIsSignedWithTheSecretAndTheTimeStampsValue) {
    // The 13-digit time is followed by the number padded to four digits: 42 becomes 0042. 9999
    // fills the four places, so the length stays 17.
    EXPECT_EQ(oneKeyRequestId(1700000000123, 42), QStringLiteral("17000000001230042"));
    EXPECT_EQ(oneKeyRequestId(1700000000123, 9999).size(), 17);
    // The signature is the lower-case hex MD5 of the secret directly followed by the time stamp,
    // with no separator.
    EXPECT_EQ(oneKeySign(QStringLiteral("M"), QStringLiteral("1700000000123")),
              QString::fromLatin1(
                  QCryptographicHash::hash("M1700000000123", QCryptographicHash::Md5).toHex()));
    // The space inside the string must survive: compact means no blanks between tokens, not blanks
    // stripped from the text.
    EXPECT_EQ(compactJson(QVariantMap{{QStringLiteral("msg"), QStringLiteral("sent ok")}}),
              QStringLiteral("{\"msg\":\"sent ok\"}"));
    // An invalid variant gives no text at all, rather than "null".
    EXPECT_EQ(compactJson(QVariant()), std::nullopt);
    EXPECT_NE(randomState(), randomState());
    EXPECT_EQ(randomState().size(), 32);
}
