/*
 * Runs an ad-block list's update against a loopback server. A first query is told of version 7 and
 * a list address, after which the list is downloaded into the data folder and the version kept in
 * the user defaults. A second query that brings the same version ends without a download. The
 * bundle and the data folder have to be set before the list is asked, since the server's address
 * and the place of the stored file depend on them.
 */
#include "shell/AdBlockList.h"
#include "base/Bundle.h"
#include "base/Folders.h"
#include "base/Plist.h"
#include "base/UserDefaults.h"
#include "support/FakeDevice.h"
#include "support/LoopbackServer.h"
#include "support/Wait.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;

TEST(AdBlockList, FetchesTheListOnlyForANewVersion) {
    FakeDevice device;
    LoopbackServer server;
    QTemporaryDir bundle, data;
    QFile info(bundle.filePath(QStringLiteral("Info.plist")));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(plist::toXml(QVariantMap{
        {QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.adblock")},
        {QStringLiteral("Services"),
         QVariantMap{{QStringLiteral("provider"), server.url(QStringLiteral("/")).toString()}}}}));
    // Closing writes out what is buffered, so the bundle set next finds a whole plist.
    info.close();
    Bundle::setMain(bundle.path());
    ASSERT_TRUE(Folders::setCurrent(data.path()));

    const QByteArray reply = R"({"code": 200, "data": {"vno": "7", "url": ")" +
                             server.url(QStringLiteral("/list.txt")).toEncoded() + R"("}})";
    server.route("/index.php", [reply](const HttpRequest&) {
        HttpResponse r;
        // The reply is JSON under an HTML type, so it has to be parsed whatever the header says.
        r.contentType = "text/html; charset=utf-8";
        r.body = reply;
        return r;
    });
    server.route("/list.txt", [](const HttpRequest&) {
        HttpResponse r;
        r.contentType = "text/plain";
        r.body = "||ads.example^\n";
        return r;
    });

    AdBlockList list;
    QSignalSpy updated(&list, &AdBlockList::updated);
    QSignalSpy upToDate(&list, &AdBlockList::upToDate);
    list.getADHost();
    ASSERT_TRUE(waitUntil([&] { return updated.size() == 1; }));
    QFile stored(data.filePath(QStringLiteral("Documents/easylistchina+easylist.txt")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), QByteArray("||ads.example^\n"));
    EXPECT_EQ(UserDefaults::standard().string(QStringLiteral("vnoNum")), QStringLiteral("7"));

    // The same version again: the query is made, the list is not fetched again.
    list.getADHost();
    ASSERT_TRUE(waitUntil([&] { return upToDate.size() == 1; }))
        << server.requestCount("/index.php") << " queries, " << updated.size() << " updates";
    EXPECT_EQ(server.requestCount("/index.php"), 2);
    // Counts run over the whole test: two queries, but only the first led to a fetch.
    EXPECT_EQ(server.requestCount("/list.txt"), 1);
}
