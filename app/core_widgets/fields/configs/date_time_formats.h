#pragma once

// The texts a date or date-time field shows and sends, and the reading of a
// field's default value. What is sent is written with the C locale; what is
// shown is the date or date-time form of the user's language.

#include "app/core_widgets/fields/models/field_item.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvane::fields {

// "yyyy-MM-ddTHH:mm:ss.zzz" followed by the value's offset for a date-time,
// "yyyy-MM-dd" for a date.
QString dateTimeServerFormat(bool isDateAndTime);

QString dateTimeDisplayText(const QDateTime &value, bool isDateAndTime);
// A date-time carries the offset of the time it shows: "+0200" for a local
// time in Berlin in May, "+0000" for a UTC value; so the instant Jira stores
// is the one on the screen.
QString dateTimeServerText(const QDateTime &value, bool isDateAndTime);

// A field default: an integer is milliseconds since the epoch in local time; a
// text is an ISO 8601 date or date-time (one with an offset or "Z" is kept as
// UTC, unconverted; one without is local). Absent when it reads as neither.
std::optional<QDateTime> readDateDefault(const json::JsonValue &value);

} // namespace orvane::fields
