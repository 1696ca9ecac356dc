#include "backends/webengine/LoadErrors.h"

#include <gtest/gtest.h>

TEST(LoadErrors, EngineCodesBecomeThePhonesCodes) {
    const struct {
        int engine;
        int phone;
    } cases[] = {
        {-106, -1009},                               // no network
        {-20, -1009},                                // blocked by the offline interceptor
        {-100, -1005}, {-101, -1005}, {-324, -1005}, // closed, reset, empty answer
        {-7, -1001},   {-118, -1001},                // time-outs
        {-105, -1003}, {-137, -1003},                // no such host
        {-102, -1004},                               // refused
        {-3, -999},                                  // stopped or superseded
        {-202, -1202},                               // a certificate the engine does not trust
        {-302, -1002},                               // a scheme it cannot load
        {-2, -1},                                    // anything else
    };
    for (const auto& c : cases) {
        const platform::LoadError error = webengine::loadErrorFromEngine(c.engine);
        EXPECT_EQ(error.code, c.phone) << c.engine;
        // The phone has a description for every error it knows; the fail page words the rest.
        EXPECT_EQ(error.description.isEmpty(), c.phone == -1) << c.engine;
    }
}
