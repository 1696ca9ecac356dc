// A tabbed app in the running program: which tab pages load, and when.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Serves the script inline. With the default empty script the page merely loads, which is enough
// where a request count is checked.
HttpResponse page(const QByteArray& script = {}) {
    HttpResponse response;
    response.body = "<html><body><p>tab</p><script>" + script + "</script></body></html>";
    return response;
}

// The function text doubles as the button label. The middle tab differs from the two web tabs: its
// address is a script and its function is 11, where theirs is a pair of quote characters.
QVariantMap tab(const QString& address, const QString& function,
                const QString& refreshMode = QStringLiteral("0")) {
    return {{QStringLiteral("btn_url"), address},
            {QStringLiteral("btn_function"), function},
            {QStringLiteral("btn_txt"), function},
            {QStringLiteral("refreshMode"), refreshMode}};
}

} // namespace

TEST(Tabs, OnlyTheHomeTabLoadsAndAChangedTabLoadsItsNewAddressWhenSelected) {
    LoopbackServer server;
    const QString changed = server.url(QStringLiteral("/u")).toString();
    server.route("/a", [](const HttpRequest&) { return page(); });
    server.route("/u", [](const HttpRequest&) { return page(); });
    // The home tab turns the function tab into a web tab on /u and selects it.
    server.route("/b", [changed](const HttpRequest&) {
        // Both itemId and selectId name position 1 counting from zero, the entry whose address is
        // window.x=1.
        return page("setTimeout(function(){ZVTJSBridge({methodName:'ChangeTabbar',content:"
                    "{itemId:'1',url:'" +
                    changed.toUtf8() + "',selectId:'1',title:'U'}});},300);");
    });
    const QString quotes = QStringLiteral("\"\"");
    RunningApp::Config config;
    config.device =
        QJsonObject{{QStringLiteral("network"), QStringLiteral("wifi")},
                    {QStringLiteral("screen"), QJsonObject{{QStringLiteral("width"), 375},
                                                           {QStringLiteral("height"), 667},
                                                           {QStringLiteral("scale"), 2}}}};
    // HomePage 2 selects the third entry: /a is 0, the function tab 1 and /b 2.
    config.settings = {
        {QStringLiteral("is_bottom_menu"), QStringLiteral("1")},
        {QStringLiteral("HomePage"), QStringLiteral("2")},
        {QStringLiteral("Tabbar"),
         QVariantList{tab(server.url(QStringLiteral("/a")).toString(), quotes, QStringLiteral("1")),
                      tab(QStringLiteral("window.x=1"), QStringLiteral("11")),
                      tab(server.url(QStringLiteral("/b")).toString(), quotes)}}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/b") == 1; }, 30000));
    // A request for /u shows that the script on /b ran and that the changed tab was selected.
    // Waiting for it before looking at /a gives an unwanted early load the whole start-up to reach
    // the server.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/u") == 1; }, 30000));
    EXPECT_EQ(server.requestCount("/a"), 0) << "a tab that was never selected loads nothing";
    EXPECT_EQ(server.requestCount("/b"), 1);
    EXPECT_EQ(app.stop(), 0);
}
