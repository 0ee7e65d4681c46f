#pragma once

// The duration texts of the Tempo forms: a number of hours written as whole
// hours, "h " and, when above zero, minutes and "m" ("1h 30m", "2h "); a
// duration text read back as seconds by its w, d, h and m parts (40-hour
// weeks, 8-hour days), a bare number meaning hours.

#include <QString>

#include <optional>

namespace orvane::tempo {

// The finite decimal number the whole text denotes (optional sign, digits
// with an optional fraction, optional exponent; blanks around it allowed);
// nothing for "1h", "1,5", "" and the like.
std::optional<double> tryParseDouble(const QString &text);

// Hours and minutes, each cut toward zero. A binary fraction just under a
// whole minute (1.15 h is 68.999… minutes) counts as that minute.
QString convertToHoursAndMinutes(double hours);

// The seconds of a duration text: a bare number is first written as hours
// and minutes, then every "<number><w|d|h|m>" counts; the sum is cut to whole
// seconds; no such part gives 0.
qint64 convertTimeStringToSeconds(const QString &text);

// Whether a duration text has the strict shape the save accepts:
// "<number><unit>" tokens separated by single blanks.
bool isStrictDuration(const QString &text);

} // namespace orvane::tempo
