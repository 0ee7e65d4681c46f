#pragma once

// The time from a moment to now as a short text: whole days ("3 day/s ago"),
// else whole hours, else whole minutes; "Just now" under a minute either way.
// A moment in the future reads the same way ahead ("in 3 day/s"). Texts come
// from the current language.

#include <QDateTime>
#include <QString>

namespace orvane {

struct TimeAgoTexts {
    QString daysAgo = QStringLiteral("day/s ago");
    QString hoursAgo = QStringLiteral("hour/s ago");
    QString minutesAgo = QStringLiteral("minute/s ago");
    QString justNow = QStringLiteral("Just now");
    // "%1" is the number.
    QString inDays = QStringLiteral("in %1 day/s");
    QString inHours = QStringLiteral("in %1 hour/s");
    QString inMinutes = QStringLiteral("in %1 minute/s");

    // The texts of the current language ("daysAgo", "hoursAgo", "minutesAgo",
    // "justNow", "inDays", "inHours", "inMinutes").
    static TimeAgoTexts localized();
};

QString calculateTimeAgo(const QDateTime &moment, const QDateTime &now, const TimeAgoTexts &texts = {});

// The same against the application's clock (AppClock).
QString calculateTimeAgo(const QDateTime &moment);

} // namespace orvane
