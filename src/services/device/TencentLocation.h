#pragma once

#include "services/device/LocationProvider.h"

/// The second vendor's location service. It needs its key, the entry "tencentLocation" of the
/// outside services; without it nothing starts. Failures are not reported, but while the user
/// refuses the position a failure shows the settings alert.
class TencentLocation : public LocationProvider {
    Q_OBJECT
public:
    /// The shared instance, made on first use.
    static TencentLocation& location();

    void setTencentLocationFinishi(Result result) { setResult(std::move(result)); }
    const Result& TencentLocationFinishi() const { return result(); }
    void startTencentWorking() { start(); }
    /// The bridge calls it by this name, misspelt as it is.
    void stopTentcentWorking() { stop(); }

private:
    TencentLocation();
};
