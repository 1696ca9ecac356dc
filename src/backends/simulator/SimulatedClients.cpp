/*
 * Each client method writes its call to the journal and returns; none of them reaches a service. A
 * push registration also makes a random token and hands it, through the event loop, to the handler
 * the push client holds. That handler has to be set before the registration, since no token is
 * sent to one set later.
 */
#include "backends/simulator/SimulatedClients.h"

#include "base/Journal.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>

namespace {
// A null string becomes JSON null and an empty one stays empty text, so the journal tells a key
// that was not given from one given empty.
QJsonValue orNull(const QString& text) {
    return text.isNull() ? QJsonValue() : QJsonValue(text);
}
} // namespace

// The handler is copied into the queued call, so replacing it afterwards does not change who gets
// this token.
void SimulatedPushClient::registerForNotifications(int types, bool notificationCenter) {
    journal::call(QStringLiteral("push.register"),
                  {{QStringLiteral("types"), types},
                   {QStringLiteral("notificationCenter"), notificationCenter}});
    // The device answers a registration with a token of its own, later.
    if (m_tokenHandler)
        QTimer::singleShot(0, QCoreApplication::instance(), [handler = m_tokenHandler] {
            QByteArray token(32, Qt::Uninitialized);
            // Eight numbers of four bytes fill the 32 bytes. The array starts uninitialized, so
            // its size and this count have to change together.
            QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(token.data()), 8);
            handler(token);
        });
}

void SimulatedPushClient::setup(const QString& appKey, const QString& channel, bool production) {
    journal::call(QStringLiteral("push.setup"), {{QStringLiteral("appKey"), orNull(appKey)},
                                                 {QStringLiteral("channel"), channel},
                                                 {QStringLiteral("production"), production}});
}

void SimulatedPushClient::registerDeviceToken(const QByteArray& token) {
    // The token identifies the device to the push service: its length only.
    journal::call(QStringLiteral("push.deviceToken"),
                  {{QStringLiteral("bytes"), int(token.size())}});
}

void SimulatedPushClient::handleRemoteNotification(const QVariantMap& payload) {
    // A payload without a "type" is journalled with an empty one.
    journal::call(QStringLiteral("push.handle"),
                  {{QStringLiteral("type"), payload.value(QStringLiteral("type")).toString()}});
}

void SimulatedPushClient::resetBadge() {
    journal::call(QStringLiteral("push.resetBadge"));
}

void SimulatedCrashReporter::start(const QString& appId, const Config& config) {
    journal::call(QStringLiteral("crash.start"),
                  {{QStringLiteral("appId"), orNull(appId)},
                   {QStringLiteral("channel"), config.channel},
                   {QStringLiteral("version"), orNull(config.version)},
                   {QStringLiteral("logLevel"), config.reportLogLevel}});
}

void SimulatedCrashReporter::setUserIdentifier(const QString& identifier) {
    journal::call(QStringLiteral("crash.userIdentifier"), {{QStringLiteral("value"), identifier}});
}

void SimulatedCrashReporter::setUserValue(const QString& key, const QString& value) {
    journal::call(QStringLiteral("crash.userValue"),
                  {{QStringLiteral("key"), key}, {QStringLiteral("value"), value}});
}

void SimulatedAnalytics::start(const QString& appKey) {
    // A service named "abc" writes "abc.start", which keeps several services apart in the journal.
    journal::call(m_name + QStringLiteral(".start"), {{QStringLiteral("appKey"), orNull(appKey)}});
}
