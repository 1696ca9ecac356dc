#include "shell/OpenCounter.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using open_counter::afterLaunch;

TEST(OpenCounter, CountsLaunchesPerCycleAndDay) {
    const QString day = QStringLiteral("2026-12-29");
    const QString next = QStringLiteral("2026-12-30");
    // Limit 3 on one day: 1, 2, 3, then 1 again on the same day.
    qint64 count = 0;
    std::optional<QString> stored;
    QList<qint64> seen;
    for (int launch = 0; launch < 4; ++launch) {
        const auto update = afterLaunch(3, count, stored, day);
        ASSERT_TRUE(update);
        count = update->count;
        stored = update->day;
        seen << count;
    }
    EXPECT_EQ(seen, (QList<qint64>{1, 2, 3, 1}));

    struct Case {
        qint64 limit, count;
        std::optional<QString> storedDay;
        QString today;
        std::optional<qint64> expected;
        bool restarted;
    };
    const Case cases[] = {
        {0, 5, day, day, 6, false},             // no limit: grows within a day
        {0, 5, day, next, 1, true},             // and starts at 1 on a new day
        {3, 1, day, next, 1, true},             // a new day starts a new cycle too
        {2, 3, day, day, std::nullopt, false},  // a lowered limit freezes the count
        {-1, 0, day, day, std::nullopt, false}, // a negative limit changes nothing
        {3, 0, std::nullopt, day, 1, true},     // the first launch
    };
    for (const Case& c : cases) {
        const auto update = afterLaunch(c.limit, c.count, c.storedDay, c.today);
        ASSERT_EQ(update.has_value(), c.expected.has_value()) << c.limit << ' ' << c.count;
        if (update) {
            EXPECT_EQ(update->count, *c.expected);
            EXPECT_EQ(update->restarted, c.restarted);
        }
    }
}

TEST(OpenCounter, TheDayTurnsAtMidnightInUtcPlusEight) {
    const QDateTime before(QDate(2026, 12, 31), QTime(15, 59, 59), Qt::UTC);
    const QDateTime after(QDate(2026, 12, 31), QTime(16, 0, 0), Qt::UTC);
    EXPECT_EQ(open_counter::dayStamp(before), QStringLiteral("2026-12-31"));
    // The calendar year, not the week-based one, around New Year.
    EXPECT_EQ(open_counter::dayStamp(after), QStringLiteral("2027-01-01"));
}
