#include "web/commands/PayCommands.h"

#include "services/pay/AboutRm.h"
#include "services/pay/IAPManager.h"
#include "ui/Alerts.h"
#include "web/bridge/JsonText.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"
#include "web/commands/CommandState.h"

namespace commands {

namespace {

QString orNull(const std::optional<QString>& text) {
    return text.value_or(QStringLiteral("(null)"));
}

} // namespace

void jsPay(CommandHost& host, const CommandMessage& message) {
    const QString platform = message.text(QStringLiteral("paytype")).value_or(QString()).toUpper();
    if (platform.isEmpty()) {
        ui::showNotice(QStringLiteral("缺少支付平台信息，无法支付"));
        return;
    }
    const QString order = message.text(QStringLiteral("order")).value_or(QString());
    host.commandState().apResultCallback = message.callbackMethod();
    if (order.isEmpty()) {
        ui::showNotice(QStringLiteral("订单信息为空，无法支付"));
        return;
    }
    if (platform == QLatin1String("ALIPAY")) {
        auto answer = host.answerLater(message.callbackMethod());
        AboutRm::jsap(order, [answer](const QVariant& result) { answer(result.toString()); });
    } else if (platform == QLatin1String("WEIXIN")) {
        AboutRm& adapter = AboutRm::sharedwap();
        adapter.jswap(json_text::dictionaryWithJsonString(order).value_or(QVariantMap()));
        auto answer = host.answerLater(host.commandState().apResultCallback);
        adapter.setSharedwapFinish([answer](const QVariant& result) { answer(result.toString()); });
    }
}

void wxPay(CommandHost& host, const CommandMessage& message) {
    QStringList missing;
    for (const QString& key :
         {QStringLiteral("productName"), QStringLiteral("price"), QStringLiteral("outtradeNo")})
        if (message.text(key).value_or(QString()).isEmpty()) missing.append(key);
    if (!missing.isEmpty()) {
        ui::showNotice(
            QStringLiteral("缺少%1参数,无法完成交易").arg(missing.join(QLatin1Char(','))));
        return;
    }
    AboutRm& adapter = AboutRm::sharedwap();
    adapter.wwPost(message.body());
    auto answer = host.answerLater(message.callbackMethod());
    adapter.setSharedwapFinish([answer](const QVariant& result) { answer(result.toString()); });
}

void inAppPurchase(CommandHost& host, const CommandMessage& message) {
    IAPManager* manager = IAPManager::shareManager();
    if (!manager) return;
    auto answer = host.answerLater(message.callbackMethod());
    // The page reads the order id before the product id.
    manager->setComplete([answer](bool success, const std::optional<QString>& productId,
                                  const std::optional<QString>& orderId,
                                  const std::optional<QString>& receipt) {
        answer(QStringLiteral("%1,%2,%3,%4")
                   .arg(success ? 1 : 0)
                   .arg(orNull(orderId), orNull(productId), orNull(receipt)));
    });
    manager->setCbUrl(message.text(QStringLiteral("CBUrl")));
    manager->payForOrderId(message.text(QStringLiteral("orderId")),
                           message.text(QStringLiteral("productId")));
}

void restoredInAppPurchase(CommandHost& host, const CommandMessage& message) {
    IAPManager* manager = IAPManager::shareManager();
    if (!manager) return;
    manager->restoreCompletedTransactions();
    auto answer = host.answerLater(message.callbackMethod());
    manager->setTransactionComplete([answer](const std::optional<QString>& receipt) {
        answer(receipt ? std::optional<QString>(receipt->trimmed()) : std::nullopt);
    });
}

} // namespace commands
