#pragma once

// Durations as typed and shown in the work-log screens ("3w 4d 12h"), and the
// start-time text of a Jira worklog.
//
// Units are fixed: a week is 5 working days (144000 s), a day 8 hours
// (28800 s), then hours and minutes; unit letters are lower case only.

#include "app/network/worklog_responses/worklog_response.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvane::log_work {

class DateFormatterHandler
{
public:
    // The seconds of the longest leading duration of `text` (units in the
    // order w, d, h, m, each at most once, any white space between them), or
    // -1 when the text does not begin with one. Whatever follows the leading
    // duration is ignored ("30m 2h" is 1800). A value too large for 64 bits
    // gives -1.
    static qint64 convertToSeconds(const QString &text);
    // Like convertToSeconds, but -1 unless the duration covers the whole text
    // (the text is trimmed first): "2h30m" is 9000, "30m 2h" and "2h abc" are -1.
    static qint64 convertWholeToSeconds(const QString &text);
    // "1w 2d 3h 4m"; "0m" for anything below one second; leftover seconds
    // below a minute are dropped, so 1..59 seconds give the empty text.
    static QString convertToReadableTime(qint64 seconds);
    // The worklog start time: 2021-01-17T12:34:00.000+0530. A local value is
    // written in its wall-clock fields with the zone's offset at that moment;
    // a UTC value with +0000.
    static QString formatISOTime(const QDateTime &moment);
};

// The strict duration syntax: tokens of a number (optionally with a decimal
// part) and one unit letter, separated by exactly one blank.
bool isValidDuration(const QString &text);

// The sum of every "<number><unit>" token in the text, decimals allowed, in
// any order and repeated; characters outside the tokens are ignored. 0 when
// nothing matches.
double convertTimeStringToSeconds(const QString &text);

// "1w 1d 1h 30m": weeks, days, hours and minutes above zero, single blanks
// between them; below one minute (negative values too) the empty text.
QString convertSecondsToReadableTime(qint64 seconds);

// The name of the clock picture (a KestronaSVGIcons entry) for the share of
// the original estimate already spent.
QString clockIconName(const std::optional<models::TimeTracking> &timeTracking);

} // namespace orvane::log_work
