#pragma once

// The board configuration body of the agile edit model
// (rapidviewconfig/editmodel.json): general settings, saved filter,
// administrators, columns, swimlanes, quick filters, estimation, card and detail
// layout, working days and the site-wide agile settings.
//
// Every member is optional and every writer writes all of its keys, absent ones
// as null; only TimeTrackingConfig leaves an absent "symbols" out.

#include "app/network/board_responses/agile_shared_records.h"

namespace orvane::models::board_config {

using agile::EpicConfig;
using agile::Owner;
using agile::SprintConfig;
using agile::Swimlanes;
using agile::UserConfig;
using agile::Values;
using GlobalConfig = agile::GlobalConfigOf<Write::Always>;
using PermissionEntries = agile::PermissionEntriesOf<Write::Always>;
using Regions = agile::KeyAndDisplayName;
using StatisticsFields = agile::Statistic; // a statistic without "fieldId"
using UserKeys = agile::KeyAndDisplayName;

// --- columns, statistics, estimation, layout, working days --------------

// The statistic field of a board; also the layout of the current and the
// available estimation statistics.
struct StatisticField {
    std::optional<QString> typeId;
    std::optional<QString> fieldId;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<bool> isValid;
    std::optional<bool> isEnabled;
    std::optional<QString> renderer;

    ORVANE_FIELD_TABLE(StatisticField, s, v)
    {
        v("typeId", s.typeId);
        v("fieldId", s.fieldId);
        v("id", s.id);
        v("name", s.name);
        v("isValid", s.isValid);
        v("isEnabled", s.isEnabled);
        v("renderer", s.renderer);
    }
};
using CurrentStatisticsField = StatisticField;
using CurrentEstimationStatistic = StatisticField;
using AvailableEstimationStatistics = StatisticField;

using CurrentTrackingStatistic = StatisticsFields;

struct StatisticsFieldValidation {
    std::optional<bool> isValid;

    ORVANE_FIELD_TABLE(StatisticsFieldValidation, s, v)
    {
        v("isValid", s.isValid);
    }
};

struct StatusCategory {
    std::optional<QString> id;
    std::optional<QString> key;
    std::optional<QString> colorName;

    ORVANE_FIELD_TABLE(StatusCategory, s, v)
    {
        v("id", s.id);
        v("key", s.key);
        v("colorName", s.colorName);
    }
};

struct MappedStatuses {
    std::optional<QString> id; // a text, unlike the column's integer id
    std::optional<QString> name;
    std::optional<QString> iconUrl;
    std::optional<StatusCategory> statusCategory;
    std::optional<qint64> issueCount;
    std::optional<bool> isPresentInWorkflow;
    std::optional<bool> isResolutionDone;

    ORVANE_FIELD_TABLE(MappedStatuses, s, v)
    {
        v("id", s.id);
        v("name", s.name);
        v("iconUrl", s.iconUrl);
        v("statusCategory", s.statusCategory);
        v("issueCount", s.issueCount);
        v("isPresentInWorkflow", s.isPresentInWorkflow);
        v("isResolutionDone", s.isResolutionDone);
    }
};

struct MappedColumns {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> min; // texts, as Jira sends them
    std::optional<QString> max;
    std::optional<QList<MappedStatuses>> mappedStatuses;
    std::optional<bool> isKanPlanColumn;

    ORVANE_FIELD_TABLE(MappedColumns, s, v)
    {
        v("id", s.id);
        v("name", s.name);
        v("min", s.min);
        v("max", s.max);
        v("mappedStatuses", s.mappedStatuses);
        v("isKanPlanColumn", s.isKanPlanColumn);
    }
};

struct Workflow {
    std::optional<bool> isSimplifiedWorkflowFeatureEnabled;
    std::optional<bool> usingSimplifiedWorkflow;
    std::optional<bool> isProjectAdminOfSimplifiedWorkflow;
    std::optional<QString> simplifiedWorkflowProjectName;
    std::optional<QString> simplifiedWorkflowProjectKey;

    ORVANE_FIELD_TABLE(Workflow, s, v)
    {
        v("isSimplifiedWorkflowFeatureEnabled", s.isSimplifiedWorkflowFeatureEnabled);
        v("usingSimplifiedWorkflow", s.usingSimplifiedWorkflow);
        v("isProjectAdminOfSimplifiedWorkflow", s.isProjectAdminOfSimplifiedWorkflow);
        v("simplifiedWorkflowProjectName", s.simplifiedWorkflowProjectName);
        v("simplifiedWorkflowProjectKey", s.simplifiedWorkflowProjectKey);
    }
};

struct RapidListConfig {
    std::optional<qint64> rapidViewId;
    std::optional<bool> canEdit;
    std::optional<CurrentStatisticsField> currentStatisticsField;
    std::optional<bool> showDaysInColumn;
    std::optional<StatisticsFieldValidation> statisticsFieldValidation;
    std::optional<QList<StatisticsFields>> statisticsFields;
    std::optional<QList<MappedColumns>> mappedColumns;
    std::optional<RawList> unmappedStatuses;
    std::optional<Workflow> workflow;
    std::optional<bool> showEpicAsPanel;

