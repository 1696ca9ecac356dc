/*
 * Carries a purchase from product lookup through payment to a post of its receipt to the order's
 * callback address. payForOrderId and productsRequest start the payment; its outcome arrives
 * separately in paymentQueue, possibly in a later run. completeTransaction then stores the order,
 * finishes the transaction and starts the posts, and posted drops the order once a reply comes.
 * The pending orders and the transaction-to-order map live in the user defaults, while posts under
 * way and answers owed are kept in memory. An order left without a reply is posted again when
 * another purchase completes.
 */
#include "services/pay/IAPManager.h"

#include "base/DataRequest.h"
#include "base/Http.h"
#include "base/Services.h"
#include "base/UserDefaults.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <chrono>

namespace {

Q_LOGGING_CATEGORY(payLog, "appshell.services.pay")

using platform::StoreTransaction;
using platform::TransactionState;

/// Which pending order each transaction that has not been finished yet was stored as, so that
/// a transaction that comes again after a crash finds its order instead of making another.
constexpr char kOrderTransactions[] = "orderTransactions";

const QString kEnvironment = QStringLiteral("environment");
const QString kCbUrl = QStringLiteral("cburl");
const QString kOrderId = QStringLiteral("orderId");
const QString kProductId = QStringLiteral("productId");
const QString kReceiptData = QStringLiteral("receipt-data");
const QString kCompleteDate = QStringLiteral("completeDate");

std::optional<QString> nonEmpty(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// Keeps a missing key apart from an empty value, so an order stored without a product id reports
// none instead of "".
std::optional<QString> textOf(const QVariantMap& order, const QString& key) {
    if (!order.contains(key)) return std::nullopt;
    return order.value(key).toString();
}

} // namespace

IAPManager* IAPManager::shareManager() {
    static IAPManager* manager = nullptr;
    platform::Store* store = platform::Platform::current().store;
    // A missing store is not remembered: the next call looks again. The application object becomes
    // the parent, so it must exist by then.
    if (!manager && store)
        manager = new IAPManager(*store, UserDefaults::standard(), QCoreApplication::instance());
    return manager;
}

IAPManager::IAPManager(platform::Store& store, UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_store(store), m_defaults(defaults) {
    m_store.addTransactionObserver(
        this, [this](const QList<StoreTransaction>& transactions) { paymentQueue(transactions); });
}

// Picks the item by position, not by key. For example {"a" = "1"; "b" = "2"; "environment" =
// "Sandbox";} is stripped and split into "{a=1", "b=2", "environment=Sandbox" and "}", and the
// item at index 2 is returned.
std::optional<QString> IAPManager::environmentForReceipt(const QString& receipt) {
    QString text = receipt;
    // "\r\n" has to go before "\n"; the other way round each "\r" would be left behind.
    for (const char* drop : {"\r\n", "\n", "\t", " ", "\""})
        text.remove(QLatin1String(drop));
    const QStringList items = text.split(QLatin1Char(';'));
    if (items.size() < 3) return std::nullopt;
    return items.at(2);
}

void IAPManager::payForOrderId(const std::optional<QString>& orderId,
                               const std::optional<QString>& productId) {
    if (!m_store.canMakePayments()) {
        qCInfo(payLog) << "not";
        return;
    }
    const Order order{orderId, productId};
    m_current = order;
    // Ties the address to the order now, since setCbUrl may change it before the payment
    // completes. An unset address is recorded too, so this order does not pick up a later one.
    if (orderId) m_cbUrlByOrder.insert(*orderId, m_cbUrl);
    if (!productId) {
        qCInfo(payLog) << "nothing";
        return;
    }
    // The handler holds its own copy of the order, so a second purchase started before the
    // products arrive cannot alter this one.
    m_store.requestProducts(
        {*productId}, this,
        [this, order](const platform::ProductsResponse& response) {
            productsRequest(order, response);
        },
        [](const QString& error) { qCInfo(payLog) << "products request failed:" << error; });
}

void IAPManager::productsRequest(const Order& order, const platform::ProductsResponse& response) {
    if (response.products.isEmpty()) {
        qCInfo(payLog) << "nothing";
        return;
    }
    std::optional<platform::StoreProduct> chosen;
    for (const platform::StoreProduct& product : response.products)
        if (product.identifier == order.productId) chosen = product;
    if (!chosen) return;
    // The order id travels as the payment's user name and comes back with the transaction, even in
    // a later run. An empty one makes completeTransaction fall back to m_current.
    m_store.addPayment({chosen->identifier, order.orderId.value_or(QString())});
}

void IAPManager::restoreCompletedTransactions() {
    m_store.restoreCompletedTransactions();
}

void IAPManager::paymentQueue(const QList<StoreTransaction>& transactions) {
    for (const StoreTransaction& transaction : transactions) {
        switch (transaction.state) {
        case TransactionState::Purchasing:
            qCInfo(payLog).noquote() << QStringLiteral("商品添加进列表");
            break;
        case TransactionState::Purchased:
            completeTransaction(transaction);
            qCInfo(payLog).noquote() << QStringLiteral("交易完成");
            break;
        case TransactionState::Failed:
            // A failed payment stores no order and does not call m_complete.
            m_store.finishTransaction(transaction.identifier);
            break;
        case TransactionState::Restored:
            m_store.finishTransaction(transaction.identifier);
            completeRestored(transaction);
            break;
        case TransactionState::Deferred:
            // Left unfinished, because the outcome is still open and comes as a later update.
            break;
        }
    }
}

std::optional<QString> IAPManager::appStoreReceipt() const {
    QFile file(m_store.receiptPath());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return QString::fromLatin1(file.readAll().toBase64());
}

QVariantList IAPManager::pendingOrders() const {
    return m_defaults.object(QLatin1String(kOrderArray)).toList();
}

// The date serves as the order's key in the defaults and in both sets, so two orders must not
// share one.
QString IAPManager::newCompleteDate(const QVariantList& orders) {
    using namespace std::chrono;
    qint64 micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // The fraction is padded to six digits: 1700000000000042 becomes "1700000000.000042", where
    // unpadded it would read as "1700000000.42".
    const auto text = [](qint64 value) {
        return QStringLiteral("%1.%2")
            .arg(value / 1000000)
            .arg(value % 1000000, 6, 10, QLatin1Char('0'));
    };
    const auto taken = [&](const QString& date) {
        for (const QVariant& order : orders)
            if (order.toMap().value(kCompleteDate).toString() == date) return true;
        return false;
    };
    // Covers a clock that was set back or has not advanced: with a last date of 500 and a clock at
    // 480 the search starts at 501. The loop below then skips dates stored by earlier runs.
    micros = std::max(micros, m_lastDate + 1);
    while (taken(text(micros)))
        ++micros;
    m_lastDate = micros;
    return text(micros);
}

void IAPManager::completeTransaction(const StoreTransaction& transaction) {
    const std::optional<QString> receipt = appStoreReceipt();
    const std::optional<QString> environment =
        environmentForReceipt(QString::fromUtf8(transaction.legacyReceipt));

    // The payment names its own order; the last one started stands in only where it does not.
    const std::optional<QString> orderId = nonEmpty(transaction.payment.applicationUsername)
                                               ? transaction.payment.applicationUsername
                                               : m_current.orderId;
    const std::optional<QString> productId = nonEmpty(transaction.payment.productIdentifier)
                                                 ? transaction.payment.productIdentifier
                                                 : m_current.productId;
    const std::optional<QString> cbUrl =
        orderId && m_cbUrlByOrder.contains(*orderId) ? m_cbUrlByOrder.value(*orderId) : m_cbUrl;

    QVariantList orders = pendingOrders();
    QVariantMap stored = m_defaults.object(QLatin1String(kOrderTransactions)).toMap();
    QString date = stored.value(transaction.identifier).toString();
    bool kept = false;
    // True when this transaction already has its order stored, as when a run ended after the write
    // but before the transaction was finished. The order is then reused, not appended twice.
    for (const QVariant& order : orders)
        kept = kept || (!date.isEmpty() && order.toMap().value(kCompleteDate) == date);
    if (!kept) {
        // A date may be known although its order is not, for instance when a run stopped between
        // the two writes; the order is then built again under the same date.
        if (date.isEmpty()) {
            date = newCompleteDate(orders);
            stored.insert(transaction.identifier, date);
            // Written before the order itself. In the reverse order, a crash between the writes
            // would leave an order the returning transaction could not find, and a second one
            // would be made.
            m_defaults.setObject(QLatin1String(kOrderTransactions), stored);
        }
        QVariantMap order{{kEnvironment, QStringLiteral("0")}, {kCompleteDate, date}};
        if (cbUrl) order.insert(kCbUrl, *cbUrl);
        if (orderId) order.insert(kOrderId, *orderId);
        if (productId) order.insert(kProductId, *productId);
        if (receipt) order.insert(kReceiptData, *receipt);
        orders.append(order);
        // On disk before the store forgets the transaction: a crash from here on keeps it.
        m_defaults.setObject(QLatin1String(kOrderArray), orders);
    }
    // Must precede the posts: posted calls m_complete just for dates in this set, so orders left
    // from earlier runs are delivered silently.
    m_answerDue.insert(date);
    m_store.finishTransaction(transaction.identifier);
    // The link goes only after the transaction is finished, since until then the store may deliver
    // it again.
    stored.remove(transaction.identifier);
    m_defaults.setObject(QLatin1String(kOrderTransactions), stored);

    getApplePayDataToServerRequset();
    verifyReceipt(receipt, environment);
}

void IAPManager::completeRestored(const StoreTransaction&) {
    const std::optional<QString> receipt = appStoreReceipt();
    if (m_transactionComplete) m_transactionComplete(receipt);
}

void IAPManager::getApplePayDataToServerRequset() {
    // The loop walks a copy of the list, so changes posted makes to the stored one do not disturb
    // it.
    for (const QVariant& entry : pendingOrders()) {
        const QVariantMap order = entry.toMap();
        const QString date = order.value(kCompleteDate).toString();
        // One post per order at a time: a second one would only deliver it twice.
        if (m_posting.contains(date)) continue;
        m_posting.insert(date);
        QVariantMap fields = order;
        // The address says where to post and is not part of what is sent.
        fields.remove(kCbUrl);
        DataRequest().PostForUrl(
            order.value(kCbUrl).toString(), fields, this,
            [this, order](const QVariant& reply) { posted(order, reply); },
            [this, order](const RequestError&) { posted(order, std::nullopt); });
    }
}

void IAPManager::posted(const QVariantMap& order, const std::optional<QVariant>& reply) {
    const QString date = order.value(kCompleteDate).toString();
    m_posting.remove(date);
    if (reply) {
        // Read afresh, because other orders may have been added or removed while this post was
        // under way.
        QVariantList orders = pendingOrders();
        orders.removeIf(
            [&date](const QVariant& entry) { return entry.toMap().value(kCompleteDate) == date; });
        m_defaults.setObject(QLatin1String(kOrderArray), orders);
    }
    // The date is taken out even when no block is set, so each purchase is answered at most once.
    // A failed post answers false now, and a later successful retry stays silent.
    if (!m_answerDue.remove(date) || !m_complete) return;
    // Servers that accept an order say so with the text "0"; nothing else counts.
    const QVariant codeState =
        reply ? reply->toMap().value(QStringLiteral("codeState")) : QVariant();
    // The type is checked as well because a numeric 0 would also turn into the text "0".
    const bool success =
        codeState.typeId() == QMetaType::QString && codeState.toString() == QLatin1String("0");
    m_complete(success, textOf(order, kProductId), textOf(order, kOrderId),
               textOf(order, kReceiptData));
}

// Runs beside the order's own post and does not affect it: the reply is just freed when it
// finishes. With no environment known, the comparison fails and the "appStore" address is used.
void IAPManager::verifyReceipt(const std::optional<QString>& receipt,
                               const std::optional<QString>& environment) const {
    if (!receipt) return;
    const bool sandbox = environment == QStringLiteral("environment=Sandbox");
    const auto address =
        services::address(sandbox ? QStringLiteral("appStoreSandbox") : QStringLiteral("appStore"),
                          QStringLiteral("/verifyReceipt"));
    if (!address) return;
    QNetworkRequest request = http::request(*address);
    request.setTransferTimeout(50 * 1000);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // Base64 needs no escaping inside a JSON string.
    const QByteArray body = "{\"receipt-data\" : \"" + receipt->toLatin1() + "\"}";
    QNetworkReply* reply = http::manager().post(request, body);
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}
