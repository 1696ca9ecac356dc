#include "services/device/getLocationModel.h"

namespace {

LocationProviderTraits systemTraits() {
    LocationProviderTraits traits;
    traits.askOnStart = LocationProviderTraits::Ask::WhenInUse;
    traits.keepAsksAlways = true;
    traits.checkBeforeStart = true;
    // Updates begin a moment after the checks; a stop in between cancels them.
    traits.startDelayMs = 50;
    traits.failureText = QStringLiteral("定位失败");
    return traits;
}

} // namespace

getLocationModel::getLocationModel() : LocationProvider(systemTraits()) {}

getLocationModel& getLocationModel::location() {
    // Never destroyed: results may still be asked for while the app shuts down.
    static auto* shared = new getLocationModel;
    return *shared;
}
