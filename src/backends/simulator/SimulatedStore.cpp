#include "backends/simulator/SimulatedStore.h"

#include "base/Journal.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>
#include <QUuid>

using platform::StoreTransaction;
using platform::TransactionState;

namespace {

// A receipt is opaque bytes. These first ones make its Base64 begin with "+/+/", so that
// whoever carries it as text has to keep both characters intact.
constexpr char kReceiptMagic[] = "\xfb\xff\xbf";

QString stateName(TransactionState state) {
    switch (state) {
    case TransactionState::Purchasing:
        return QStringLiteral("purchasing");
    case TransactionState::Purchased:
        return QStringLiteral("purchased");
    case TransactionState::Failed:
        return QStringLiteral("failed");
    case TransactionState::Restored:
        return QStringLiteral("restored");
    case TransactionState::Deferred:
        return QStringLiteral("deferred");
    }
    return {};
}

QJsonObject toJson(const StoreTransaction& transaction) {
    return {{QStringLiteral("id"), transaction.identifier},
            {QStringLiteral("state"), int(transaction.state)},
            {QStringLiteral("productId"), transaction.payment.productIdentifier},
            {QStringLiteral("applicationUsername"), transaction.payment.applicationUsername},
            {QStringLiteral("legacyReceipt"), QString::fromUtf8(transaction.legacyReceipt)},
            {QStringLiteral("error"), transaction.error}};
}

StoreTransaction transactionFromJson(const QJsonObject& object) {
    StoreTransaction transaction;
    transaction.identifier = object.value(QStringLiteral("id")).toString();
    const int state = object.value(QStringLiteral("state")).toInt();
    transaction.state =
        state >= 0 && state <= 4 ? TransactionState(state) : TransactionState::Purchasing;
    transaction.payment.productIdentifier = object.value(QStringLiteral("productId")).toString();
    transaction.payment.applicationUsername =
        object.value(QStringLiteral("applicationUsername")).toString();
    transaction.legacyReceipt = object.value(QStringLiteral("legacyReceipt")).toString().toUtf8();
    transaction.error = object.value(QStringLiteral("error")).toString();
    return transaction;
}

QString newIdentifier() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

SimulatedStore::SimulatedStore(DeviceProfile::Store account, QString folder, QObject* parent)
    : QObject(parent), m_account(std::move(account)), m_folder(std::move(folder)) {
    QDir().mkpath(m_folder);
    load();
}

QString SimulatedStore::receiptPath() const {
    return m_folder + QStringLiteral("/receipt");
}

QByteArray SimulatedStore::legacyReceipt(const QString& transaction, const QString& product,
                                         bool sandbox) {
    const QByteArray info =
        QJsonDocument(QJsonObject{{QStringLiteral("transaction-id"), transaction},
                                  {QStringLiteral("product-id"), product}})
            .toJson(QJsonDocument::Compact)
            .toBase64();
    QByteArray text =
        "{\n\t\"signature\" = \"" +
        QCryptographicHash::hash(transaction.toUtf8(), QCryptographicHash::Sha256).toBase64() +
        "\";\n\t\"purchase-info\" = \"" + info + "\";\n";
    // Only a test account's receipts name their environment.
    if (sandbox) text += "\t\"environment\" = \"Sandbox\";\n";
    text += "\t\"pod\" = \"100\";\n\t\"signing-status\" = \"0\";\n}";
    return text;
}

void SimulatedStore::load() {
    QFile file(m_folder + QStringLiteral("/queue.json"));
    if (!file.open(QIODevice::ReadOnly)) return;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    for (const QJsonValue value : root.value(QStringLiteral("queue")).toArray())
        m_queue.append(transactionFromJson(value.toObject()));
    for (const QJsonValue value : root.value(QStringLiteral("purchases")).toArray()) {
        const QJsonObject object = value.toObject();
        m_purchases.append({object.value(QStringLiteral("transaction")).toString(),
                            object.value(QStringLiteral("product")).toString(),
                            object.value(QStringLiteral("applicationUsername")).toString(),
                            qint64(object.value(QStringLiteral("date")).toDouble())});
    }
}

void SimulatedStore::save() const {
    QJsonArray queue;
    for (const StoreTransaction& transaction : m_queue)
        queue.append(toJson(transaction));
    QJsonArray purchases;
    for (const Purchase& purchase : m_purchases)
        purchases.append(
            QJsonObject{{QStringLiteral("transaction"), purchase.transaction},
                        {QStringLiteral("product"), purchase.product},
                        {QStringLiteral("applicationUsername"), purchase.applicationUsername},
                        {QStringLiteral("date"), double(purchase.date)}});
    QSaveFile file(m_folder + QStringLiteral("/queue.json"));
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("queue"), queue},
                                         {QStringLiteral("purchases"), purchases}})
                   .toJson());
    file.commit();
}

void SimulatedStore::writeReceipt() const {
    QJsonArray inApp;
    for (const QString& product : m_account.owned)
        inApp.append(QJsonObject{{QStringLiteral("product_id"), product}});
    for (const Purchase& purchase : m_purchases)
        inApp.append(QJsonObject{{QStringLiteral("product_id"), purchase.product},
                                 {QStringLiteral("transaction_id"), purchase.transaction},
                                 {QStringLiteral("purchase_date_ms"), double(purchase.date)}});
    const QJsonObject receipt{{QStringLiteral("environment"), m_account.sandbox
                                                                  ? QStringLiteral("Sandbox")
                                                                  : QStringLiteral("Production")},
                              {QStringLiteral("in_app"), inApp}};
    QSaveFile file(receiptPath());
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QByteArray(kReceiptMagic) + QJsonDocument(receipt).toJson(QJsonDocument::Compact));
    file.commit();
}

