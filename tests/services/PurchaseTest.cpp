// Purchases for the pages' orders against the simulated store: which order each payment is
// credited to, what reaches the order servers, and what outlives a run that died.

#include "backends/simulator/SimulatedReachability.h"
#include "backends/simulator/SimulatedStore.h"
#include "base/BaseFixtures.h"
#include "base/UserDefaults.h"
#include "platform/Platform.h"
#include "services/pay/IAPManager.h"
#include "support/LoopbackServer.h"
#include "support/Wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <gtest/gtest.h>

using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::LoopbackServer;
using testing_support::waitUntil;

namespace {

/// One answer of the purchase block.
struct Result {
    bool success = false;
    QString productId;
    QString orderId;
    QString receipt;
    // Compares all four fields, which lets the tests look up a complete answer in the list with
    // contains().
    bool operator==(const Result&) const = default;
};

HttpResponse json(const QByteArray& body, int status = 200) {
    HttpResponse response;
    response.status = status;
    response.contentType = "application/json";
    response.body = body;
    return response;
}

/// The form fields of a post, decoded; "+" in the body would have become a space.
QMap<QString, QString> fields(const HttpRequest& request) {
    // Percent escapes are decoded, so "%2B" comes out as "+". If a key occurs twice, the last
    // value stays.
    QMap<QString, QString> decoded;
    for (const auto& [key, value] :
         QUrlQuery(QString::fromLatin1(request.body)).queryItems(QUrl::FullyDecoded))
        decoded.insert(key, value);
    return decoded;
}

/// A store in front of the simulated one that keeps the files named as they are the moment
/// the app asks it to finish a transaction: what a crash right there would leave on disk.
class DyingStore : public platform::Store {
public:
    // Keeps a reference to the wrapped store, which therefore has to outlive this one.
    DyingStore(platform::Store& store, QStringList files) : m_store(store), m_files(files) {}
    bool canMakePayments() const override { return m_store.canMakePayments(); }
    void requestProducts(const QStringList& ids, QObject* context, ProductsHandler response,
                         FailureHandler failure) override {
        m_store.requestProducts(ids, context, response, failure);
    }
    // The observer is registered with the wrapped store, so updates reach the app directly; only
    // the way back through finishTransaction() is watched.
    void addTransactionObserver(QObject* context, TransactionHandler updated) override {
        m_store.addTransactionObserver(context, updated);
    }
    void addPayment(const platform::Payment& payment) override { m_store.addPayment(payment); }
    void finishTransaction(const QString& identifier) override {
        // Only the first call takes the copy. Later ones must not replace it, since the wrapped
        // store has finished a transaction by then and the files may have changed.
        if (m_left.isEmpty())
            for (const QString& path : m_files) {
                QFile file(path);
                // A file that cannot be opened is noted as empty, and crash() then writes it as an
                // empty file.
                m_left.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
            }
        // Passed on after the copy is taken; the other way round, the copy could already lack the
        // transaction.
        m_store.finishTransaction(identifier);
    }
    void restoreCompletedTransactions() override { m_store.restoreCompletedTransactions(); }
    QString receiptPath() const override { return m_store.receiptPath(); }

    /// Puts the files back as the crash left them.
    void crash() const {
        // Does nothing if no transaction was ever finished, because there is no copy to write back
        // then.
        for (auto it = m_left.begin(); it != m_left.end(); ++it)
            base_testing::TempApp::writeFile(it.key(), it.value());
    }

private:
    platform::Store& m_store;
    QStringList m_files;
    QMap<QString, QByteArray> m_left;
};

class Purchases : public testing::Test {
protected:
    base_testing::TempApp app;
    SimulatedReachability reachability{QStringLiteral("wifi")};
    // Copied before the constructor's body changes the current platform, so that the destructor
    // can put it back.
    platform::Platform saved = platform::Platform::current();
    LoopbackServer orders;
    LoopbackServer production;
    LoopbackServer sandbox;
    // Each run opens this same file, which is how orders stored by one run are found by the next.
    QString preferences = app.dataDir() + QStringLiteral("/Library/Preferences/test.plist");
    std::unique_ptr<UserDefaults> defaults;
    DeviceProfile::Store account;
    std::unique_ptr<SimulatedStore> store;
    // Declared after the defaults and the store it refers to, so that it is destroyed before them.
    std::unique_ptr<IAPManager> manager;
    QList<Result> results;
    QStringList restored;

