#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {

/// Where a transaction of the payment queue stands. The numbers are the store's own.
enum class TransactionState {
    Purchasing = 0,
    Purchased = 1,
    Failed = 2,
    Restored = 3,
    Deferred = 4,
};

/// What the app asks the store to charge: one product, tagged with the app's own name for the
/// buyer (the shell puts the page's order id there).
struct Payment {
    QString productIdentifier;
    /// Empty when the app gave none.
    QString applicationUsername;
};

/// One transaction of the payment queue, as the queue reports it.
struct StoreTransaction {
    /// The store's identity of the transaction; what finishing names.
    QString identifier;
    TransactionState state = TransactionState::Purchasing;
    Payment payment;
    /// The old per-transaction receipt: property-list-like text, UTF-8.
    QByteArray legacyReceipt;
    /// Why a failed transaction failed.
    QString error;
};

/// A product the store sells.
struct StoreProduct {
    QString identifier;
    QString title;
    QString price;
};

/// The answer to a products request: the products the store knows, and the identifiers it
/// does not.
struct ProductsResponse {
    QList<StoreProduct> products;
    QStringList invalidIdentifiers;
};

/// The device's store: its payment queue and the app's receipt. The queue keeps every
/// transaction that the app has not finished, across runs, and reports them again to each new
/// observer. Everything it reports comes through the event loop, never inside a call.
class Store {
public:
    using TransactionHandler = std::function<void(const QList<StoreTransaction>&)>;
    using ProductsHandler = std::function<void(const ProductsResponse&)>;
    using FailureHandler = std::function<void(const QString& error)>;

    virtual ~Store() = default;

    /// Whether this device and account may pay at all.
    virtual bool canMakePayments() const = 0;

    /// Asks for the products. Exactly one of the two handlers runs, while `context` lives.
    virtual void requestProducts(const QStringList& identifiers, QObject* context,
                                 ProductsHandler response, FailureHandler failure) = 0;

    /// Hears every change of the queue while `context` lives. The transactions that are
    /// unfinished at that moment, earlier runs' included, come first.
    virtual void addTransactionObserver(QObject* context, TransactionHandler updated) = 0;
    /// Queues a payment; its transaction is reported to the observers.
    virtual void addPayment(const Payment& payment) = 0;
    /// Takes the transaction off the queue for good.
    virtual void finishTransaction(const QString& identifier) = 0;
    /// Reports the account's earlier purchases again, each as a restored transaction.
    virtual void restoreCompletedTransactions() = 0;

    /// The app's receipt file, which the store rewrites after each purchase; it may not exist.
    virtual QString receiptPath() const = 0;
};

} // namespace platform
