// The version check's decisions by table, and the style and script cache against a loopback
// server: one fetch per file, written whole, the address cleared only when still current.

#include "web/VersionCheck.h"
#include "base/Folders.h"
#include "base/UserDefaults.h"
#include "support/LoopbackServer.h"
#include "support/Wait.h"
#include "web/GetCSSManager.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace version_check;

TEST(VersionCheck, ComparesVersionsByNumericComponentsWithMissingOnesAsZero) {
    struct Case {
        const char* left;
        const char* right;
        int sign;
    };
    for (const Case& c :
         {Case{"1.9", "1.10", -1}, Case{"2.0", "1.9.1", 1}, Case{"1.10.0", "1.9.9", 1},
          Case{"1.0", "1", 0}, Case{"1.0.0", "1.0", 0}, Case{"1.2", "1.2.1", -1}, Case{"", "0", 0},
          Case{"3", "", 1}, Case{"1.2b", "1.2", 0}, Case{" 2.1 ", "2.1", 0}}) {
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        const int result =
            compareVersions(QString::fromLatin1(c.left), QString::fromLatin1(c.right));
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}

TEST(VersionCheck, TheQueryStopsAtTheFirstMissingFieldAndCleansTheModel) {
    QueryInputs all{QStringLiteral("11"),   QStringLiteral("http://h/"),
                    QStringLiteral("-1"),   QStringLiteral("-1"),
                    QStringLiteral("13.3"), QStringLiteral("国行/日版 iPhone 8")};
    const QVariantMap fields = queryFields(all);
    EXPECT_EQ(fields.size(), 6);
    EXPECT_EQ(fields.value(QStringLiteral("model")).toString(),
              QStringLiteral("国行_日版_iPhone_8"));
    QueryInputs noMain = all;
    noMain.mainurl.reset();
    EXPECT_EQ(queryFields(noMain).keys(), QStringList{QStringLiteral("version")});
    QueryInputs noModel = all;
    noModel.model.reset();
    EXPECT_EQ(queryFields(noModel).size(), 5);

    const QVariantList tabs{QVariantMap{{QStringLiteral("btn_url"), QStringLiteral("http://a/")}},
                            QVariantMap{{QStringLiteral("btn_url"), QStringLiteral("http://b/")}}};
    EXPECT_EQ(mainUrl(true, QStringLiteral("1"), tabs, {}), QStringLiteral("http://b/"));
    EXPECT_EQ(mainUrl(true, QStringLiteral("2"), tabs, {}), std::nullopt);
    EXPECT_EQ(mainUrl(true, QStringLiteral("-1"), tabs, {}), std::nullopt);
    EXPECT_EQ(mainUrl(false, QStringLiteral("1"), tabs, QStringLiteral("http://m/")),
              QStringLiteral("http://m/"));
    EXPECT_EQ(mainUrl(false, {}, tabs, {}), std::nullopt);
}

TEST(VersionCheck, TheReplyDecidesBetweenTheUpdateAlertTheStoreAndNothing) {
    auto reply = [](const QVariantMap& datas, const QVariant& code = QStringLiteral("200")) {
        QVariantMap answer{{QStringLiteral("code"), code},
                           {QStringLiteral("msg"), QStringLiteral("M")}};
        if (!datas.isEmpty()) answer.insert(QStringLiteral("datas"), datas);
        return QVariant(answer);
    };
    const QVariantMap offer{{QStringLiteral("v_no"), QStringLiteral("12")},
                            {QStringLiteral("path"), QStringLiteral("http://dl/")},
                            {QStringLiteral("title"), QStringLiteral("T")},
                            {QStringLiteral("force"), QStringLiteral("1")}};
    using Next = ReplyDecision::Next;
    struct Case {
        const char* name;
        QVariant reply;
        std::optional<QString> build;
        Next next;
    };
    QVariantMap numeric = offer;
    numeric.insert(QStringLiteral("v_no"), 12);
    QVariantMap noPath = offer;
    noPath.remove(QStringLiteral("path"));
    const QList<Case> cases = {
        {"build 11 is offered 12", reply(offer), QStringLiteral("11"), Next::UpdateAlert},
        {"a number counts too", reply(numeric), QStringLiteral("11"), Next::UpdateAlert},
        {"build 12 is not", reply(offer), QStringLiteral("12"), Next::Nothing},
        {"build 13 is not", reply(offer), QStringLiteral("13"), Next::Nothing},
        {"no path: no alert", reply(noPath), QStringLiteral("11"), Next::Nothing},
        {"no bundle version", reply(offer), std::nullopt, Next::Nothing},
        {"v_no 0 asks the store", reply({{QStringLiteral("v_no"), 0}}), QStringLiteral("11"),
         Next::StoreLookup},
        {"no datas asks the store", reply({}), QStringLiteral("11"), Next::StoreLookup},
        {"a numeric code is no code", reply(offer, 200), QStringLiteral("11"), Next::Nothing},
        {"not an object", QVariant(QStringLiteral("200")), QStringLiteral("11"), Next::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplyDecision decision = decideReply(c.reply, c.build, true);
        EXPECT_EQ(decision.next, c.next);
        EXPECT_FALSE(decision.inject);
    }
    const ReplyDecision update = decideReply(reply(offer), QStringLiteral("11"), true);
    EXPECT_EQ(update.offer.title, QStringLiteral("T"));
    EXPECT_EQ(update.offer.message, QStringLiteral("M"));
    EXPECT_EQ(update.offer.path, QStringLiteral("http://dl/"));
    EXPECT_TRUE(update.offer.force);
}

TEST(VersionCheck, TheInjectDictionaryDropsNullsAndAScriptAnnouncedOverAnUncheckedRoute) {
    const QVariantMap inject{{QStringLiteral("cssno"), QStringLiteral("2")},
                             {QStringLiteral("cssurl"), QStringLiteral("http://h/c")},
                             {QStringLiteral("cssopen"), QStringLiteral("1")},
                             {QStringLiteral("jsno"), QStringLiteral("3")},
                             {QStringLiteral("jsurl"), QStringLiteral("http://h/j")},
                             {QStringLiteral("jsopen"), QStringLiteral("1")},
                             {QStringLiteral("extra"), QVariant::fromValue(nullptr)}};
    const QVariantMap answer{{QStringLiteral("code"), QStringLiteral("200")},
                             {QStringLiteral("inject"), inject}};
    const auto checked = decideReply(answer, QStringLiteral("1"), true).inject;
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->size(), 6);
    EXPECT_FALSE(checked->contains(QStringLiteral("extra")));
    const auto unchecked = decideReply(answer, QStringLiteral("1"), false).inject;
    ASSERT_TRUE(unchecked);
    EXPECT_EQ(unchecked->keys(), (QStringList{QStringLiteral("cssno"), QStringLiteral("cssopen"),
                                              QStringLiteral("cssurl")}));
    QVariantMap empty = answer;
    empty.insert(QStringLiteral("inject"), QVariantMap());
    EXPECT_FALSE(decideReply(empty, QStringLiteral("1"), true).inject);
}

TEST(VersionCheck, TheStoreIsNewerOnlyByNumericComponents) {
    auto lookup = [](const char* version) {
        return QVariant(
            QVariantMap{{QStringLiteral("results"),
                         QVariantList{QVariantMap{
                             {QStringLiteral("version"), QString::fromLatin1(version)},
                             {QStringLiteral("trackViewUrl"), QStringLiteral("https://s/")},
                             {QStringLiteral("trackCensoredName"), QStringLiteral("App")}}}}});
    };
    const auto offered = decideStore(lookup("1.10"), QStringLiteral("1.9"));
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->version, QStringLiteral("1.10"));
    EXPECT_EQ(offered->address, QStringLiteral("https://s/"));
    EXPECT_EQ(offered->name, QStringLiteral("App"));
    EXPECT_FALSE(decideStore(lookup("1.9.1"), QStringLiteral("2.0")));
    EXPECT_FALSE(decideStore(lookup("1.9.9"), QStringLiteral("1.10.0")));
    EXPECT_FALSE(decideStore(lookup("2.0"), QStringLiteral("2.0")));
    EXPECT_FALSE(decideStore(QVariantMap{{QStringLiteral("results"), QVariantList()}},
                             QStringLiteral("1.0")));
}

