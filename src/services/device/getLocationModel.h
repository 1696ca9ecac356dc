#pragma once

#include "services/device/LocationProvider.h"

/// The system's location provider. It checks services and permission first and answers their
/// problems with alerts; a failure while locating gives "定位失败".
class getLocationModel : public LocationProvider {
    Q_OBJECT
public:
    /// The shared instance, made on first use.
    static getLocationModel& location();

    void setGetLocationFinishi(Result result) { setResult(std::move(result)); }
    const Result& getLocationFinishi() const { return result(); }
    void startWorking() { start(); }
    void stopWorking() { stop(); }

private:
    getLocationModel();
};