StoreTransaction* SimulatedStore::find(const QString& identifier) {
    for (StoreTransaction& transaction : m_queue)
        if (transaction.identifier == identifier) return &transaction;
    return nullptr;
}

void SimulatedStore::requestProducts(const QStringList& identifiers, QObject* context,
                                     ProductsHandler response, FailureHandler failure) {
    Q_UNUSED(failure)
    journal::call(QStringLiteral("store.requestProducts"),
                  {{QStringLiteral("products"), QJsonArray::fromStringList(identifiers)}});
    platform::ProductsResponse answer;
    for (const QString& identifier : identifiers) {
        if (m_account.products.contains(identifier))
            answer.products.append({identifier, identifier, QStringLiteral("1.00")});
        else
            answer.invalidIdentifiers.append(identifier);
    }
    QTimer::singleShot(0, context, [response, answer] { response(answer); });
}

void SimulatedStore::addTransactionObserver(QObject* context, TransactionHandler updated) {
    m_observers.append({context, updated});
    // What is on the queue now; what comes later is reported as it happens.
    QList<StoreTransaction> unfinished;
    QStringList unsettled;
    for (const StoreTransaction& transaction : m_queue) {
        if (transaction.state == TransactionState::Purchasing)
            unsettled.append(transaction.identifier);
        else
            unfinished.append(transaction);
    }
    QTimer::singleShot(0, context, [this, updated, unfinished, unsettled] {
        if (!unfinished.isEmpty()) updated(unfinished);
        // A payment that an earlier run left in the middle is settled now.
        for (const QString& identifier : unsettled)
            settle(identifier);
    });
}

void SimulatedStore::addPayment(const platform::Payment& payment) {
    StoreTransaction transaction;
    transaction.identifier = newIdentifier();
    transaction.payment = payment;
    m_queue.append(transaction);
    save();
    journal::call(QStringLiteral("store.addPayment"),
                  {{QStringLiteral("productId"), payment.productIdentifier},
                   {QStringLiteral("applicationUsername"), payment.applicationUsername},
                   {QStringLiteral("transaction"), transaction.identifier}});
    QTimer::singleShot(0, this, [this, transaction] { report({transaction}); });
    QTimer::singleShot(int(m_account.settleAfter * 1000), this,
                       [this, id = transaction.identifier] { settle(id); });
}

void SimulatedStore::settle(const QString& identifier) {
    StoreTransaction* transaction = find(identifier);
    if (!transaction || transaction->state != TransactionState::Purchasing) return;
    switch (m_account.outcome) {
    case DeviceProfile::Store::Outcome::Purchased:
        transaction->state = TransactionState::Purchased;
        transaction->legacyReceipt =
            legacyReceipt(identifier, transaction->payment.productIdentifier, m_account.sandbox);
        m_purchases.append({identifier, transaction->payment.productIdentifier,
                            transaction->payment.applicationUsername,
                            QDateTime::currentMSecsSinceEpoch()});
        writeReceipt();
        break;
    case DeviceProfile::Store::Outcome::Failed:
        transaction->state = TransactionState::Failed;
        transaction->error = QStringLiteral("the buyer cancelled the payment");
        break;
    case DeviceProfile::Store::Outcome::Deferred:
        transaction->state = TransactionState::Deferred;
        break;
    }
    // Kept before it is told: an app that dies now hears of it at its next start.
    save();
    const StoreTransaction settled = *transaction;
    journal::call(QStringLiteral("store.transaction"),
                  {{QStringLiteral("transaction"), identifier},
                   {QStringLiteral("state"), stateName(settled.state)},
                   {QStringLiteral("productId"), settled.payment.productIdentifier}});
    report({settled});
}

void SimulatedStore::report(const QList<StoreTransaction>& transactions) {
    const QList<Observer> observers = m_observers;
    for (const Observer& observer : observers)
        if (observer.context) observer.updated(transactions);
    m_observers.removeIf([](const Observer& observer) { return !observer.context; });
}

void SimulatedStore::finishTransaction(const QString& identifier) {
    const qsizetype removed = m_queue.removeIf(
        [&identifier](const StoreTransaction& t) { return t.identifier == identifier; });
    if (removed == 0) return;
    save();
    journal::call(QStringLiteral("store.finishTransaction"),
                  {{QStringLiteral("transaction"), identifier}});
}

void SimulatedStore::restoreCompletedTransactions() {
    journal::call(QStringLiteral("store.restore"));
    QList<StoreTransaction> restored;
    const auto restore = [&](const QString& product, const QString& username) {
        StoreTransaction transaction;
        transaction.identifier = newIdentifier();
        transaction.state = TransactionState::Restored;
        transaction.payment = {product, username};
        transaction.legacyReceipt =
            legacyReceipt(transaction.identifier, product, m_account.sandbox);
        restored.append(transaction);
    };
    for (const QString& product : m_account.owned)
        restore(product, QString());
    for (const Purchase& purchase : m_purchases)
        restore(purchase.product, purchase.applicationUsername);
    if (restored.isEmpty()) return;
    // The owned products are on the receipt as well.
    if (!QFile::exists(receiptPath())) writeReceipt();
    m_queue.append(restored);
    save();
    QTimer::singleShot(0, this, [this, restored] { report(restored); });
}
