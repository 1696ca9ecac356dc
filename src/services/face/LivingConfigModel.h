#pragma once

#include <QList>

/// The process's liveness configuration: which actions the liveness check asks for, whether in
/// order, and how many. Main thread.
class LivingConfigModel {
public:
    static LivingConfigModel& sharedInstance();

    /// No action, not in order, none asked for.
    void resetState();

    QList<int> liveActionArray;
    bool isByOrder = false;
    int numOfLiveness = 0;
};
