#pragma once

// The calendar arithmetic of the Tempo timesheets: which week holds a day for
// a given first weekday, the approval period of a week, the weekday labels of
// the day records and the duration texts of the week summary. Weeks are
// counted on calendar dates, never in 24-hour steps, so a week across a
// daylight-saving change keeps its seven days.

#include <QDate>
#include <QString>

namespace orvane::tempo {

struct WeekRange {
    QDate first;
    QDate last;
    friend bool operator==(const WeekRange &, const WeekRange &) = default;
};

class TimesheetWeek
{
public:
    // Tempo's weekStart (1 Monday … 7 Sunday) as the first weekday of a week:
    // 2..7 as given, anything else Monday.
    static int calendarStartDay(int weekStart);
    // The week holding `day` whose first weekday is `weekStart`. With
    // `explicitStart` the day is the first day itself.
    static WeekRange weekOf(const QDate &day, int weekStart, bool explicitStart = false);
    // The period a timesheet of the week is submitted for: the month of the
    // week's first day for "MONTH" (exactly), else the week itself.
    static WeekRange approvalPeriod(const WeekRange &week, const QString &approvalPeriod);

    // "yyyy-MM-dd" in the C locale: request dates and day keys.
    static QString dayKey(const QDate &day);
    static QDate fromDayKey(const QString &text);
    // The day of a Tempo date or date-time text ("2026-01-05",
    // "2026-01-05T09:00:00.000", "2026-01-05 09:00"); invalid when unreadable.
    static QDate dayOfDateText(const QString &text);

    // The text key and English fallback of a weekday's label (1 "Mon" … 7
    // "Sund"/"Sun"); empty for any other number.
    static QString dayLabelKey(int weekday);
    static QString dayLabelFallback(int weekday);

    // The week summary's duration: "0h" for 0 seconds (or empty with
    // `zeroIsEmpty`), whole hours "h " then minutes "m", trimmed; the same
    // units in every language.
    static QString durationText(qint64 seconds, bool zeroIsEmpty = false);
};

} // namespace orvane::tempo
