#pragma once

// Dates of Product Discovery fields, written by ICU pattern in the current
// language's locale and the local time zone.

#include <QString>

#include <optional>

namespace orvane::jpd_screen {

// The moment (milliseconds since the epoch) in the pattern, e.g. "MMM dd, yyyy
// h:mm a"; none outside ±8,640,000,000,000,000 ms or when ICU fails. The
// locale is a name like "en" or "de_DE"; empty: the current language.
std::optional<QString> formatJpdDate(qint64 msSinceEpoch, const QString &pattern = QStringLiteral("MMM dd, yyyy h:mm a"),
                                     const QString &localeName = {});

} // namespace orvane::jpd_screen
