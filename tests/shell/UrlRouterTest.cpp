// Push payloads as they come from outside: every member may be missing or of the wrong type.

#include "shell/UrlRouter.h"
#include "screens/ScreenFixtures.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Each member is judged by itself, so a missing title leaves the body in place. A plain
// QVariant::toString would turn the number 7 into "7", while this case expects an empty title.
TEST(UrlRouterPayloads, AlertMembersOfTheWrongTypeAreAbsent) {
    struct Case {
        const char* json;
        const char* title;
        const char* body;
    } cases[] = {
        {R"({"aps":{"alert":{"title":"T","body":"B"}}})", "T", "B"},
        {R"({"aps":"text"})", "", ""},
        {R"({"aps":{"alert":"only text"}})", "", ""},
        {R"({"aps":{"alert":{"title":7,"body":["B"]}}})", "", ""},
        {R"({"aps":{"alert":{"body":"B"}}})", "", "B"},
        {R"({})", "", ""},
    };
    for (const Case& c : cases) {
        const QVariantMap payload = QJsonDocument::fromJson(c.json).toVariant().toMap();
        const url_router::PushAlert alert = url_router::pushAlert(payload);
        EXPECT_EQ(alert.title.toStdString(), c.title) << c.json;
        EXPECT_EQ(alert.body.toStdString(), c.body) << c.json;
    }
}

// The bundle's H5WXPayScheme entry makes shoppay the scheme under test. The router claims each
// address that begins with it, but the page loads the rest only if that is an http or https
// address with a host.
TEST(UrlRouterPayReturn, ThePayingPageLoadsOnlyAWebAddress) {
    QTemporaryDir root;
    const QString bundle = root.filePath(QStringLiteral("bundle"));
    QDir().mkpath(bundle);
    QFile info(bundle + QStringLiteral("/Info.plist"));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(plist::toXml(QVariantMap{
        {QStringLiteral("CFBundleURLTypes"),
         QVariantList{QVariantMap{
             {QStringLiteral("CFBundleURLName"), QStringLiteral("H5WXPayScheme")},
             {QStringLiteral("CFBundleURLSchemes"), QStringList{QStringLiteral("shoppay")}}}}}}));
    // Closing flushes the plist to disk, so it is complete before the bundle is made the main one.
    info.close();
    Bundle::setMain(bundle);
    QWidget host;
    screens_testing::FakeWebView paying(&host);
    UrlRouter router({});
    router.webview = &paying;

    struct Case {
        const char* opened;
        const char* loaded; // empty: nothing loads
    } cases[] = {
        {"shoppay://https://shop.example/paid?o=1", "https://shop.example/paid?o=1"},
        {"shoppay://HTTP://shop.example/a shoppay://b", "http://shop.example/a%20b"},
        {"shoppay://javascript:alert(1)", ""},
        {"shoppay:// javascript:alert(1)", ""},
        {"shoppay://file:///etc/passwd", ""},
        // No host: nothing the page could load.
        {"shoppay://https", ""},
        {"shoppay://http:paid", ""},
    };
    for (const Case& c : cases) {
        // The fake view is shared by the cases, so an old load left here would pass for this
        // case's result.
        paying.loads.clear();
        // The answer is true even where nothing loads: the address was the app's own and has been
        // dealt with.
        EXPECT_TRUE(router.handleOpenURL(QString::fromUtf8(c.opened))) << c.opened;
        const QByteArray loaded =
            paying.loads.isEmpty() ? QByteArray() : paying.loads.first().toEncoded();
        EXPECT_EQ(loaded.toStdString(), c.loaded) << c.opened;
    }
    EXPECT_FALSE(router.handleOpenURL(QStringLiteral("other://https://shop.example/")));
}

} // namespace