TEST(InjectCache, OnlyCheckedRoutesCarryAScript) {
    struct Case {
        QList<QUrl> route;
        bool checked;
    };
    for (const Case& c : {
             Case{{QUrl(QStringLiteral("https://cdn.example/a.js"))}, true},
             Case{{QUrl(QStringLiteral("http://127.0.0.1:9/a.js"))}, true},
             Case{{QUrl(QStringLiteral("http://127.1.2.3/a.js"))}, true},
             Case{{QUrl(QStringLiteral("http://[::1]:80/a.js"))}, true},
             Case{{QUrl(QStringLiteral("http://localhost/a.js"))}, true},
             Case{{QUrl(QStringLiteral("http://cdn.example/a.js"))}, false},
             Case{{QUrl(QStringLiteral("http://10.0.0.1/a.js"))}, false},
             Case{{QUrl(QStringLiteral("http://127.0.0.1.example/a.js"))}, false},
             Case{{QUrl(QStringLiteral("ftp://127.0.0.1/a.js"))}, false},
             Case{{QUrl(QStringLiteral("https://a.example/")),
                   QUrl(QStringLiteral("http://b.example/"))},
                  false},
             Case{{QUrl(QStringLiteral("http://127.0.0.1/")),
                   QUrl(QStringLiteral("https://b.example/"))},
                  true},
             Case{{}, false},
         }) {
        SCOPED_TRACE(c.route.isEmpty() ? std::string("empty")
                                       : c.route.last().toString().toStdString());
        EXPECT_EQ(GetCSSManager::isCheckedRoute(c.route), c.checked);
    }
}

