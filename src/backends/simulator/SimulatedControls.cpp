/*
 * The volume and the push tags are kept in memory, and each change is journalled. Both tag
 * operations change the set first and then share one report, which journals the tags passed in,
 * not the whole set, and queues the answer.
 */
#include "backends/simulator/SimulatedControls.h"

#include "base/Journal.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTimer>
#include <algorithm>

void SimulatedControls::setOutputVolume(double volume) {
    // A volume of 1.4 is kept and journalled as 1.0, one of -0.2 as 0.0.
    m_volume = std::clamp(volume, 0.0, 1.0);
    journal::call(QStringLiteral("setVolume"), {{QStringLiteral("volume"), m_volume}});
}

void SimulatedControls::playSystemSound(int soundId) {
    journal::call(QStringLiteral("playSystemSound"), {{QStringLiteral("sound"), soundId}});
}

void SimulatedControls::setIdleTimerDisabled(bool disabled) {
    journal::call(QStringLiteral("idleTimer"), {{QStringLiteral("disabled"), disabled}});
}

void SimulatedPushTags::addTags(const QSet<QString>& tags, Done done) {
    m_tags.unite(tags);
    report(QStringLiteral("add"), tags, std::move(done));
}

void SimulatedPushTags::setTags(const QSet<QString>& tags, Done done) {
    m_tags = tags;
    report(QStringLiteral("set"), tags, std::move(done));
}

void SimulatedPushTags::report(const QString& operation, const QSet<QString>& tags, Done done) {
    // A set has no fixed order; sorted, the same tags give the same journal line.
    QStringList sorted(tags.begin(), tags.end());
    sorted.sort();
    journal::call(QStringLiteral("pushTags"),
                  {{QStringLiteral("operation"), operation},
                   {QStringLiteral("tags"), QJsonArray::fromStringList(sorted)}});
    QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done)] {
        // An empty callback is allowed.
        if (done) done(0);
    });
}