    ORVANE_FIELD_TABLE(RapidListConfig, s, v)
    {
        v("rapidViewId", s.rapidViewId);
        v("canEdit", s.canEdit);
        v("currentStatisticsField", s.currentStatisticsField);
        v("showDaysInColumn", s.showDaysInColumn);
        v("statisticsFieldValidation", s.statisticsFieldValidation);
        v("statisticsFields", s.statisticsFields);
        v("mappedColumns", s.mappedColumns);
        v("unmappedStatuses", s.unmappedStatuses);
        v("workflow", s.workflow);
        v("showEpicAsPanel", s.showEpicAsPanel);
    }
};

struct EstimationStatisticConfig {
    std::optional<qint64> rapidViewId;
    std::optional<bool> canEdit;
    std::optional<CurrentEstimationStatistic> currentEstimationStatistic;
    std::optional<QList<AvailableEstimationStatistics>> availableEstimationStatistics;
    std::optional<CurrentTrackingStatistic> currentTrackingStatistic;
    std::optional<bool> isTimeTrackingEnabledInJira;
    std::optional<bool> canEnableTimeTracking;

    ORVANE_FIELD_TABLE(EstimationStatisticConfig, s, v)
    {
        v("rapidViewId", s.rapidViewId);
        v("canEdit", s.canEdit);
        v("currentEstimationStatistic", s.currentEstimationStatistic);
        v("availableEstimationStatistics", s.availableEstimationStatistics);
        v("currentTrackingStatistic", s.currentTrackingStatistic);
        v("isTimeTrackingEnabledInJira", s.isTimeTrackingEnabledInJira);
        v("canEnableTimeTracking", s.canEnableTimeTracking);
    }
};

struct AvailableFields {
    std::optional<QString> fieldId;
    std::optional<QString> name;
    std::optional<bool> isValid;
    std::optional<bool> isEstimationField;
    std::optional<QString> category;

    ORVANE_FIELD_TABLE(AvailableFields, s, v)
    {
        v("fieldId", s.fieldId);
        v("name", s.name);
        v("isValid", s.isValid);
        v("isEstimationField", s.isEstimationField);
        v("category", s.category);
    }
};

struct CurrentFields {
    std::optional<qint64> id;
    std::optional<QString> fieldId;
    std::optional<QString> name;
    std::optional<bool> isValid;
    std::optional<bool> isEstimationField;
    std::optional<QString> category;

    ORVANE_FIELD_TABLE(CurrentFields, s, v)
    {
        v("id", s.id);
        v("fieldId", s.fieldId);
        v("name", s.name);
        v("isValid", s.isValid);
        v("isEstimationField", s.isEstimationField);
        v("category", s.category);
    }
};

// The fields shown on cards; "currentFields" is kept as decoded.
struct CardLayoutConfig {
    std::optional<qint64> rapidViewId;
    std::optional<bool> canEdit;
    std::optional<RawList> currentFields;
    std::optional<QList<AvailableFields>> availableFields;

    ORVANE_FIELD_TABLE(CardLayoutConfig, s, v)
    {
        v("rapidViewId", s.rapidViewId);
        v("canEdit", s.canEdit);
        v("currentFields", s.currentFields);
        v("availableFields", s.availableFields);
    }
};

struct DetailViewFieldConfig {
    std::optional<qint64> rapidViewId;
    std::optional<bool> canEdit;
    std::optional<QList<CurrentFields>> currentFields;
    std::optional<QList<AvailableFields>> availableFields;

    ORVANE_FIELD_TABLE(DetailViewFieldConfig, s, v)
    {
        v("rapidViewId", s.rapidViewId);
        v("canEdit", s.canEdit);
        v("currentFields", s.currentFields);
        v("availableFields", s.availableFields);
    }
};

struct WeekDays {
    std::optional<qint64> rapidViewId;
    std::optional<bool> monday;
    std::optional<bool> tuesday;
    std::optional<bool> wednesday;
    std::optional<bool> thursday;
    std::optional<bool> friday;
    std::optional<bool> saturday;
    std::optional<bool> sunday;

    ORVANE_FIELD_TABLE(WeekDays, s, v)
    {
        v("rapidViewId", s.rapidViewId);
        v("monday", s.monday);
        v("tuesday", s.tuesday);
        v("wednesday", s.wednesday);
        v("thursday", s.thursday);
        v("friday", s.friday);
        v("saturday", s.saturday);
        v("sunday", s.sunday);
    }
};

struct TimeZones {
    std::optional<QString> timeZoneId;
    std::optional<QString> displayName;
    std::optional<QString> gMTOffset; // Jira's spelling, read and written as is
    std::optional<QString> city;
    std::optional<QString> regionKey;

