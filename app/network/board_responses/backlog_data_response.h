#pragma once

// A board's backlog (xboard/plan/backlog/data.json): the cards, the sprints,
// the rank field id, and the whole decoded body, in which the backlog looks up
// the Data Center entity data and the rank field. Neither class has a writer.
// The cards, the sprints and each sprint's issue ids are read entry by entry:
// an odd entry is left out and logged, the rest is shown.

#include "app/network/board_responses/board_data_response.h"
#include "app/network/board_responses/field_io.h"

namespace orvane::models::backlog {

struct Sprints {
    std::optional<qint64> id;
    QList<board_data::Issue> sprintIssues; // empty after reading; the backlog fills it
    std::optional<QString> name;
    std::optional<QString> state; // "ACTIVE" marks the active sprint
    std::optional<QString> startDate;
    std::optional<QString> endDate;
    std::optional<QString> goal;
    std::optional<QList<qint64>> issuesIds;

    static Sprints fromJson(const json::Node &node);
    friend bool operator==(const Sprints &, const Sprints &) = default;
};

struct BacklogDataResponse {
    RawObject rawJson; // the whole decoded body
    std::optional<QList<board_data::Issue>> issues;
    std::optional<QList<Sprints>> sprints;
    std::optional<qint64> rankCustomFieldId;

    static BacklogDataResponse fromJson(const json::Node &node);
    friend bool operator==(const BacklogDataResponse &, const BacklogDataResponse &) = default;
};

} // namespace orvane::models::backlog
