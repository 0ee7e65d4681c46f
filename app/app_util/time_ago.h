#pragma once

// The time from a moment to now as a short text: whole days ("3 day/s ago"),
// else whole hours, else whole minutes; "Just now" under a minute and for a
// moment in the future. Texts come from the current language.

#include <QDateTime>
#include <QString>

#include <functional>

namespace orvane {

struct TimeAgoTexts {
    QString daysAgo = QStringLiteral("day/s ago");
    QString hoursAgo = QStringLiteral("hour/s ago");
    QString minutesAgo = QStringLiteral("minute/s ago");
    QString justNow = QStringLiteral("Just now");

    // The texts of the current language ("daysAgo", "hoursAgo", "minutesAgo", "justNow").
    static TimeAgoTexts localized();
};

QString calculateTimeAgo(const QDateTime &moment, const QDateTime &now, const TimeAgoTexts &texts = {});

// The same against the clock, which tests may replace (null: the system clock).
QString calculateTimeAgo(const QDateTime &moment);
void setTimeAgoClock(std::function<QDateTime()> clock);

} // namespace orvane