TEST(InjectCache, TheStyleSheetKeepsItsWhiteSpaceAndBadBase64GivesNothing) {
    const QString css = QStringLiteral(".a .b{margin:0 auto}\n.c:after{content:'x y'}");
    EXPECT_EQ(GetCSSManager::styleSheetText(QString::fromLatin1(css.toUtf8().toBase64())), css);
    EXPECT_EQ(GetCSSManager::styleSheetText(QStringLiteral("  ") +
                                            QString::fromLatin1(QByteArray(" a{} ").toBase64())),
              QStringLiteral("a{}"));
    const QString script = QStringLiteral("var f = function () {\n  return 1;\n};\n");
    const QByteArray encoded = script.toUtf8().toBase64();
    // Line breaks inside the Base64 text are skipped.
    EXPECT_EQ(
        GetCSSManager::dencode(QString::fromLatin1(encoded.left(8) + "\r\n" + encoded.mid(8))),
        script);
    EXPECT_EQ(GetCSSManager::dencode(QString()), std::nullopt);
    EXPECT_EQ(GetCSSManager::dencode(QString::fromLatin1(QByteArray("\xff\xfe\xfd").toBase64())),
              std::nullopt);
}

namespace {

class InjectFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_data.isValid());
        ASSERT_TRUE(Folders::setCurrent(m_data.path()));
    }
    static void announce(const QVariantMap& inject) {
        UserDefaults::standard().setObject(QStringLiteral("cssDic"), inject);
    }
    static QVariantMap stored() {
        return UserDefaults::standard().object(QStringLiteral("cssDic")).toMap();
    }
    static HttpResponse text(int status, const QByteArray& body) {
        HttpResponse response;
        response.status = status;
        response.contentType = "text/plain";
        response.body = body;
        return response;
    }
    static QByteArray fileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_data;
};

} // namespace