    Purchases() {
        platform::Platform::current().reachability = &reachability;
        // Points both receipt checks at local servers, so a test can tell which of the two was
        // asked.
        app.writeInfo(
            {{QStringLiteral("Services"),
              QVariantMap{{QStringLiteral("appStore"), production.url().toString()},
                          {QStringLiteral("appStoreSandbox"), sandbox.url().toString()}}}});
        // The starting point is an account that may pay, with two products on sale and payments
        // that succeed. A test that needs something else changes the account before launch(),
        // which passes it to the new store.
        account.payments = true;
        account.products = {QStringLiteral("p1"), QStringLiteral("p2")};
        account.outcome = DeviceProfile::Store::Outcome::Purchased;
        account.sandbox = true;
        // A `codeState` of "0" is the reply that counts as accepting the order.
        for (const char* path : {"/a", "/b"})
            orders.route(path, [](const HttpRequest&) { return json(R"({"codeState":"0"})"); });
    }
    // The current platform must stop pointing at `reachability` before that member is destroyed,
    // which happens after this body.
    ~Purchases() override { platform::Platform::current() = saved; }

    QString storeFolder() const { return app.dataDir() + QStringLiteral("/device/store"); }

    /// A new run of the app: the store as the device keeps it, and a manager that hears it.
    void launch() {
        // The old manager goes first, because it refers to the store and the defaults that the
        // next lines replace.
        manager.reset();
        defaults = std::make_unique<UserDefaults>(preferences);
        store = std::make_unique<SimulatedStore>(account, storeFolder());
        manager = std::make_unique<IAPManager>(*store, *defaults);
        manager->setComplete([this](bool success, const std::optional<QString>& product,
                                    const std::optional<QString>& order,
                                    const std::optional<QString>& receipt) {
            // A value that was not handed over is recorded as "(null)", so that it differs from
            // one that is present but empty.
            results.append({success, product.value_or(QStringLiteral("(null)")),
                            order.value_or(QStringLiteral("(null)")),
                            receipt.value_or(QStringLiteral("(null)"))});
        });
        manager->setTransactionComplete([this](const std::optional<QString>& receipt) {
            restored.append(receipt.value_or(QString()));
        });
    }
    void buy(const QString& order, const QString& product, const std::optional<QString>& cbUrl) {
        // The address is set on the manager, not passed with the payment, so it has to be set
        // before the call that pays. An earlier order keeps its own address when this changes.
        manager->setCbUrl(cbUrl);
        manager->payForOrderId(order, product);
    }
    QString cb(const char* path) const { return orders.url(QString::fromLatin1(path)).toString(); }

