/*
 * Checks the rules for page titles, local pages, start addresses and fail page scripts by calling
 * their functions directly, with no web view involved. Most tests run a table of cases and name
 * the failing row in the message. The test of the local page map instead changes one temporary app
 * and one fake device step by step, so its checks depend on their order.
 */
#include "ScreenFixtures.h"
#include "screens/LoadFailPage.h"
#include "screens/LocalPages.h"
#include "screens/PageTitle.h"
#include "support/FakeDevice.h"
#include "web/bridge/ScriptText.h"

#include <QFile>

using namespace screens_testing;

// Each row fills page_title::Inputs by position, so adding or moving a field there shifts the
// meaning of the rows.
TEST(PageTitle, OwnTitleOnTheStartPageOrTheFirstPage) {
    const QString start = QStringLiteral("https://site.test/");
    struct Case {
        const char* name;
        page_title::Inputs in;
        const char* shown;
    };
    // Some rows differ in a single value to isolate one rule. "first page elsewhere" and "deeper
    // page" have the same addresses and titles, and only the first flag changes the result from
    // "首页" to "Doc". The two progress rows away from the start page differ only in the last flag.
    const Case cases[] = {
        {"start page", {{}, "首页", start, start, "Doc", true, false, false}, "首页"},
        {"first page elsewhere",
         {{}, "首页", start + "a", start, "Doc", false, false, false},
         "首页"},
        {"deeper page", {{}, "首页", start + "a", start, "Doc", true, false, false}, "Doc"},
        {"command title wins", {"活动", "首页", start, start, "Doc", false, false, false}, "活动"},
        // A command title shows only where the tab has a title of its own.
        {"no own title", {"活动", "", start, start, "Doc", false, false, false}, "Doc"},
        {"progress under a stacked window",
         {{}, "首页", start + "a", start, "Doc", false, true, true},
         "Doc"},
        {"progress on the first window",
         {{}, "首页", start + "a", start, "Doc", false, true, false},
         "首页"},
        {"progress, stacked, but the start page",
         {{}, "首页", start, start, "Doc", true, true, true},
         "首页"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(page_title::titleFor(c.in), QString::fromUtf8(c.shown)) << c.name;
}

// The steps build on each other: first no map, then a good map, then other settings and network
// states, and last a map of the wrong shape.
TEST(LocalPages, TheMapChoosesTheStartPageAndTheFailPage) {
    FakeDevice device;
    const QString start = QStringLiteral("https://site.test/index");
    TempApp app({{QStringLiteral("isReadResource"), QStringLiteral("1")}});
    // Both pages exist before the map does, so the first lookups can fail only for want of the
    // map.
    app.writeFile(QStringLiteral("LocalResource/a.html"), "<p>a</p>");
    app.writeFile(QStringLiteral("LocalResource/fail.html"), "<p>fail</p>");

    // No map yet: no local start page, the shell's own fail page.
    EXPECT_FALSE(LocalPages::getIsLocalHTML(start));
    EXPECT_EQ(LocalPages::readLoadFail(), QStringLiteral(":/shell/LoadFail/index.html"));
    // A path that starts with ":/" is a Qt resource built into the program, so this also checks
    // that the fallback page was linked in.
    EXPECT_TRUE(QFile::exists(LocalPages::readLoadFail()));

    // The keys are whole addresses, apart from "loadFail", which names the fail page. The values
    // are file names relative to LocalResource.
    app.writeFile(QStringLiteral("LocalResource/replace.txt"),
                  R"({"https://site.test/index": "a.html", "https://site.test/gone": "missing.html",
                      "https://site.test/out": "../../outside.html", "loadFail": "fail.html"})");
    EXPECT_EQ(LocalPages::getHtmlPathWithLocalHtml(start),
              app.bundleDir() + QStringLiteral("/LocalResource/a.html"));
    EXPECT_EQ(LocalPages::readLoadFail(),
              app.bundleDir() + QStringLiteral("/LocalResource/fail.html"));
    // A key one character off, a file that is not there and a name that leads out: none.
    EXPECT_FALSE(LocalPages::getIsLocalHTML(start + QLatin1Char('/')));
    // The map has this key, but missing.html was never written, so an entry alone is not enough.
    EXPECT_FALSE(LocalPages::getIsLocalHTML(QStringLiteral("https://site.test/gone")));
    EXPECT_FALSE(LocalPages::getIsLocalHTML(QStringLiteral("https://site.test/out")));

    // The map stands in for the network only when the settings say so.
    app.setSettings({{QStringLiteral("isNoNetworkToReplace"), QStringLiteral("1")}});
    EXPECT_FALSE(LocalPages::getIsLocalHTML(start));
    // Nothing but the network status changes between the two lookups, so it alone turns the same
    // address from a network page into a local one.
    device.reachability.current = platform::NetworkStatus::NotReachable;
    EXPECT_TRUE(LocalPages::getIsLocalHTML(start));
    // The same switch seen from the caller's side: a file address while offline, and the original
    // address once the network is back.
    EXPECT_EQ(startPageUrl(start, true),
              QUrl::fromLocalFile(app.bundleDir() + QStringLiteral("/LocalResource/a.html")));
    device.reachability.current = platform::NetworkStatus::ViaWiFi;
    EXPECT_EQ(startPageUrl(start, true), QUrl(start));
    // The fail page is read whatever the settings say; a map that is not an object is none.
    app.setSettings({});
    EXPECT_TRUE(LocalPages::readLoadFail().endsWith(QStringLiteral("fail.html")));
    app.writeFile(QStringLiteral("LocalResource/replace.txt"), R"(["loadFail", "fail.html"])");
    EXPECT_EQ(LocalPages::readLoadFail(), QStringLiteral(":/shell/LoadFail/index.html"));
}

// Raw characters are encoded, and what is already encoded stays as it is. Encoding a second time
// would turn "a%20b" into "a%2520b", which the second row would catch.
TEST(LocalPages, StartAddressesAreEncodedOnce) {
    struct Case {
        const char* address;
        const char* encoded;
    };
    // The last row covers two more rules: blanks around the address are dropped, and a "?" after
    // the "#" stays in the fragment and does not start a query.
    const Case cases[] = {
        {"http://例子.测试/路径?q=值#片",
         "http://xn--fsqu00a.xn--0zwm56d/%E8%B7%AF%E5%BE%84?q=%E5%80%BC#%E7%89%87"},
        {"https://site.test/a%20b?x=%E5%80%BC#top", "https://site.test/a%20b?x=%E5%80%BC#top"},
        {"https://site.test/a b", "https://site.test/a%20b"},
        {" https://site.test/#/route?id=1 ", "https://site.test/#/route?id=1"},
    };
    // The encoded bytes are compared because a readable form of the address could hide whether a
    // character was escaped.
    for (const Case& c : cases)
        EXPECT_EQ(encodedStartUrl(QString::fromUtf8(c.address)).toEncoded(), QByteArray(c.encoded))
            << c.address;
}

TEST(LoadFailPage, ScriptsForTheReason) {
    struct Case {
        int code;
        const char* description;
        const char* title;
    };
    // Codes -1009, -1005 and -1001 have fixed words, whatever the description says. Code -1004
    // shows the description if there is one, as with "refused", and the general words if it is
    // empty.
    const Case cases[] = {
        {-1009, "offline", "setErrorTitle(\"网络已断开\")"},
        {-1005, "", "setErrorTitle(\"网络已断开\")"},
        {-1001, "timed out", "setErrorTitle(\"网络请求超时\")"},
        {-1004, "", "setErrorTitle(\"网络请求失败\")"},
        {-1004, "refused", "setErrorTitle(\"refused\")"},
    };
    for (const Case& c : cases) {
        const QStringList scripts = failPageScripts(c.code, QString::fromUtf8(c.description));
        // Both entries are indexed below, so a list of another size has to end the test here.
        ASSERT_EQ(scripts.size(), 2);
        EXPECT_EQ(scripts[0], QString::fromUtf8(c.title)) << c.code;
        EXPECT_EQ(scripts[1], QStringLiteral("setErrorCode(\"错误码：%1\")").arg(c.code));
    }
    // The engine's own description is a string literal, never script.
    const QString hostile = QStringLiteral("x')+alert(1)//\\\n\"");
    // The text holds both kinds of quote, a backslash and a newline, which would end or break a
    // literal if pasted in as they are. value(0) gives an empty string for an empty list, so that
    // case fails the comparison and does not crash.
    EXPECT_EQ(failPageScripts(-1003, hostile).value(0),
              QStringLiteral("setErrorTitle(%1)").arg(script_text::jsStringLiteral(hostile)));
}
