#include "services/device/BaiduLocation.h"

namespace {

LocationProviderTraits baiduTraits() {
    LocationProviderTraits traits;
    // This service asks for "always" itself when it finds the user undecided.
    traits.askOnStart = LocationProviderTraits::Ask::Always;
    traits.failureEndsSingleFix = true;
    return traits;
}

} // namespace

BaiduLocation::BaiduLocation() : LocationProvider(baiduTraits()) {}

BaiduLocation& BaiduLocation::baiduLocation() {
    static auto* shared = new BaiduLocation;
    return *shared;
}