    ORVANE_FIELD_TABLE(TimeZones, s, v)
    {
        v("timeZoneId", s.timeZoneId);
        v("displayName", s.displayName);
        v("gMTOffset", s.gMTOffset);
        v("city", s.city);
        v("regionKey", s.regionKey);
    }
};

struct TimeZoneEditModel {
    std::optional<QString> currentTimeZoneId;
    std::optional<QList<Regions>> regions;
    std::optional<QList<TimeZones>> timeZones;

    ORVANE_FIELD_TABLE(TimeZoneEditModel, s, v)
    {
        v("currentTimeZoneId", s.currentTimeZoneId);
        v("regions", s.regions);
        v("timeZones", s.timeZones);
    }
};

struct WorkingDaysConfig {
    std::optional<qint64> rapidViewId;
    std::optional<bool> canEdit;
    std::optional<WeekDays> weekDays;
    std::optional<RawList> nonWorkingDays;
    std::optional<TimeZoneEditModel> timeZoneEditModel;

    ORVANE_FIELD_TABLE(WorkingDaysConfig, s, v)
    {
        v("rapidViewId", s.rapidViewId);
        v("canEdit", s.canEdit);
        v("weekDays", s.weekDays);
        v("nonWorkingDays", s.nonWorkingDays);
        v("timeZoneEditModel", s.timeZoneEditModel);
    }
};

// --- administrators, filter, swimlanes, quick filters -------------------

struct BoardAdmins {
    std::optional<QList<UserKeys>> userKeys;
    std::optional<RawList> groupKeys;

    ORVANE_FIELD_TABLE(BoardAdmins, s, v)
    {
        v("userKeys", s.userKeys);
        v("groupKeys", s.groupKeys);
    }
};

struct Projects {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> key;
    std::optional<bool> isValidEditProjectConfigAction;

    ORVANE_FIELD_TABLE(Projects, s, v)
    {
        v("id", s.id);
        v("name", s.name);
        v("key", s.key);
        v("isValidEditProjectConfigAction", s.isValidEditProjectConfigAction);
    }
};

struct QueryProjects {
    std::optional<QList<Projects>> projects;

    ORVANE_FIELD_TABLE(QueryProjects, s, v)
    {
        v("projects", s.projects);
    }
};

// The saved filter with the projects its query reaches.
struct FilterConfig : agile::SavedFilterOf<Write::Always> {
    std::optional<QueryProjects> queryProjects;

    ORVANE_FIELD_TABLE(FilterConfig, s, v)
    {
        agile::SavedFilterOf<Write::Always>::fields(s, v);
        v("queryProjects", s.queryProjects);
    }
};

struct SwimlanesConfig {
    std::optional<qint64> rapidViewId;
    std::optional<QString> swimlaneStrategy;
    std::optional<bool> canEdit;
    std::optional<QList<Swimlanes>> swimlanes;

    ORVANE_FIELD_TABLE(SwimlanesConfig, s, v)
    {
        v("rapidViewId", s.rapidViewId);
        v("swimlaneStrategy", s.swimlaneStrategy);
        v("canEdit", s.canEdit);
        v("swimlanes", s.swimlanes);
    }
};

struct QuickFilters {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> query;
    std::optional<QString> description;
    std::optional<bool> canEdit;

    ORVANE_FIELD_TABLE(QuickFilters, s, v)
    {
        v("id", s.id);
        v("name", s.name);
        v("query", s.query);
        v("description", s.description);
        v("canEdit", s.canEdit);
    }
};

struct QuickFilterConfig {
    std::optional<qint64> rapidViewId;
    std::optional<bool> canEdit;
    std::optional<QList<QuickFilters>> quickFilters;

    ORVANE_FIELD_TABLE(QuickFilterConfig, s, v)
    {
        v("rapidViewId", s.rapidViewId);
        v("canEdit", s.canEdit);
        v("quickFilters", s.quickFilters);
    }
};

struct Subqueries {
    std::optional<QString> query;

    ORVANE_FIELD_TABLE(Subqueries, s, v)
    {
        v("query", s.query);
    }
};

struct SubqueryConfig {
    std::optional<qint64> rapidViewId;
    std::optional<bool> canEdit;
    std::optional<QList<Subqueries>> subqueries;

    ORVANE_FIELD_TABLE(SubqueryConfig, s, v)
    {
        v("rapidViewId", s.rapidViewId);
        v("canEdit", s.canEdit);
        v("subqueries", s.subqueries);
    }
};

struct CardColorConfig {
    std::optional<qint64> rapidViewId;
    std::optional<bool> canEdit;
    std::optional<QString> cardColorStrategy;

