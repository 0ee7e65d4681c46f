#include "app/screens/log_work_screen/utils/date_formatter_handler.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::log_work {

namespace {

constexpr qint64 kWeek = 144000;
constexpr qint64 kDay = 28800;
constexpr qint64 kHour = 3600;
constexpr qint64 kMinute = 60;

const QRegularExpression &leadingDuration()
{
    static const QRegularExpression re(u"((\\d+)w)?\\s*((\\d+)d)?\\s*((\\d+)h)?\\s*((\\d+)m)?"_s);
    return re;
}

struct LeadingMatch {
    qint64 seconds = -1;
    qsizetype length = 0;
};

LeadingMatch matchLeading(const QString &text)
{
    const auto match = leadingDuration().match(text);
    if (!match.hasMatch() || match.capturedStart() != 0 || match.capturedLength() == 0)
        return {};
    qint64 total = 0;
    const std::pair<int, qint64> parts[] = {{2, kWeek}, {4, kDay}, {6, kHour}, {8, kMinute}};
    for (const auto &[group, unit] : parts) {
        bool ok = false;
        const qint64 count = match.captured(group).toLongLong(&ok);
        if (!ok)
            continue; // absent, or too long for 64 bits: counts nothing
        qint64 part = 0;
        if (__builtin_mul_overflow(count, unit, &part) || __builtin_add_overflow(total, part, &total))
            return {};
    }
    return {total, match.capturedLength()};
}

qint64 unitSeconds(QChar unit)
{
    switch (unit.unicode()) {
    case u'w': return kWeek;
    case u'd': return kDay;
    case u'h': return kHour;
    default: return kMinute;
    }
}

} // namespace

qint64 DateFormatterHandler::convertToSeconds(const QString &text) { return matchLeading(text).seconds; }

qint64 DateFormatterHandler::convertWholeToSeconds(const QString &text)
{
    const QString trimmed = text.trimmed();
    const LeadingMatch m = matchLeading(trimmed);
    return m.length == trimmed.size() ? m.seconds : -1;
}

QString DateFormatterHandler::convertToReadableTime(qint64 seconds)
{
    if (seconds < 1)
        return u"0m"_s;
    const qint64 weeks = seconds / kWeek;
    const qint64 r = seconds % kWeek;
    const qint64 days = r / kDay;
    const qint64 r2 = r % kDay;
    const qint64 hours = r2 / kHour;
    const qint64 minutes = (r2 % kHour) / kMinute;
    QString out;
    if (weeks > 0)
        out += QString::number(weeks) + u"w "_s;
    if (days > 0)
        out += QString::number(days) + u"d "_s;
    if (hours > 0)
        out += QString::number(hours) + u"h "_s;
    if (minutes > 0)
        out += QString::number(minutes) + u"m"_s;
    return out.trimmed();
}

QString DateFormatterHandler::formatISOTime(const QDateTime &moment)
{
    const int offset = moment.timeSpec() == Qt::UTC ? 0 : moment.offsetFromUtc();
    const int absolute = std::abs(offset);
    const QString fields = moment.toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s);
    const QChar zero(u'0');
    const int hours = absolute / 3600;
    const int minutes = (absolute % 3600) / 60;
    return fields + (offset < 0 ? u'-' : u'+') + QString::number(hours).rightJustified(2, zero) +
           QString::number(minutes).rightJustified(2, zero);
}

bool isValidDuration(const QString &text)
{
    static const QRegularExpression re(u"^([0-9]+([.][0-9]+)?[wdhm])([ ][0-9]+([.][0-9]+)?[wdhm])*$"_s);
    return re.match(text).hasMatch();
}

double convertTimeStringToSeconds(const QString &text)
{
    static const QRegularExpression re(u"([0-9]+([.][0-9]+)?)([wdhm])"_s);
    double total = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        total += match.captured(1).toDouble() * static_cast<double>(unitSeconds(match.captured(3).at(0)));
    }
    return total;
}

QString convertSecondsToReadableTime(qint64 seconds)
{
    if (seconds < kMinute)
        return {};
    return DateFormatterHandler::convertToReadableTime(seconds);
}

QString clockIconName(const std::optional<models::TimeTracking> &timeTracking)
{
    static const QString fallback = u"defaultClock"_s;
    if (!timeTracking)
        return fallback;
    const double spent = static_cast<double>(timeTracking->timeSpentSeconds.value_or(0));
    const double estimate = static_cast<double>(timeTracking->originalEstimateSeconds.value_or(1));
    const double p = spent / estimate * 100.0;
    if (std::isnan(p) || std::isinf(p) || p < 1)
        return fallback;
    if (p <= 5)
        return u"oneToFivePercentClock"_s;
    if (p < 10)
        return u"fiveToTenPercentClock"_s;
    if (p <= 15)
        return u"tenToFifteenPercentClock"_s;
    if (p < 25)
        return u"fifteenToTwentyfivePercentClock"_s;
    if (p <= 40)
        return u"twentyfiveToFourtyPercentClock"_s;
    if (p <= 50)
        return u"fourtyToFiftyPercentClock"_s;
    if (p <= 75)
        return u"fiftyToSeventyfivePercentClock"_s;
    if (p <= 85)
        return u"seventyFiveToEightyfivePercentClock"_s;
    return u"eightyFiveToHundredPercentClock"_s;
}

} // namespace orvane::log_work
