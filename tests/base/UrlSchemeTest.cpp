/*
 * Writes URL types into a temporary app's info and checks what the ReadUrlScheme readers make of
 * them. The readers take no arguments, so the info has to be written before each call whose result
 * depends on it. The cases cover how a scheme is cleaned, what counts as absent, and which entry
 * wins when names repeat.
 */
#include "BaseFixtures.h"

#include "base/ReadUrlScheme.h"

using base_testing::TempApp;

namespace {

// With no schemes the entry still carries the key, holding an empty list, which differs from an
// entry without the key.
QVariantMap urlType(const QString& name, const QStringList& schemes) {
    QVariantList list;
    for (const QString& scheme : schemes)
        list.append(scheme);
    return {{QStringLiteral("CFBundleURLName"), name},
            {QStringLiteral("CFBundleURLSchemes"), list}};
}

void declare(const TempApp& app, const QVariantList& types) {
    app.writeInfo({{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.shop")},
                   {QStringLiteral("CFBundleURLTypes"), types}});
}

} // namespace

TEST(UrlSchemes, EachReaderCleansItsSchemeAndKnowsItsPlaceholder) {
    using Reader = std::optional<QString> (*)();
    const struct {
        const char* typeName;
        Reader reader;
        QString scheme;
        // Placeholders don't all read alike: "tencent0" gives nothing, but "ZVTWEBWXPayScheme"
        // gives an empty string. Cleaning comes before that check, as "W X" counts as "WX", and it
        // removes each "wb", so "wb12wb3" becomes "123".
        std::optional<QString> expected;
    } cases[] = {
        {"tencentId", &ReadUrlScheme::getQQID, "tencent1105", "1105"},
        {"tencentId", &ReadUrlScheme::getQQID, "tencent 1105", "1105"},
        {"tencentId", &ReadUrlScheme::getQQID, "tencent0", std::nullopt},
        {"weiboId", &ReadUrlScheme::getWBID, "wb123", "123"},
        {"weiboId", &ReadUrlScheme::getWBID, "wb12wb3", "123"},
        {"weiboId", &ReadUrlScheme::getWBID, "wb0", std::nullopt},
        {"wxId", &ReadUrlScheme::getWXID, "WX", std::nullopt},
        {"wxId", &ReadUrlScheme::getWXID, "W X", std::nullopt},
        {"wxId", &ReadUrlScheme::getWXID, "wx0123", "wx0123"},
        // Only the space goes, not other white space.
        {"wxId", &ReadUrlScheme::getWXID, "wx 01\t23", "wx01\t23"},
        {"H5WXPayScheme", &ReadUrlScheme::getmyUrlScheme, "ZVTWEBWXPayScheme", ""},
        {"H5WXPayScheme", &ReadUrlScheme::getmyUrlScheme, "shop pay", "shoppay"},
        {"ZVTUrlScheme", &ReadUrlScheme::getZVTUrlScheme, "shop app", "shop app"},
        {"BundleUrlScheme", &ReadUrlScheme::getBundleUrlScheme, "shopreturn", "shopreturn"},
    };
    TempApp app;
    for (const auto& c : cases) {
        // The unrelated entry comes first, so a reader that ignored names would return "x".
        declare(app, {urlType(QStringLiteral("other"), {QStringLiteral("x")}),
                      urlType(QString::fromLatin1(c.typeName), {c.scheme})});
        EXPECT_EQ(c.reader(), c.expected) << c.typeName << ' ' << c.scheme.toStdString();
    }
}

TEST(UrlSchemes, AMissingTypeGivesNothingInEveryReader) {
    TempApp app;
    // Differs from "wxId" in case alone, so names must match exactly.
    declare(app, {urlType(QStringLiteral("WXID"), {QStringLiteral("wx1")})});
    for (auto reader : {&ReadUrlScheme::getQQID, &ReadUrlScheme::getWBID, &ReadUrlScheme::getWXID,
                        &ReadUrlScheme::getZVTUrlScheme, &ReadUrlScheme::getBundleUrlScheme,
                        &ReadUrlScheme::getmyUrlScheme})
        EXPECT_EQ(reader(), std::nullopt);

    // Here the list of URL types itself is absent, not just the wanted entry.
    app.writeInfo({{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.shop")}});
    EXPECT_EQ(ReadUrlScheme::getmyUrlScheme(), std::nullopt);
}

TEST(UrlSchemes, TheFirstSameNamedTypeWithASchemeWins) {
    TempApp app;
    // The first two entries offer no scheme, one through an empty list and one through a missing
    // key, so the search must go on to the third.
    declare(app, {urlType(QStringLiteral("wxId"), {}),
                  QVariantMap{{QStringLiteral("CFBundleURLName"), QStringLiteral("wxId")}},
                  urlType(QStringLiteral("wxId"),
                          {QStringLiteral("wxfirst"), QStringLiteral("wxsecond")}),
                  urlType(QStringLiteral("wxId"), {QStringLiteral("wxlater")})});
    EXPECT_EQ(ReadUrlScheme::ReadUrlSchemeWithName(QStringLiteral("wxId")),
              QStringLiteral("wxfirst"));
    EXPECT_EQ(ReadUrlScheme::getWXID(), QStringLiteral("wxfirst"));
}
