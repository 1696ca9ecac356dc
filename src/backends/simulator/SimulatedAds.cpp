/*
 * Simulates an advertising network whose ads end as one fixed fill setting says. The network's
 * create calls wrap the slot's details in a SimulatedAd, which journals its loads and shows and
 * reports events to its listener. Events are queued on the event loop instead of being called
 * directly, so load and show return before the listener hears anything. A show has an effect only
 * once the Rendered event of a load has been delivered.
 */
#include "backends/simulator/SimulatedAds.h"

#include "base/Journal.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {

// A null string becomes JSON null, while an empty one stays an empty text, so the journal can tell
// the two apart.
QJsonValue orNull(const QString& text) {
    return text.isNull() ? QJsonValue() : QJsonValue(text);
}

/// One advertisement of the simulated network; its events come through the event loop.
class SimulatedAd : public QObject, public platform::Ad {
public:
    SimulatedAd(QString kind, QJsonObject description, DeviceProfile::AdFill fill)
        : m_kind(std::move(kind)), m_description(std::move(description)), m_fill(fill) {
        // Put into the description once, so that both journal lines carry the kind.
        m_description.insert(QStringLiteral("kind"), m_kind);
    }

    void setListener(Listener listener) override { m_listener = std::move(listener); }

    void load() override {
        journal::call(QStringLiteral("ads.load"), m_description);
        using Event = platform::AdEvent;
        switch (m_fill) {
        case DeviceProfile::AdFill::Fails:
            later(Event::LoadFailed,
                  platform::AdError{20001, QStringLiteral("no ad to fill the slot")});
            break;
        case DeviceProfile::AdFill::Renders:
            // The order of these calls is the order in which the listener gets the events.
            later(Event::Loaded);
            if (m_kind != QLatin1String("interstitial")) later(Event::VideoDownloaded);
            // Readiness is set when the event is delivered, just before the listener is called, so
            // a listener may call show from within Rendered.
            later(Event::Rendered, std::nullopt, [this] { m_ready = true; });
            break;
        case DeviceProfile::AdFill::RenderFails:
            later(Event::Loaded);
            later(Event::RenderFailed,
                  platform::AdError{-1, QStringLiteral("the ad did not render")});
            break;
        }
    }

    void show() override {
        QJsonObject fields = m_description;
        fields.insert(QStringLiteral("shown"), m_ready);
        journal::call(QStringLiteral("ads.show"), fields);
        // Too early a show leaves a journal line with "shown" false and sends the listener no
        // event.
        if (!m_ready) return;
        later(platform::AdEvent::WillShow);
        later(platform::AdEvent::Shown);
    }

private:
    // Runs `before` and then the listener on a later turn of the event loop. With the ad as
    // context, pending events are dropped when it is destroyed. The listener is looked up at
    // delivery, and its error pointer is valid only during the call.
    void later(platform::AdEvent event,
               const std::optional<platform::AdError>& error = std::nullopt,
               const std::function<void()>& before = {}) {
        QTimer::singleShot(0, this, [this, event, error, before] {
            if (before) before();
            if (m_listener) m_listener(event, error ? &*error : nullptr);
        });
    }

    QString m_kind;
    QJsonObject m_description;
    DeviceProfile::AdFill m_fill;
    Listener m_listener;
    bool m_ready = false;
};

} // namespace

void SimulatedAdNetwork::setAppId(const QString& appId) {
    journal::call(QStringLiteral("ads.setAppId"), {{QStringLiteral("appId"), orNull(appId)}});
}

std::unique_ptr<platform::Ad> SimulatedAdNetwork::createInterstitial(const QString& slotId,
                                                                     double width, double height) {
    return std::make_unique<SimulatedAd>(QStringLiteral("interstitial"),
                                         QJsonObject{{QStringLiteral("slotId"), orNull(slotId)},
                                                     {QStringLiteral("width"), width},
                                                     {QStringLiteral("height"), height}},
                                         m_fill);
}

std::unique_ptr<platform::Ad> SimulatedAdNetwork::createFullscreenVideo(const QString& slotId) {
    return std::make_unique<SimulatedAd>(QStringLiteral("fullscreenVideo"),
                                         QJsonObject{{QStringLiteral("slotId"), orNull(slotId)}},
                                         m_fill);
}

std::unique_ptr<platform::Ad>
SimulatedAdNetwork::createRewardedVideo(const QString& slotId, const platform::AdReward& reward) {
    return std::make_unique<SimulatedAd>(
        QStringLiteral("rewardedVideo"),
        QJsonObject{{QStringLiteral("slotId"), orNull(slotId)},
                    {QStringLiteral("userId"), reward.userId},
                    {QStringLiteral("rewardName"), reward.name},
                    {QStringLiteral("rewardAmount"), reward.amount},
                    {QStringLiteral("extra"), reward.extra}},
        m_fill);
}
