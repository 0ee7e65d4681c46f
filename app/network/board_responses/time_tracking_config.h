#pragma once

// The site's time-tracking settings, shared by the site-wide agile settings of
// the board configuration, the board list and the board view configuration.

#include "app/network/board_responses/field_io.h"

namespace orvane::models {

struct Symbols {
    std::optional<QString> week;
    std::optional<QString> day;
    std::optional<QString> hour;
    std::optional<QString> minute;

    ORVANE_FIELD_TABLE(Symbols, s, v)
    {
        v("week", s.week);
        v("day", s.day);
        v("hour", s.hour);
        v("minute", s.minute);
    }
};

struct TimeTrackingConfig {
    // Jira sends these as numbers of either kind or as texts; kept as decoded.
    std::optional<json::JsonValue> hoursPerDay;
    std::optional<json::JsonValue> daysPerWeek;
    std::optional<QString> timeFormat;
    std::optional<Symbols> symbols;

    ORVANE_FIELD_TABLE(TimeTrackingConfig, s, v)
    {
        v("hoursPerDay", s.hoursPerDay);
        v("daysPerWeek", s.daysPerWeek);
        v("timeFormat", s.timeFormat);
        v("symbols", s.symbols, Write::IfSet);
    }
};

} // namespace orvane::models
