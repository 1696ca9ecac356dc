#include "services/device/TencentLocation.h"

namespace {

LocationProviderTraits tencentTraits() {
    LocationProviderTraits traits;
    traits.askOnStart = LocationProviderTraits::Ask::WhenInUse;
    traits.keepAsksAlways = true;
    traits.deniedFailureAlert = LocationProviderTraits::Alert::VendorDenied;
    traits.serviceKey = QStringLiteral("tencentLocation");
    return traits;
}

} // namespace

TencentLocation::TencentLocation() : LocationProvider(tencentTraits()) {}

TencentLocation& TencentLocation::location() {
    static auto* shared = new TencentLocation;
    return *shared;
}
