/*
 * Reads one page of SLAs as a tree: SlaResponse holds SlaValues, and each of those may hold an
 * ongoing cycle and a list of completed ones. Every struct names its keys in a fields template,
 * and its fromJson hands the type to field_io::readFields. Values the model keeps go to members;
 * the others go to Check, which tests their type and drops them.
 */
#pragma once

// The SLAs of a service-desk request (one page of the request's "sla"
// collection). Keys the model does not keep are still type-checked.

#include "app/network/board_responses/field_io.h"

namespace orvane::models::service_desk {

// A time point; every member is checked and none is kept.
struct StartTime {
    // The object parameter is unnamed because there is no member to fill. The struct exists so
    // that Check<StartTime> has a shape to test the cycles' time points against.
    template <class Self, class V>
    static void fields(Self &, V &&v)
    {
        v("iso8601", Check<QString>{});
        v("jira", Check<QString>{});
        v("friendly", Check<QString>{});
        v("epochMillis", Check<qint64>{});
    }
    static StartTime fromJson(const json::Node &node) { return field_io::readFields<StartTime>(node); }
};

// Used only as the shape behind the "_links" check in SlaValues.
struct SlaLinks {
    template <class Self, class V>
    static void fields(Self &, V &&v)
    {
        v("self", Check<QString>{});
    }
    static SlaLinks fromJson(const json::Node &node) { return field_io::readFields<SlaLinks>(node); }
};

struct GoalDuration {
    std::optional<QString> friendly; // the duration as Jira words it

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        // The number is dropped and only the wording stays, so durations cannot be compared or
        // added from this model without a new member.
        v("millis", Check<qint64>{});
        v("friendly", s.friendly);
    }
    static GoalDuration fromJson(const json::Node &node) { return field_io::readFields<GoalDuration>(node); }
};

struct OngoingCycle {
    std::optional<bool> breached;
    std::optional<bool> paused;
    std::optional<GoalDuration> goalDuration;
    std::optional<GoalDuration> remainingTime;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("startTime", Check<StartTime>{});
        v("breachTime", Check<StartTime>{});
        v("breached", s.breached);
        v("paused", s.paused);
        v("withinCalendarHours", Check<bool>{});
        v("goalDuration", s.goalDuration);
        // Has the shape of the two kept durations but is only checked.
        v("elapsedTime", Check<GoalDuration>{});
        v("remainingTime", s.remainingTime);
    }
    static OngoingCycle fromJson(const json::Node &node) { return field_io::readFields<OngoingCycle>(node); }
};

// One finished cycle, despite the plural name; SlaValues holds a list of them. It has no paused
// flag, and its second time point is a stop time where OngoingCycle has a breach time.
struct CompletedCycles {
    std::optional<bool> breached;
    std::optional<GoalDuration> goalDuration;
    std::optional<GoalDuration> remainingTime;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("startTime", Check<StartTime>{});
        v("stopTime", Check<StartTime>{});
        v("breached", s.breached);
        v("goalDuration", s.goalDuration);
        v("elapsedTime", Check<GoalDuration>{});
        v("remainingTime", s.remainingTime);
    }
    static CompletedCycles fromJson(const json::Node &node) { return field_io::readFields<CompletedCycles>(node); }
};

struct SlaValues {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<OngoingCycle> ongoingCycle;
    // The optional keeps a missing list apart from an empty one, so test it before looping.
    std::optional<QList<CompletedCycles>> completedCycles;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("id", s.id);
        v("name", s.name);
        v("_links", Check<SlaLinks>{});
        v("ongoingCycle", s.ongoingCycle);
        v("completedCycles", s.completedCycles);
    }
    static SlaValues fromJson(const json::Node &node) { return field_io::readFields<SlaValues>(node); }
};

struct SlaResponse {
    std::optional<qint64> size;
    std::optional<QList<SlaValues>> values; // absent when the page has no "values"

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("size", s.size);
        // The paging keys are checked but not kept, so a caller cannot learn from this object
        // whether another page follows.
        v("start", Check<qint64>{});
        v("limit", Check<qint64>{});
        v("isLastPage", Check<bool>{});
        v("values", s.values);
    }
    static SlaResponse fromJson(const json::Node &node) { return field_io::readFields<SlaResponse>(node); }
};

} // namespace orvane::models::service_desk