    ORVANE_FIELD_TABLE(CardColorConfig, s, v)
    {
        v("rapidViewId", s.rapidViewId);
        v("canEdit", s.canEdit);
        v("cardColorStrategy", s.cardColorStrategy);
    }
};

// JQL autocomplete data; Jira sends all three as texts, not arrays.
struct JQLAutoComplete {
    std::optional<QString> jqlFields;
    std::optional<QString> jqlFunctionNames;
    std::optional<QString> jqlReservedWords;

    ORVANE_FIELD_TABLE(JQLAutoComplete, s, v)
    {
        v("jqlFields", s.jqlFields);
        v("jqlFunctionNames", s.jqlFunctionNames);
        v("jqlReservedWords", s.jqlReservedWords);
    }
};

// --- site-wide agile settings --------------------------------------------

struct OldDoneIssuesCutoffOptions {
    std::optional<QString> value;
    std::optional<QString> label;

    ORVANE_FIELD_TABLE(OldDoneIssuesCutoffOptions, s, v)
    {
        v("value", s.value);
        v("label", s.label);
    }
};

// --- the body --------------------------------------------------------------

struct BacklogEditModeResponse {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<bool> canEdit;
    std::optional<bool> showDaysInColumn;
    std::optional<bool> warnBeforeEditingOwner;
    std::optional<bool> canUseBoardAdminsPicker;
    std::optional<BoardAdmins> boardAdmins;
    std::optional<FilterConfig> filterConfig;
    std::optional<RapidListConfig> rapidListConfig;
    std::optional<SwimlanesConfig> swimlanesConfig;
    std::optional<QuickFilterConfig> quickFilterConfig;
    std::optional<SubqueryConfig> subqueryConfig;
    std::optional<EstimationStatisticConfig> estimationStatisticConfig;
    std::optional<bool> isSprintSupportEnabled;
    std::optional<bool> isKanPlanEnabled;
    std::optional<CardColorConfig> cardColorConfig;
    std::optional<DetailViewFieldConfig> detailViewFieldConfig;
    std::optional<WorkingDaysConfig> workingDaysConfig;
    std::optional<JQLAutoComplete> jqlAutoComplete; // key "JQLAutoComplete"
    std::optional<GlobalConfig> globalConfig;
    std::optional<CardLayoutConfig> cardLayoutConfig;
    std::optional<bool> showEpicAsPanel;
    std::optional<bool> isOldDoneIssuesCutoffConfigurable;
    std::optional<QString> oldDoneIssuesCutoff;
    std::optional<QList<OldDoneIssuesCutoffOptions>> oldDoneIssuesCutoffOptions;

    ORVANE_FIELD_TABLE(BacklogEditModeResponse, s, v)
    {
        v("id", s.id);
        v("name", s.name);
        v("canEdit", s.canEdit);
        v("showDaysInColumn", s.showDaysInColumn);
        v("warnBeforeEditingOwner", s.warnBeforeEditingOwner);
        v("canUseBoardAdminsPicker", s.canUseBoardAdminsPicker);
        v("boardAdmins", s.boardAdmins);
        v("filterConfig", s.filterConfig);
        v("rapidListConfig", s.rapidListConfig);
        v("swimlanesConfig", s.swimlanesConfig);
        v("quickFilterConfig", s.quickFilterConfig);
        v("subqueryConfig", s.subqueryConfig);
        v("estimationStatisticConfig", s.estimationStatisticConfig);
        v("isSprintSupportEnabled", s.isSprintSupportEnabled);
        v("isKanPlanEnabled", s.isKanPlanEnabled);
        v("cardColorConfig", s.cardColorConfig);
        v("detailViewFieldConfig", s.detailViewFieldConfig);
        v("workingDaysConfig", s.workingDaysConfig);
        v("JQLAutoComplete", s.jqlAutoComplete);
        v("globalConfig", s.globalConfig);
        v("cardLayoutConfig", s.cardLayoutConfig);
        v("showEpicAsPanel", s.showEpicAsPanel);
        v("isOldDoneIssuesCutoffConfigurable", s.isOldDoneIssuesCutoffConfigurable);
        v("oldDoneIssuesCutoff", s.oldDoneIssuesCutoff);
        v("oldDoneIssuesCutoffOptions", s.oldDoneIssuesCutoffOptions);
    }

    // The board's quick filters: those of "quickFilterConfig", an empty list
    // when the body has none.
    QList<QuickFilters> quickFilterList() const
    {
        if (quickFilterConfig && quickFilterConfig->quickFilters)
            return *quickFilterConfig->quickFilters;
        return {};
    }
};

} // namespace orvane::models::board_config