    // The receipt file as it is now, in the base64 form that the orders carry; empty text if there
    // is no file. It changes with later purchases, so a test that needs an older state has to take
    // it from a post.
    QString receipt() const {
        QFile file(store->receiptPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toBase64())
                                              : QString();
    }
    // The orders that are still stored in the preferences, read through the defaults of the latest
    // launch().
    QVariantList pending() const {
        return defaults->object(QLatin1String(IAPManager::kOrderArray)).toList();
    }
    /// The transactions the store still holds for the app.
    qsizetype unfinished() const {
        QFile file(storeFolder() + QStringLiteral("/queue.json"));
        // A queue file that does not exist yet counts as nothing held.
        if (!file.open(QIODevice::ReadOnly)) return 0;
        return QJsonDocument::fromJson(file.readAll())
            .object()
            .value(QStringLiteral("queue"))
            .toArray()
            .size();
    }
    /// The posts to the path, from the `from`th request on.
    QList<HttpRequest> posts(const QByteArray& path, qsizetype from = 0) const {
        // `from` counts requests to all paths, not just the one asked for. A test notes the total
        // before a second run and so leaves out the posts of the first.
        QList<HttpRequest> found;
        for (const HttpRequest& request : orders.requests().mid(from))
            if (request.path == path) found.append(request);
        return found;
    }
};

TEST_F(Purchases, OverlappingPurchasesAreEachPostedAndAnsweredUnderTheirOwnOrder) {
    launch();
    // Neither purchase is waited for before the next begins, and the second call replaces the
    // address. o1 must still be posted to /a and o2 to /b.
    buy(QStringLiteral("o1"), QStringLiteral("p1"), cb("/a"));
    buy(QStringLiteral("o2"), QStringLiteral("p2"), cb("/b"));
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));

    ASSERT_EQ(posts("/a").size(), 1);
    ASSERT_EQ(posts("/b").size(), 1);
    // Each order carries the receipt as it stood when it was paid.
    const QString firstReceipt = fields(posts("/a").first()).value(QStringLiteral("receipt-data"));
    EXPECT_TRUE(
        results.contains(Result{true, QStringLiteral("p1"), QStringLiteral("o1"), firstReceipt}));
    // By now both purchases are in the receipt file, so its current content is compared with the
    // later order only.
    EXPECT_TRUE(
        results.contains(Result{true, QStringLiteral("p2"), QStringLiteral("o2"), receipt()}));

    const HttpRequest first = posts("/a").first();
    EXPECT_EQ(first.headers.value("content-type"), "application/x-www-form-urlencoded");
    // Looks at the raw body, since a bare "+" might be read as a space by a server that decodes
    // forms. The receipt starts with "+/+/", which has to be sent as "%2B%2F%2B%2F".
    EXPECT_TRUE(first.body.contains("%2B%2F%2B%2F")) << first.body.constData();
    const auto posted = fields(first);
    EXPECT_EQ(posted.value(QStringLiteral("orderId")), QStringLiteral("o1"));
    EXPECT_EQ(posted.value(QStringLiteral("productId")), QStringLiteral("p1"));
    EXPECT_EQ(posted.value(QStringLiteral("environment")), QStringLiteral("0"));
    // The address says where to post and is not itself part of what is posted.
    EXPECT_FALSE(posted.contains(QStringLiteral("cburl")));
    EXPECT_TRUE(posted.value(QStringLiteral("receipt-data")).startsWith(QStringLiteral("+/+/")));
    // The date tells two orders apart, and the test about a run that died uses it to recognise the
    // same one.
    EXPECT_NE(posted.value(QStringLiteral("completeDate")),
              fields(posts("/b").first()).value(QStringLiteral("completeDate")));
    EXPECT_EQ(fields(posts("/b").first()).value(QStringLiteral("orderId")), QStringLiteral("o2"));

    // Once the server has accepted both, no order is left in the preferences and no transaction is
    // left with the store.
    EXPECT_TRUE(pending().isEmpty());
    EXPECT_EQ(unfinished(), 0);
    // A test account's receipts go to the store's sandbox.
    ASSERT_TRUE(waitUntil([&] { return sandbox.requestCount("/verifyReceipt") >= 1; }));
    const QByteArray verify = sandbox.requests().first().body;
    // Compares the text itself: in JSON the "+" and "/" go out as they are, unlike in the form
    // post.
    EXPECT_TRUE(verify.startsWith("{\"receipt-data\" : \"+/+/")) << verify.constData();
    EXPECT_EQ(QJsonDocument::fromJson(verify).object().value(QStringLiteral("receipt-data")),
              firstReceipt);
    EXPECT_EQ(production.requestCount("/verifyReceipt"), 0);
}

