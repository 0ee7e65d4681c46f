#include "app/app_util/time_ago.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/app_clock.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

TimeAgoTexts TimeAgoTexts::localized()
{
    TimeAgoTexts t;
    if (const auto l = localization::AppLocalization::current()) {
        t.daysAgo = l->text(u"daysAgo"_s, t.daysAgo);
        t.hoursAgo = l->text(u"hoursAgo"_s, t.hoursAgo);
        t.minutesAgo = l->text(u"minutesAgo"_s, t.minutesAgo);
        t.justNow = l->text(u"justNow"_s, t.justNow);
        t.inDays = l->text(u"inDays"_s, t.inDays);
        t.inHours = l->text(u"inHours"_s, t.inHours);
        t.inMinutes = l->text(u"inMinutes"_s, t.inMinutes);
    }
    return t;
}

QString calculateTimeAgo(const QDateTime &moment, const QDateTime &now, const TimeAgoTexts &texts)
{
    const qint64 ms = moment.msecsTo(now);
    constexpr qint64 minute = 60 * 1000;
    constexpr qint64 hour = 60 * minute;
    constexpr qint64 day = 24 * hour;
    if (ms >= day)
        return QString::number(ms / day) + u' ' + texts.daysAgo;
    if (ms >= hour)
        return QString::number(ms / hour) + u' ' + texts.hoursAgo;
    if (ms >= minute)
        return QString::number(ms / minute) + u' ' + texts.minutesAgo;
    // The future: the same units ahead.
    if (-ms >= day)
        return texts.inDays.arg(-ms / day);
    if (-ms >= hour)
        return texts.inHours.arg(-ms / hour);
    if (-ms >= minute)
        return texts.inMinutes.arg(-ms / minute);
    return texts.justNow;
}

QString calculateTimeAgo(const QDateTime &moment)
{
    return calculateTimeAgo(moment, AppClock::now(), TimeAgoTexts::localized());
}

} // namespace orvane
