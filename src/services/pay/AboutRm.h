#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

/// The adapter for outside payment providers' orders from pages. This build carries no such
/// provider: every operation takes its input and does nothing, so no payment is made and
/// nobody is answered.
class AboutRm {
public:
    using Finish = std::function<void(const QVariant& result)>;

    static AboutRm& sharedwap();

    /// A WeChat Pay order the page made.
    void jswap(const QVariantMap& order);
    /// A WeChat Pay order by product name, price and trade number.
    void wwPost(const QVariantMap& message);
    /// An Alipay order text; `sucessBlock` is never called.
    static void jsap(const QString& order, const Finish& sucessBlock);
    /// Whether an address that opened the app is a provider's callback: never.
    static bool apCallbackURL(const QString& address);

    /// Kept for a provider's result; nothing calls it.
    void setSharedwapFinish(Finish finish) { m_sharedwapFinish = std::move(finish); }
    const Finish& sharedwapFinish() const { return m_sharedwapFinish; }

private:
    AboutRm() = default;
    Finish m_sharedwapFinish;
};
