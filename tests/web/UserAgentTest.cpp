#include "web/UserAgent.h"

#include <gtest/gtest.h>

TEST(UserAgent, AddsTheChosenTokenAndTheShellsMarkOnce) {
    const QString base = QStringLiteral("Mozilla/5.0 Engine");
    struct Case {
        const char* type;
        const char* custom;
        QString expected;
    };
    const Case cases[] = {
        {"1", "", base + QStringLiteral(" MicroMessenger/5.0.1 zvt/1.0")},
        {"2", "Mine/2", base + QStringLiteral(" Mine/2 zvt/1.0")},
        {"0", "", base + QStringLiteral(" CriOS/47.0.2526.70 Safari/601.1.46 zvt/1.0")},
        {"7", "", base + QStringLiteral(" zvt/1.0")},
        {"", "", base + QStringLiteral(" zvt/1.0")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(composeUserAgent(base, QLatin1String(c.type), QLatin1String(c.custom)),
                  c.expected)
            << c.type;
    // An agent that already carries the mark does not get it twice.
    EXPECT_EQ(composeUserAgent(base + QStringLiteral(" zvt/1.0"), QStringLiteral("1"), {}),
              base + QStringLiteral(" zvt/1.0 MicroMessenger/5.0.1"));
}
