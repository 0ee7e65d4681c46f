#include "app/screens/tempo_time_sheets_screen/timesheets/timesheet_week.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace orvane::tempo {

int TimesheetWeek::calendarStartDay(int weekStart) { return weekStart >= 2 && weekStart <= 7 ? weekStart : 1; }

WeekRange TimesheetWeek::weekOf(const QDate &day, int weekStart, bool explicitStart)
{
    if (!day.isValid())
        return {};
    if (explicitStart)
        return {day, day.addDays(6)};
    const int start = calendarStartDay(weekStart);
    const int offset = (day.dayOfWeek() - start + 7) % 7;
    const QDate first = day.addDays(-offset);
    return {first, first.addDays(6)};
}

WeekRange TimesheetWeek::approvalPeriod(const WeekRange &week, const QString &approvalPeriod)
{
    if (approvalPeriod != u"MONTH"_s || !week.first.isValid())
        return week;
    const QDate first(week.first.year(), week.first.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

QString TimesheetWeek::dayKey(const QDate &day) { return day.isValid() ? day.toString(u"yyyy-MM-dd"_s) : QString(); }

QDate TimesheetWeek::fromDayKey(const QString &text) { return QDate::fromString(text, u"yyyy-MM-dd"_s); }

QDate TimesheetWeek::dayOfDateText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() < 10)
        return {};
    // Every Tempo shape begins with the calendar date.
    const QDate day = fromDayKey(trimmed.left(10));
    if (!day.isValid() || (trimmed.size() > 10 && trimmed.at(10) != u'T' && trimmed.at(10) != u' '))
        return {};
    return day;
}

QString TimesheetWeek::dayLabelKey(int weekday)
{
    static const char *const keys[] = {"Mon", "Tues", "Wed", "Thu", "Fri", "Sat", "Sund"};
    return weekday >= 1 && weekday <= 7 ? QString::fromLatin1(keys[weekday - 1]) : QString();
}

QString TimesheetWeek::dayLabelFallback(int weekday)
{
    static const char *const texts[] = {"Mon", "Tues", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return weekday >= 1 && weekday <= 7 ? QString::fromLatin1(texts[weekday - 1]) : QString();
}

QString TimesheetWeek::durationText(qint64 seconds, bool zeroIsEmpty)
{
    if (seconds == 0)
        return zeroIsEmpty ? QString() : u"0h"_s;
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    QString text;
    if (hours >= 1)
        text += QString::number(hours) + u"h "_s;
    if (minutes > 0)
        text += QString::number(minutes) + u'm';
    return text.trimmed();
}

} // namespace orvane::tempo
