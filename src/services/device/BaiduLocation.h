#pragma once

#include "services/device/LocationProvider.h"

/// The first vendor's location service. Its failures are not reported; with the keep flag off
/// a failure ends the updates like a fix would.
class BaiduLocation : public LocationProvider {
    Q_OBJECT
public:
    /// The shared instance, made on first use.
    static BaiduLocation& baiduLocation();

    void setBaiduLocationFinishi(Result result) { setResult(std::move(result)); }
    const Result& BaiduLocationFinishi() const { return result(); }
    void startBaiduLocation() { start(); }
    void stopBaiduLocation() { stop(); }

private:
    BaiduLocation();
};