TEST_F(InjectFiles, RepeatedGetsFetchEachFileOnceAndReadItWhenWhole) {
    LoopbackServer server;
    const QByteArray css = QByteArray(".a .b{margin:0 8px}").toBase64();
    const QByteArray js = QByteArray("window.ok=typeof alert=='function'").toBase64();
    server.route("/style", [&](const HttpRequest&) { return text(200, css); });
    server.route("/script", [&](const HttpRequest&) { return text(200, js); });
    announce({{QStringLiteral("cssno"), QStringLiteral("1")},
              {QStringLiteral("cssurl"), server.url(QStringLiteral("/style")).toString()},
              {QStringLiteral("jsno"), QStringLiteral("1")},
              {QStringLiteral("jsurl"), server.url(QStringLiteral("/script")).toString()}});
    GetCSSManager& cache = GetCSSManager::shareManager();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cache.getCSS(), std::nullopt);
        EXPECT_EQ(cache.getJS(), std::nullopt);
    }
    ASSERT_TRUE(waitUntil(
        [&] {
            return stored().value(QStringLiteral("cssurl")) == QString() &&
                   stored().value(QStringLiteral("jsurl")) == QString();
        },
        15000));
    EXPECT_EQ(server.requestCount("/style"), 1);
    EXPECT_EQ(server.requestCount("/script"), 1);
    EXPECT_EQ(server.requests().first().method, QByteArray("POST"));
    EXPECT_EQ(fileBytes(GetCSSManager::cssPath()), css);
    EXPECT_EQ(cache.getCSS(), QStringLiteral(".a .b{margin:0 8px}"));
    EXPECT_EQ(cache.getJS(), QStringLiteral("window.ok=typeof alert=='function'"));
    EXPECT_EQ(server.requestCount("/style"), 1);

    // Without a number the file is not in use, whatever the address says.
    announce({{QStringLiteral("cssurl"), server.url(QStringLiteral("/style")).toString()}});
    EXPECT_EQ(cache.getCSS(), std::nullopt);
    EXPECT_EQ(cache.getJS(), std::nullopt);
    EXPECT_EQ(server.requestCount("/style"), 1);
}

TEST_F(InjectFiles, AFailedFetchKeepsTheAnnouncementAndTheOldFileAndWritesNoErrorBody) {
    LoopbackServer server;
    const QByteArray old = QByteArray("a{}").toBase64();
    {
        QFile file(GetCSSManager::cssPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    server.route("/broken", [](const HttpRequest&) { return text(500, "server error"); });
    const QString broken = server.url(QStringLiteral("/broken")).toString();
    announce({{QStringLiteral("cssno"), QStringLiteral("1")}, {QStringLiteral("cssurl"), broken}});
    GetCSSManager& cache = GetCSSManager::shareManager();
    EXPECT_EQ(cache.getCSS(), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/broken") == 1; }, 15000));
    // The failure comes back through the event loop; after it the next get asks again.
    ASSERT_TRUE(waitUntil(
        [&] {
            cache.getCSS();
            return server.requestCount("/broken") == 2;
        },
        15000));
    EXPECT_EQ(fileBytes(GetCSSManager::cssPath()), old);
    EXPECT_EQ(stored().value(QStringLiteral("cssurl")).toString(), broken);
}

TEST_F(InjectFiles, AnAddressAnnouncedDuringAFetchStaysAnnounced) {
    LoopbackServer server;
    const QByteArray first = QByteArray("a{}").toBase64();
    const QByteArray second = QByteArray("b{}").toBase64();
    const QString secondAddress = server.url(QStringLiteral("/second")).toString();
    server.route("/first", [&](const HttpRequest&) {
        announce({{QStringLiteral("cssno"), QStringLiteral("2")},
                  {QStringLiteral("cssurl"), secondAddress}});
        return text(200, first);
    });
    server.route("/second", [&](const HttpRequest&) { return text(200, second); });
    announce({{QStringLiteral("cssno"), QStringLiteral("1")},
              {QStringLiteral("cssurl"), server.url(QStringLiteral("/first")).toString()}});
    GetCSSManager& cache = GetCSSManager::shareManager();
    EXPECT_EQ(cache.getCSS(), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return fileBytes(GetCSSManager::cssPath()) == first; }, 15000));
    EXPECT_EQ(stored().value(QStringLiteral("cssurl")).toString(), secondAddress);
    ASSERT_TRUE(waitUntil(
        [&] {
            cache.getCSS();
            return stored().value(QStringLiteral("cssurl")) == QString();
        },
        15000));
    EXPECT_EQ(server.requestCount("/second"), 1);
    EXPECT_EQ(cache.getCSS(), QStringLiteral("b{}"));
}