TEST_F(Purchases, WhatTheServerRepliesDecidesTheAnswerAndWhetherTheOrderStays) {
    struct Case {
        const char* name;
        std::optional<HttpResponse> reply; // none: no address given with the order
        bool success;
        bool stays;
    };
    // A readable reply settles the order either way: "0" accepts it, while "1" or the number 0
    // refuses it, and it is removed. With status 500 the body is not believed even though it says
    // "0", so the order stays, as it does when there was no address to post to.
    const Case cases[] = {
        {"accepted", json(R"({"codeState":"0"})"), true, false},
        {"refused", json(R"({"codeState":"1"})"), false, false},
        {"number", json(R"({"codeState":0})"), false, false},
        {"server error", json(R"({"codeState":"0"})", 500), false, true},
        {"no address", std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        // The reply is copied into the handler, because the server is a member and outlives the
        // array of cases.
        if (c.reply) orders.route("/c", [reply = *c.reply](const HttpRequest&) { return reply; });
        launch();
        // Clears orders that an earlier case left in the preferences; otherwise they would be
        // included in the count at the end.
        defaults->remove(QLatin1String(IAPManager::kOrderArray));
        buy(QStringLiteral("o1"), QStringLiteral("p1"),
            c.reply ? std::optional<QString>(cb("/c")) : std::nullopt);
        ASSERT_TRUE(waitUntil([&] { return results.size() == 1; }));
        EXPECT_EQ(results.first().success, c.success);
        EXPECT_EQ(results.first().orderId, QStringLiteral("o1"));
        EXPECT_EQ(pending().size(), c.stays ? 1 : 0);
    }
}

TEST_F(Purchases, NoPaymentTakesPlaceThatTheStoreDoesNotAllowOrSell) {
    struct Case {
        const char* name;
        bool payments;
        const char* product;
        DeviceProfile::Store::Outcome outcome;
    };
    using Outcome = DeviceProfile::Store::Outcome;
    // Each case stops the purchase at a different point: before the store is asked, at a product
    // that is not on sale, at a payment that fails, and at one that is still undecided.
    const Case cases[] = {
        {"payments off", false, "p1", Outcome::Purchased},
        {"unknown product", true, "p9", Outcome::Purchased},
        {"buyer cancels", true, "p1", Outcome::Failed},
        {"parent must approve", true, "p1", Outcome::Deferred},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account.payments = c.payments;
        account.outcome = c.outcome;
        launch();
        buy(QStringLiteral("o1"), QString::fromLatin1(c.product), cb("/a"));
        // A purchase that goes through afterwards is the only one the page hears of.
        account.payments = true;
        account.outcome = Outcome::Purchased;
        // A second store on the same folder, with payments allowed again, and a second manager on
        // the same defaults. The first manager stays alive, so a late answer for o1 would still
        // land in `results`.
        auto later = std::make_unique<SimulatedStore>(account, storeFolder());
        IAPManager other(*later, *defaults);
        std::optional<QString> heard;
        other.setComplete([&heard](bool, const auto&, const std::optional<QString>& order,
                                   const auto&) { heard = order; });
        other.setCbUrl(cb("/b"));
        other.payForOrderId(QStringLiteral("o2"), QStringLiteral("p2"));
        // That nothing happens cannot be waited for directly. Waiting for o2 to go through gives
        // o1 the time to show up wrongly before the checks that it did not.
        ASSERT_TRUE(waitUntil([&] { return heard.has_value(); }));
        EXPECT_EQ(*heard, QStringLiteral("o2"));
        EXPECT_TRUE(results.isEmpty());
        EXPECT_EQ(posts("/a").size(), 0);
        EXPECT_TRUE(pending().isEmpty());
        manager.reset();
    }
}

TEST_F(Purchases, AnOrderStoredBeforeTheRunDiedIsPostedAgainAsTheSameOrder) {
    // The first run pays, stores the order and dies as it finishes the transaction.
    store = std::make_unique<SimulatedStore>(account, storeFolder());
    QString firstDate;
    {
        // Copies both places where a purchase is remembered: the preferences with the stored order
        // and the store's queue with the transaction.
        DyingStore dying(*store, {preferences, storeFolder() + QStringLiteral("/queue.json")});
        UserDefaults firstDefaults(preferences);
        IAPManager first(dying, firstDefaults);
        first.setCbUrl(cb("/a"));
        first.payForOrderId(QStringLiteral("o1"), QStringLiteral("p1"));
        // The post shows that the order was sent once. Its date is kept to compare with the one
        // sent by the next run.
        ASSERT_TRUE(waitUntil([&] { return posts("/a").size() == 1; }));
        firstDate = fields(posts("/a").first()).value(QStringLiteral("completeDate"));
        // Puts back both files while the first manager is still there; it is destroyed at the end
        // of this block, before the next run starts.
        dying.crash();
    }
    const qsizetype before = orders.requests().size();

    // The next run's first purchase is another order; the store hands the old one back.
    launch();
    // These two checks make sure the crash was really staged: the order is stored and its
    // transaction is not finished. Without them the rest could pass or fail for other reasons.
    ASSERT_EQ(pending().size(), 1);
    ASSERT_EQ(unfinished(), 1);
    buy(QStringLiteral("o2"), QStringLiteral("p2"), cb("/b"));
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));
    QStringList answered;
    // Written as text, for instance "1,o1,p1", and sorted, because the two answers may come in
    // either order.
    for (const Result& result : results)
        answered
            << QStringLiteral("%1,%2,%3").arg(result.success).arg(result.orderId, result.productId);
    answered.sort();
    EXPECT_EQ(answered, QStringList({QStringLiteral("1,o1,p1"), QStringLiteral("1,o2,p2")}));
    // The new run sets /b as its address, yet o1 goes to /a again: the address was stored along
    // with the order.
    ASSERT_EQ(posts("/a", before).size(), 1);
    const auto again = fields(posts("/a", before).first());
    EXPECT_EQ(again.value(QStringLiteral("orderId")), QStringLiteral("o1"));
    EXPECT_EQ(again.value(QStringLiteral("completeDate")), firstDate) << "one order, not two";
    ASSERT_EQ(posts("/b", before).size(), 1);
    EXPECT_EQ(fields(posts("/b", before).first()).value(QStringLiteral("orderId")),
              QStringLiteral("o2"));
    EXPECT_TRUE(pending().isEmpty());
    EXPECT_EQ(unfinished(), 0);
}

