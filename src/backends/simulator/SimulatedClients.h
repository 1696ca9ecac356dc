#pragma once

#include "platform/VendorClients.h"

#include <QString>

// The vendors' closed clients, simulated: each call goes to the journal, and nothing succeeds
// that only the real client could make succeed.

/// The push service's client.
class SimulatedPushClient : public platform::PushClient {
public:
    void registerForNotifications(int types, bool notificationCenter) override;
    void setup(const QString& appKey, const QString& channel, bool production) override;
    void registerDeviceToken(const QByteArray& token) override;
    void setDeviceTokenHandler(std::function<void(const QByteArray&)> handler) override {
        m_tokenHandler = std::move(handler);
    }
    void handleRemoteNotification(const QVariantMap& payload) override;
    void resetBadge() override;

private:
    std::function<void(const QByteArray&)> m_tokenHandler;
};

/// The crash-reporting service.
class SimulatedCrashReporter : public platform::CrashReporter {
public:
    void start(const QString& appId, const Config& config) override;
    void setUserIdentifier(const QString& identifier) override;
    void setUserValue(const QString& key, const QString& value) override;
};

/// An analytics service, journalled under its own name.
class SimulatedAnalytics : public platform::AnalyticsService {
public:
    explicit SimulatedAnalytics(QString name) : m_name(std::move(name)) {}
    void start(const QString& appKey) override;

private:
    QString m_name;
};
