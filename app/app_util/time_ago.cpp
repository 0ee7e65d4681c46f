#include "app/app_util/time_ago.h"

#include "app/app_localization/app_localization.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

std::function<QDateTime()> &clock()
{
    static std::function<QDateTime()> c;
    return c;
}

} // namespace

TimeAgoTexts TimeAgoTexts::localized()
{
    TimeAgoTexts t;
    if (const auto l = localization::AppLocalization::current()) {
        t.daysAgo = l->text(u"daysAgo"_s, t.daysAgo);
        t.hoursAgo = l->text(u"hoursAgo"_s, t.hoursAgo);
        t.minutesAgo = l->text(u"minutesAgo"_s, t.minutesAgo);
        t.justNow = l->text(u"justNow"_s, t.justNow);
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
    return texts.justNow;
}

QString calculateTimeAgo(const QDateTime &moment)
{
    const QDateTime now = clock() ? clock()() : QDateTime::currentDateTime();
    return calculateTimeAgo(moment, now, TimeAgoTexts::localized());
}

void setTimeAgoClock(std::function<QDateTime()> c) { clock() = std::move(c); }

} // namespace orvane
