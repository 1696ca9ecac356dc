#pragma once

namespace commands {

class CommandHost;
class CommandMessage;

// Payments. The outside providers' payments ("pay", "WXPay") check what the page sent and go
// no further: this build carries no provider, so they never answer.

/// An Alipay or WeChat Pay order by `paytype` and `order`.
void jsPay(CommandHost& host, const CommandMessage& message);
/// A WeChat Pay order by `productName`, `price` and `outtradeNo`.
void wxPay(CommandHost& host, const CommandMessage& message);
/// Buys `productId` in the store for `orderId`, reported to `CBUrl`; answers
/// "success,orderId,productId,receipt" once the server has replied or the post failed.
void inAppPurchase(CommandHost& host, const CommandMessage& message);
/// Answers the app's receipt once for every purchase the store restores.
void restoredInAppPurchase(CommandHost& host, const CommandMessage& message);

} // namespace commands
