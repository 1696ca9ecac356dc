#pragma once

#include "platform/Store.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariantMap>
#include <functional>
#include <optional>

class UserDefaults;

/// Buys the store's products for the orders of the customer's pages, keeps every completed
/// purchase as a pending order in the user defaults ("orderArray") until its server has
/// replied, and restores earlier purchases.
///
/// A paid order is never lost or credited to another: it is flushed to disk before its
/// transaction is finished, it stays pending until a reply for it has come, and it carries the
/// order id and product id of its own payment.
class IAPManager : public QObject {
    Q_OBJECT
public:
    /// The purchase result: whether the server took it, then product id, order id and receipt.
    using Complete = std::function<void(bool success, const std::optional<QString>& productId,
                                        const std::optional<QString>& orderId,
                                        const std::optional<QString>& receipt)>;
    /// A restored purchase: the app's receipt as Base64.
    using TransactionComplete = std::function<void(const std::optional<QString>& receipt)>;

    /// The user-defaults key of the pending orders.
    static constexpr char kOrderArray[] = "orderArray";

    /// The shared instance, made on first use on the device's store; from then on it hears the
    /// payment queue, earlier runs' unfinished transactions first. None without a store.
    static IAPManager* shareManager();

    IAPManager(platform::Store& store, UserDefaults& defaults, QObject* parent = nullptr);

    /// Buys the product for the order, with the callback address set last (setCbUrl). Logs
    /// "not" and does nothing when the device allows no payments.
    void payForOrderId(const std::optional<QString>& orderId,
                       const std::optional<QString>& productId);
    void restoreCompletedTransactions();

    void setCbUrl(const std::optional<QString>& cbUrl) { m_cbUrl = cbUrl; }
    const std::optional<QString>& cbUrl() const { return m_cbUrl; }
    void setComplete(Complete complete) { m_complete = std::move(complete); }
    const Complete& complete() const { return m_complete; }
    void setTransactionComplete(TransactionComplete done) {
        m_transactionComplete = std::move(done);
    }
    const TransactionComplete& transactionComplete() const { return m_transactionComplete; }

    /// The environment named in a transaction's old receipt text ("environment=Sandbox"), or
    /// none when the text has fewer than three items.
    static std::optional<QString> environmentForReceipt(const QString& receipt);

private:
    /// What a purchase started with: its products request answers for it alone.
    struct Order {
        std::optional<QString> orderId;
        std::optional<QString> productId;
    };

    void productsRequest(const Order& order, const platform::ProductsResponse& response);
    void paymentQueue(const QList<platform::StoreTransaction>& transactions);
    void completeTransaction(const platform::StoreTransaction& transaction);
    void completeRestored(const platform::StoreTransaction& transaction);
    /// Posts every pending order that is not on its way already to its callback address.
    void getApplePayDataToServerRequset();
    void posted(const QVariantMap& order, const std::optional<QVariant>& reply);
    void verifyReceipt(const std::optional<QString>& receipt,
                       const std::optional<QString>& environment) const;

    std::optional<QString> appStoreReceipt() const;
    QVariantList pendingOrders() const;
    /// A "completeDate" that no pending order has yet: seconds since 1970 to the microsecond.
    QString newCompleteDate(const QVariantList& orders);

    platform::Store& m_store;
    UserDefaults& m_defaults;
    std::optional<QString> m_cbUrl;
    Complete m_complete;
    TransactionComplete m_transactionComplete;
    /// The last purchase started, for a payment that names no order or product.
    Order m_current;
    /// The callback address each order of this run was bought with.
    QHash<QString, std::optional<QString>> m_cbUrlByOrder;
    /// The completion dates of this run's purchases whose result the page is still owed.
    QSet<QString> m_answerDue;
    /// The completion dates of the orders being posted now.
    QSet<QString> m_posting;
    qint64 m_lastDate = 0;
};
