#pragma once

#include <QPointingDevice>
#include <QTest>
#include <memory>

namespace testing_support {

/// A touch screen for QTest's touch events. Qt lists a device until it is deleted; this one
/// goes with the test that made it.
class TouchScreen {
public:
    TouchScreen() : m_device(QTest::createTouchDevice()) {}
    operator QPointingDevice*() const { return m_device.get(); }

private:
    std::unique_ptr<QPointingDevice> m_device;
};

} // namespace testing_support
