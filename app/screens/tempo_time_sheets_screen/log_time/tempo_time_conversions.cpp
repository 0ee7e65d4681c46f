/*
 * Turns the duration texts of the Tempo forms into numbers and back. Decimals are read in the C
 * locale, so the user's language never changes what a point or a comma means. A bare number is
 * first written as hours and minutes and only then counted, so a typed number and its committed
 * text give the same seconds.
 */
#include "app/screens/tempo_time_sheets_screen/log_time/tempo_time_conversions.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::tempo {

namespace {
// Far below a second of an hour, far above the error of a binary fraction.
constexpr double kTolerance = 1e-9;
} // namespace

std::optional<double> tryParseDouble(const QString &text)
{
    static const QRegularExpression pattern(u"^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?$"_s);
    const QString t = text.trimmed();
    if (!pattern.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString convertToHoursAndMinutes(double hours)
{
    // NaN and infinity cannot be cast to qint64, so they read as no hours.
    if (!std::isfinite(hours))
        return u"0h "_s;
    // For 1.15 the rest times 60 is 8.999…; the nudge lifts it just past 9, giving "1h 9m".
    const double nudge = hours < 0 ? -kTolerance : kTolerance;
    const double whole = std::trunc(hours + nudge);
    const double minutes = std::trunc((hours - whole) * 60.0 + nudge * 60.0);
    QString out = QString::number(qint64(whole)) + u"h "_s;
    if (minutes > 0)
        out += QString::number(qint64(minutes)) + u'm';
    return out;
}

qint64 convertTimeStringToSeconds(const QString &text)
{
    QString t = text;
    // "1.5" becomes "1h 30m" and so 5400 seconds.
    if (const auto number = tryParseDouble(t))
        t = convertToHoursAndMinutes(*number);
    static const QRegularExpression part(u"([0-9]+([.][0-9]+)?)([wdhm])"_s);
    double seconds = 0;
    auto it = part.globalMatch(t);
    while (it.hasNext()) {
        const auto m = it.next();
        const double value = QLocale::c().toDouble(m.captured(1));
        const QString unit = m.captured(3);
        if (unit == u"w"_s)
            seconds += value * 144000;
        else if (unit == u"d"_s)
            seconds += value * 28800;
        else if (unit == u"h"_s)
            seconds += value * 3600;
        else
            seconds += value * 60;
    }
    return qint64(std::trunc(seconds + kTolerance));
}

bool isStrictDuration(const QString &text)
{
    // A trailing blank, as in "2h ", does not match.
    static const QRegularExpression pattern(u"^([0-9]+([.][0-9]+)?[wdhm])([ ][0-9]+([.][0-9]+)?[wdhm])*$"_s);
    return pattern.match(text).hasMatch();
}

} // namespace orvane::tempo
