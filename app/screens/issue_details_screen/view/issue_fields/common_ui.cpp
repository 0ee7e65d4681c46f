#include "app/screens/issue_details_screen/view/issue_fields/common_ui.h"

#include "app/app_localization/app_localization.h"
#include "app/app_localization/date_forms.h"
#include "app/app_util/app_clock.h"

#include <QJSEngine>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_details {

namespace {

struct ParsedDate {
    QDateTime value;
    bool dateOnly = false;
};

// ISO-8601 as Jira writes it: "2026-05-03", "2026-05-03T10:15:30.250+0530",
// "...Z", "...+05:30" or without any zone (local time).
std::optional<ParsedDate> parseIso(const QString &text)
{
    static const QRegularExpression re(
        uR"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?\s*(Z|[+-]\d{2}(?::?\d{2})?)?)?$)"_s);
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    if (m.captured(4).isEmpty())
        return ParsedDate{QDateTime(date, QTime(0, 0)), true};
    const int ms = m.captured(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, u'0').toInt();
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    if (!time.isValid())
        return std::nullopt;
    const QString zone = m.captured(8);
    if (zone.isEmpty())
        return ParsedDate{QDateTime(date, time)};
    int offset = 0;
    if (zone != u"Z"_s) {
        QString digits = zone.mid(1);
        digits.remove(u':');
        offset = digits.left(2).toInt() * 3600 + digits.mid(2, 2).toInt() * 60;
        if (zone.startsWith(u'-'))
            offset = -offset;
    }
    // An instant, shown in the user's own zone: shown in UTC, "10:00+0100"
    // would read as 09:00 to a user in that zone, a time nothing happened at
    // for them; the rest of the app shows times in the user's zone too.
    return ParsedDate{QDateTime(date, time, QTimeZone(offset)).toLocalTime()};
}

} // namespace

CommonUi *CommonUi::create(QQmlEngine *, QJSEngine *)
{
    static CommonUi *instance = new CommonUi;
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

QString CommonUi::qtPattern(const QString &pattern)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            quoted = !quoted;
            out += c;
        } else if (!quoted && c == u'a') {
            while (i + 1 < pattern.size() && pattern.at(i + 1) == u'a')
                ++i;
            out += u"AP"_s;
        } else if (!quoted && c == u'E') {
            qsizetype n = 1;
            while (i + 1 < pattern.size() && pattern.at(i + 1) == u'E') {
                ++i;
                ++n;
            }
            out += n >= 4 ? u"dddd"_s : u"ddd"_s;
        } else {
            out += c;
        }
    }
    return out;
}

QString CommonUi::formatDate(const QString &pattern, bool relative, const QString &text) const
{
    return formatDateAt(pattern, relative, text, AppClock::now());
}

QString CommonUi::relativePhrase(qint64 elapsedMs)
{
    if (elapsedMs < 0)
        return futurePhrase(-elapsedMs);
    const auto localized = [](const QString &key, const QString &english) {
        const auto l = localization::AppLocalization::current();
        return l ? l->text(key, english) : english;
    };
    const double seconds = elapsedMs / 1000.0;
    const double minutes = seconds / 60, hours = minutes / 60, days = hours / 24;
    if (seconds < 45)
        return localized(u"aMomentAgo"_s, u"a moment ago"_s);
    if (seconds < 90)
        return localized(u"aMinuteAgo"_s, u"a minute ago"_s);
    if (minutes < 45)
        return localized(u"nMinutesAgo"_s, u"%1 minutes ago"_s).arg(qRound(minutes));
    if (minutes < 90)
        return localized(u"aboutAnHourAgo"_s, u"about an hour ago"_s);
    if (hours < 24)
        return localized(u"nHoursAgo"_s, u"%1 hours ago"_s).arg(qRound(hours));
    if (hours < 48)
        return localized(u"aDayAgo"_s, u"a day ago"_s);
    return localized(u"nDaysAgo"_s, u"%1 days ago"_s).arg(qRound(days));
}

QString CommonUi::futurePhrase(qint64 aheadMs)
{
    const auto localized = [](const QString &key, const QString &english) {
        const auto l = localization::AppLocalization::current();
        return l ? l->text(key, english) : english;
    };
    const double seconds = aheadMs / 1000.0;
    const double minutes = seconds / 60, hours = minutes / 60, days = hours / 24;
    if (seconds < 45)
        return localized(u"inAMoment"_s, u"in a moment"_s);
    if (seconds < 90)
        return localized(u"inAMinute"_s, u"in a minute"_s);
    if (minutes < 45)
        return localized(u"inNMinutes"_s, u"in %1 minutes"_s).arg(qRound(minutes));
    if (minutes < 90)
        return localized(u"inAboutAnHour"_s, u"in about an hour"_s);
    if (hours < 24)
        return localized(u"inNHours"_s, u"in %1 hours"_s).arg(qRound(hours));
    if (hours < 48)
        return localized(u"inADay"_s, u"in a day"_s);
    return localized(u"inNDays"_s, u"in %1 days"_s).arg(qRound(days));
}

namespace {

// The date rule shared by both forms: a phrase when recent, else `form` of the
// parsed value; a text that is not a date comes back unchanged.
template<typename Form>
QString dateByRule(bool relative, const QString &text, const QDateTime &now, Form form)
{
    QString cleaned = text;
    cleaned.replace(u"\\T\\"_s, u"T"_s);
    const auto parsed = parseIso(cleaned);
    if (!parsed)
        return text;
    const qint64 elapsed = parsed->value.msecsTo(now);
    // Within two whole days either way: a phrase, past or ahead.
    if (relative && std::abs(elapsed) / 86'400'000 < 2)
        return CommonUi::relativePhrase(elapsed);
    return form(parsed->value);
}

} // namespace

QString CommonUi::formatDateAt(const QString &pattern, bool relative, const QString &text, const QDateTime &now)
{
    return dateByRule(relative, text, now,
                      [&](const QDateTime &value) { return QLocale::c().toString(value, qtPattern(pattern)); });
}

QString CommonUi::languageDateAt(bool withTime, bool relative, const QString &text, const QDateTime &now)
{
    return dateByRule(relative, text, now, [&](const QDateTime &value) {
        return withTime ? localization::dateTimeText(value) : localization::dateText(value.date());
    });
}

} // namespace orvane::issue_details

#include "moc_common_ui.cpp"
