#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

/// The daily open counter: how often the app was opened in the current cycle of
/// `todayOpenNumber` openings (0: no limit), counted per day in UTC+8.
namespace open_counter {

/// The day stamp "yyyy-MM-dd" of an instant, in the fixed zone 28,800 seconds east of UTC.
QString dayStamp(const QDateTime& instant);

struct Update {
    qint64 count = 0;
    QString day;
    /// The count started again at 1; what pages were last told is void.
    bool restarted = false;
};

/// The next state after one launch; nothing when the counter stands still (the stored count
/// has reached a lowered limit, or the limit is negative).
std::optional<Update> afterLaunch(qint64 limit, qint64 storedCount,
                                  const std::optional<QString>& storedDay, const QString& today);

} // namespace open_counter
