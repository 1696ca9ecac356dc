#pragma once

#include "platform/VendorClients.h"

#include <QObject>

namespace ads {

/// Writes an advertisement's event to the log, with the error's code and text for a failure.
void logEvent(const char* kind, platform::AdEvent event, const platform::AdError* error);

/// Hands an ad's events to `handle` on the main thread, whichever thread the network reports
/// them on, while `context` lives.
platform::Ad::Listener onMainThread(
    QObject* context,
    const std::function<void(platform::AdEvent event, const platform::AdError* error)>& handle);

} // namespace ads
