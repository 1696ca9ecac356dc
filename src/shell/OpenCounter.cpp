/*
 * Keeps no state of its own: the caller passes in the stored count and day and receives the values
 * that replace them.
 */
#include "shell/OpenCounter.h"

#include <QTimeZone>

namespace open_counter {

QString dayStamp(const QDateTime& instant) {
    return instant.toTimeZone(QTimeZone(8 * 3600)).toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<Update> afterLaunch(qint64 limit, qint64 storedCount,
                                  const std::optional<QString>& storedDay, const QString& today) {
    // With a limit of 3, counts on one day run 1, 2, 3, 1. A stored 5 gives nothing.
    if (limit != 0 && storedCount == limit) return Update{1, today, true};
    if (limit != 0 && storedCount >= limit) return std::nullopt;
    if (storedDay == today) return Update{storedCount + 1, today, false};
    return Update{1, today, true};
}

} // namespace open_counter