TEST_F(Purchases, APurchaseLeftBeforeTheAppHeardOfItIsCreditedToItsOwnOrder) {
    // The app died while the buyer paid: the store settles the payment with nobody listening.
    store = std::make_unique<SimulatedStore>(account, storeFolder());
    // Paid straight at the store with no manager listening, so no order is written to the
    // preferences; the order's name is known from the payment alone.
    store->addPayment({QStringLiteral("p1"), QStringLiteral("o1")});
    // The receipt file appears when the payment has been settled, which has to happen before the
    // new run begins.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(store->receiptPath()); }));

    launch();
    buy(QStringLiteral("o2"), QStringLiteral("p2"), cb("/b"));
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));
    // No address is known for it in this run: it goes to the current one, as o1.
    QStringList credited;
    // Order and product are joined, so a swap such as o2/p1 would be noticed and not just a
    // missing post.
    for (const HttpRequest& post : posts("/b"))
        credited << fields(post).value(QStringLiteral("orderId")) + QLatin1Char('/') +
                        fields(post).value(QStringLiteral("productId"));
    credited.sort();
    EXPECT_EQ(credited, QStringList({QStringLiteral("o1/p1"), QStringLiteral("o2/p2")}));
    EXPECT_TRUE(pending().isEmpty());
}

TEST_F(Purchases, EveryRestoredPurchaseHandsOverTheReceipt) {
    // Has to be set before launch(), which hands the account to the store.
    account.owned = {QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3")};
    launch();
    manager->restoreCompletedTransactions();
    ASSERT_TRUE(waitUntil([&] { return restored.size() == 3; }));
    // One receipt covers all purchases, so the three calls hand over the same text, equal to the
    // file.
    EXPECT_EQ(restored.at(0), receipt());
    EXPECT_EQ(restored.at(1), restored.at(0));
    EXPECT_EQ(restored.at(2), restored.at(0));
    // Waited for, as the last transaction may be finished only after its receipt has been handed
    // over.
    EXPECT_TRUE(waitUntil([&] { return unfinished() == 0; }));
    // Restored purchases have their own handler and must not be reported as answers to a purchase.
    EXPECT_TRUE(results.isEmpty());
}

TEST(ReceiptEnvironment, IsTheThirdItemOfTheOldReceipt) {
    struct Case {
        QByteArray text;
        std::optional<QString> environment;
    };
    // Items are counted at the semicolons and the third is returned whatever it holds, so a
    // receipt without the sandbox entry gives its "pod" item. In the third case the two semicolons
    // leave "}" as the third item. The fourth has one semicolon and the last none, too few for a
    // third item, so there is no value.
    const Case cases[] = {
        {SimulatedStore::legacyReceipt(QStringLiteral("t"), QStringLiteral("p"), true),
         QStringLiteral("environment=Sandbox")},
        {SimulatedStore::legacyReceipt(QStringLiteral("t"), QStringLiteral("p"), false),
         QStringLiteral("pod=100")},
        {"{\r\n\t\"a\" = \"1\";\n \"b\" = \"2\";}", QStringLiteral("}")},
        {"{\"a\" = \"1\";\"b\" = \"2\"}", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IAPManager::environmentForReceipt(QString::fromUtf8(c.text)), c.environment)
            << c.text.constData();
}

} // namespace
