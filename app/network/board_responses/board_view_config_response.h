#pragma once

// The board's view configuration: the current view with its quick filters,
// swimlanes, columns and statistics, and the site-wide agile settings.
// Scalars are always written (null when absent); nested objects and lists only
// when set.

#include "app/network/board_responses/field_io.h"
#include "app/network/board_responses/time_tracking_config.h"

namespace orvane::models::board_view {

struct QuickFilters {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> query;
    std::optional<QString> description;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("id", s.id);
        v("name", s.name);
        v("query", s.query);
        v("description", s.description);
    }
    ORVANE_FIELD_MODEL(QuickFilters)
};

struct Swimlanes {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> query;
    std::optional<QString> description;
    std::optional<bool> isDefault;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("id", s.id);
        v("name", s.name);
        v("query", s.query);
        v("description", s.description);
        v("isDefault", s.isDefault);
    }
    ORVANE_FIELD_MODEL(Swimlanes)
};

struct Columns {
    std::optional<qint64> id;
    std::optional<QString> name;
    QList<QString> statusIds; // empty when missing or null
    std::optional<bool> isKanPlanColumn;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("id", s.id);
        v("name", s.name);
        v("statusIds", s.statusIds);
        v("isKanPlanColumn", s.isKanPlanColumn);
    }
    ORVANE_FIELD_MODEL(Columns)
};

struct StatisticConfig {
    std::optional<bool> fieldConfigured;
    std::optional<QString> typeId;
    std::optional<QString> id;
    std::optional<QString> name;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("fieldConfigured", s.fieldConfigured);
        v("typeId", s.typeId);
        v("id", s.id);
        v("name", s.name);
    }
    ORVANE_FIELD_MODEL(StatisticConfig)
};

// The layout of both the estimation and the tracking statistic.
struct Statistic {
    std::optional<QString> typeId;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<bool> isValid;
    std::optional<bool> isEnabled;
    std::optional<QString> renderer;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("typeId", s.typeId);
        v("id", s.id);
        v("name", s.name);
        v("isValid", s.isValid);
        v("isEnabled", s.isEnabled);
        v("renderer", s.renderer);
    }
    ORVANE_FIELD_MODEL(Statistic)
};
using EstimationStatistic = Statistic;
using TrackingStatistic = Statistic;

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

    template <class Self, class V>
    static void fields(Self &s, V &&v)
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
    ORVANE_FIELD_MODEL(CurrentViewConfig)
};

struct SprintConfig {
    std::optional<QString> sprintFieldId;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("sprintFieldId", s.sprintFieldId);
    }
    ORVANE_FIELD_MODEL(SprintConfig)
};

struct EpicConfig {
    std::optional<QString> storyIssueTypeId;
    std::optional<QString> storyIssueTypeName;
    std::optional<QString> epicIssueTypeId;
    std::optional<QString> epicIssueTypeName;
    std::optional<QString> epicLabelFieldId;
    std::optional<QString> epicStatusFieldId;
    std::optional<qint64> epicStatusDoneValueId;
    std::optional<QString> epicColorFieldId;
    std::optional<QString> epicLinkFieldId;
    std::optional<QString> epicLinkFieldName;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("storyIssueTypeId", s.storyIssueTypeId);
        v("storyIssueTypeName", s.storyIssueTypeName);
        v("epicIssueTypeId", s.epicIssueTypeId);
        v("epicIssueTypeName", s.epicIssueTypeName);
        v("epicLabelFieldId", s.epicLabelFieldId);
        v("epicStatusFieldId", s.epicStatusFieldId);
        v("epicStatusDoneValueId", s.epicStatusDoneValueId);
        v("epicColorFieldId", s.epicColorFieldId);
        v("epicLinkFieldId", s.epicLinkFieldId);
        v("epicLinkFieldName", s.epicLinkFieldName);
    }
    ORVANE_FIELD_MODEL(EpicConfig)
};

struct UserConfig {
    std::optional<bool> canCreateBoard;
    std::optional<bool> canCreateIssue;
    std::optional<bool> hasProjectsAccessible;
    std::optional<bool> hasFiltersAccessible;
    std::optional<bool> canCreateProject;
    std::optional<QString> name;
    std::optional<QString> displayName;
    std::optional<QString> avatarUrl;
    std::optional<bool> isGlobalAdmin;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("canCreateBoard", s.canCreateBoard);
        v("canCreateIssue", s.canCreateIssue);
        v("hasProjectsAccessible", s.hasProjectsAccessible);
        v("hasFiltersAccessible", s.hasFiltersAccessible);
        v("canCreateProject", s.canCreateProject);
        v("name", s.name);
        v("displayName", s.displayName);
        v("avatarUrl", s.avatarUrl);
        v("isGlobalAdmin", s.isGlobalAdmin);
    }
    ORVANE_FIELD_MODEL(UserConfig)
};

struct GlobalConfig {
    std::optional<bool> parallelSprints;
    std::optional<bool> daysInColumn;
    std::optional<EpicConfig> epicConfig;
    std::optional<SprintConfig> sprintConfig;
    std::optional<QString> dateFormat;
    std::optional<QString> userTimeZoneLabel;
    std::optional<QString> numberGroupingSeparator;
    std::optional<QString> numberDecimalSeparator;
    std::optional<TimeTrackingConfig> timeTrackingConfig;
    std::optional<QString> dateTimePickerFormat;
    std::optional<QString> quickCreateDefaultIssueTypeId;
    std::optional<UserConfig> userConfig;
    std::optional<bool> isSampleDataAvailable;
    std::optional<bool> kanPlanLabEnabled;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("parallelSprints", s.parallelSprints);
        v("daysInColumn", s.daysInColumn);
        v("epicConfig", s.epicConfig, Write::IfSet);
        v("sprintConfig", s.sprintConfig, Write::IfSet);
        v("dateFormat", s.dateFormat);
        v("userTimeZoneLabel", s.userTimeZoneLabel);
        v("numberGroupingSeparator", s.numberGroupingSeparator);
        v("numberDecimalSeparator", s.numberDecimalSeparator);
        v("timeTrackingConfig", s.timeTrackingConfig, Write::IfSet);
        v("dateTimePickerFormat", s.dateTimePickerFormat);
        v("quickCreateDefaultIssueTypeId", s.quickCreateDefaultIssueTypeId);
        v("userConfig", s.userConfig, Write::IfSet);
        v("isSampleDataAvailable", s.isSampleDataAvailable);
        v("kanPlanLabEnabled", s.kanPlanLabEnabled);
    }
    ORVANE_FIELD_MODEL(GlobalConfig)
};

struct BoardFiltersResponse {
    std::optional<CurrentViewConfig> currentViewConfig;
    std::optional<GlobalConfig> globalConfig;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("currentViewConfig", s.currentViewConfig, Write::IfSet);
        v("globalConfig", s.globalConfig, Write::IfSet);
    }
    ORVANE_FIELD_MODEL(BoardFiltersResponse)
};

} // namespace orvane::models::board_view
