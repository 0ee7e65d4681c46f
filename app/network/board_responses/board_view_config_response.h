#pragma once

// The board's view configuration: the current view with its quick filters,
// swimlanes, columns and statistics, and the site-wide agile settings.
// Scalars are always written (null when absent); nested objects and lists only
// when set.

#include "app/network/board_responses/agile_shared_records.h"

namespace orvane::models::board_view {

using agile::EpicConfig;
using agile::SprintConfig;
using agile::Statistic;
using agile::Swimlanes;
using agile::UserConfig;
using EstimationStatistic = Statistic;
using TrackingStatistic = Statistic;
using GlobalConfig = agile::GlobalConfigOf<Write::IfSet>;

// The view lists its quick filters without the configuration's "canEdit".
struct QuickFilters {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> query;
    std::optional<QString> description;

    ORVANE_FIELD_TABLE(QuickFilters, s, v)
    {
        v("id", s.id);
        v("name", s.name);
        v("query", s.query);
        v("description", s.description);
    }
};

// A column with its statuses; the board data's columns carry the statistic
// value instead of the plan mark.
struct Columns {
    std::optional<qint64> id;
    std::optional<QString> name;
    QList<QString> statusIds; // empty when missing or null
    std::optional<bool> isKanPlanColumn;

    ORVANE_FIELD_TABLE(Columns, s, v)
    {
        v("id", s.id);
        v("name", s.name);
        v("statusIds", s.statusIds);
        v("isKanPlanColumn", s.isKanPlanColumn);
    }
};

struct StatisticConfig {
    std::optional<bool> fieldConfigured;
    std::optional<QString> typeId;
    std::optional<QString> id;
    std::optional<QString> name;

    ORVANE_FIELD_TABLE(StatisticConfig, s, v)
    {
        v("fieldConfigured", s.fieldConfigured);
        v("typeId", s.typeId);
        v("id", s.id);
        v("name", s.name);
    }
};

struct CurrentViewConfig {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<bool> canEdit;
    std::optional<bool> sprintSupportEnabled;
    std::optional<bool> showDaysInColumn;
    std::optional<bool> kanPlanEnabled;
    std::optional<bool> showEpicAsPanel;
    std::optional<QString> oldDoneIssuesCutoff;
    std::optional<QList<QuickFilters>> quickFilters;
    std::optional<QList<Swimlanes>> swimlanes;
    std::optional<QList<Columns>> columns;
    std::optional<StatisticConfig> statisticConfig;
    std::optional<QString> swimlaneStrategy;
    std::optional<EstimationStatistic> estimationStatistic;
    std::optional<TrackingStatistic> trackingStatistic;
    std::optional<bool> isBoardAdmin;
    std::optional<bool> canManageSprints;
    std::optional<bool> fastKanbanEnabled;

    ORVANE_FIELD_TABLE(CurrentViewConfig, s, v)
    {
        v("id", s.id);
        v("name", s.name);
        v("canEdit", s.canEdit);
        v("sprintSupportEnabled", s.sprintSupportEnabled);
        v("showDaysInColumn", s.showDaysInColumn);
        v("kanPlanEnabled", s.kanPlanEnabled);
        v("showEpicAsPanel", s.showEpicAsPanel);
        v("oldDoneIssuesCutoff", s.oldDoneIssuesCutoff);
        v("quickFilters", s.quickFilters, Write::IfSet);
        v("swimlanes", s.swimlanes, Write::IfSet);
        v("columns", s.columns, Write::IfSet);
        v("statisticConfig", s.statisticConfig, Write::IfSet);
        v("swimlaneStrategy", s.swimlaneStrategy);
        v("estimationStatistic", s.estimationStatistic, Write::IfSet);
        v("trackingStatistic", s.trackingStatistic, Write::IfSet);
        v("isBoardAdmin", s.isBoardAdmin);
        v("canManageSprints", s.canManageSprints);
        v("fastKanbanEnabled", s.fastKanbanEnabled);
    }
};

struct BoardFiltersResponse {
    std::optional<CurrentViewConfig> currentViewConfig;
    std::optional<GlobalConfig> globalConfig;

    ORVANE_FIELD_TABLE(BoardFiltersResponse, s, v)
    {
        v("currentViewConfig", s.currentViewConfig, Write::IfSet);
        v("globalConfig", s.globalConfig, Write::IfSet);
    }
};

} // namespace orvane::models::board_view
