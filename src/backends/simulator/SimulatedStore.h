#pragma once

#include "backends/simulator/DeviceProfile.h"
#include "platform/Store.h"

#include <QObject>
#include <QPointer>

/// The device's store, simulated: the profile's account and products, and what becomes of each
/// payment. The queue and the purchases live in a folder of the device, so that an unfinished
/// transaction outlives the app as it would on a phone.
class SimulatedStore : public QObject, public platform::Store {
    Q_OBJECT
public:
    /// `folder` holds "queue.json" and the receipt; it is made when missing.
    SimulatedStore(DeviceProfile::Store account, QString folder, QObject* parent = nullptr);

    bool canMakePayments() const override { return m_account.payments; }
    void requestProducts(const QStringList& identifiers, QObject* context, ProductsHandler response,
                         FailureHandler failure) override;
    void addTransactionObserver(QObject* context, TransactionHandler updated) override;
    void addPayment(const platform::Payment& payment) override;
    void finishTransaction(const QString& identifier) override;
    void restoreCompletedTransactions() override;
    QString receiptPath() const override;

    /// The old per-transaction receipt text the store gives for a purchase.
    static QByteArray legacyReceipt(const QString& transaction, const QString& product,
                                    bool sandbox);

private:
    struct Observer {
        QPointer<QObject> context;
        TransactionHandler updated;
    };
    /// A purchase the account has made, for its receipt and for restoring.
    struct Purchase {
        QString transaction;
        QString product;
        QString applicationUsername;
        qint64 date = 0;
    };

    void load();
    /// Writes the queue and the purchases whole.
    void save() const;
    void writeReceipt() const;
    /// Settles a transaction that is still being bought, and reports it.
    void settle(const QString& identifier);
    void report(const QList<platform::StoreTransaction>& transactions);
    platform::StoreTransaction* find(const QString& identifier);

    DeviceProfile::Store m_account;
    QString m_folder;
    QList<platform::StoreTransaction> m_queue;
    QList<Purchase> m_purchases;
    QList<Observer> m_observers;
};
