#pragma once

// The board configuration body of the agile edit model
// (rapidviewconfig/editmodel.json): general settings, saved filter,
// administrators, columns, swimlanes, quick filters, estimation, card and detail
// layout, working days and the site-wide agile settings.
//
// Every member is optional and every writer writes all of its keys, absent ones
// as null; only TimeTrackingConfig leaves an absent "symbols" out.

#include "app/network/board_responses/field_io.h"
#include "app/network/board_responses/time_tracking_config.h"

namespace orvane::models::board_config {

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

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("typeId", s.typeId);
        v("fieldId", s.fieldId);
        v("id", s.id);
        v("name", s.name);
        v("isValid", s.isValid);
        v("isEnabled", s.isEnabled);
        v("renderer", s.renderer);
    }
    ORVANE_FIELD_MODEL(StatisticField)
};
using CurrentStatisticsField = StatisticField;
using CurrentEstimationStatistic = StatisticField;
using AvailableEstimationStatistics = StatisticField;

// A statistic without "fieldId"; also the current tracking statistic.
struct StatisticsFields {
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
    ORVANE_FIELD_MODEL(StatisticsFields)
};
using CurrentTrackingStatistic = StatisticsFields;

struct StatisticsFieldValidation {
    std::optional<bool> isValid;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("isValid", s.isValid);
    }
    ORVANE_FIELD_MODEL(StatisticsFieldValidation)
};

struct StatusCategory {
    std::optional<QString> id;
    std::optional<QString> key;
    std::optional<QString> colorName;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("id", s.id);
        v("key", s.key);
        v("colorName", s.colorName);
    }
    ORVANE_FIELD_MODEL(StatusCategory)
};

struct MappedStatuses {
    std::optional<QString> id; // a text, unlike the column's integer id
    std::optional<QString> name;
    std::optional<QString> iconUrl;
    std::optional<StatusCategory> statusCategory;
    std::optional<qint64> issueCount;
    std::optional<bool> isPresentInWorkflow;
    std::optional<bool> isResolutionDone;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("id", s.id);
        v("name", s.name);
        v("iconUrl", s.iconUrl);
        v("statusCategory", s.statusCategory);
        v("issueCount", s.issueCount);
        v("isPresentInWorkflow", s.isPresentInWorkflow);
        v("isResolutionDone", s.isResolutionDone);
    }
    ORVANE_FIELD_MODEL(MappedStatuses)
};

struct MappedColumns {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> min; // texts, as Jira sends them
    std::optional<QString> max;
    std::optional<QList<MappedStatuses>> mappedStatuses;
    std::optional<bool> isKanPlanColumn;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("id", s.id);
        v("name", s.name);
        v("min", s.min);
        v("max", s.max);
        v("mappedStatuses", s.mappedStatuses);
        v("isKanPlanColumn", s.isKanPlanColumn);
    }
    ORVANE_FIELD_MODEL(MappedColumns)
};

struct Workflow {
    std::optional<bool> isSimplifiedWorkflowFeatureEnabled;
    std::optional<bool> usingSimplifiedWorkflow;
    std::optional<bool> isProjectAdminOfSimplifiedWorkflow;
    std::optional<QString> simplifiedWorkflowProjectName;
    std::optional<QString> simplifiedWorkflowProjectKey;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("isSimplifiedWorkflowFeatureEnabled", s.isSimplifiedWorkflowFeatureEnabled);
        v("usingSimplifiedWorkflow", s.usingSimplifiedWorkflow);
        v("isProjectAdminOfSimplifiedWorkflow", s.isProjectAdminOfSimplifiedWorkflow);
        v("simplifiedWorkflowProjectName", s.simplifiedWorkflowProjectName);
        v("simplifiedWorkflowProjectKey", s.simplifiedWorkflowProjectKey);
    }
    ORVANE_FIELD_MODEL(Workflow)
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

    template <class Self, class V>
    static void fields(Self &s, V &&v)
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
    ORVANE_FIELD_MODEL(RapidListConfig)
};

struct EstimationStatisticConfig {
    std::optional<qint64> rapidViewId;
    std::optional<bool> canEdit;
    std::optional<CurrentEstimationStatistic> currentEstimationStatistic;
    std::optional<QList<AvailableEstimationStatistics>> availableEstimationStatistics;
    std::optional<CurrentTrackingStatistic> currentTrackingStatistic;
    std::optional<bool> isTimeTrackingEnabledInJira;
    std::optional<bool> canEnableTimeTracking;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("rapidViewId", s.rapidViewId);
        v("canEdit", s.canEdit);
        v("currentEstimationStatistic", s.currentEstimationStatistic);
        v("availableEstimationStatistics", s.availableEstimationStatistics);
        v("currentTrackingStatistic", s.currentTrackingStatistic);
        v("isTimeTrackingEnabledInJira", s.isTimeTrackingEnabledInJira);
        v("canEnableTimeTracking", s.canEnableTimeTracking);
    }
    ORVANE_FIELD_MODEL(EstimationStatisticConfig)
};

struct AvailableFields {
    std::optional<QString> fieldId;
    std::optional<QString> name;
    std::optional<bool> isValid;
    std::optional<bool> isEstimationField;
    std::optional<QString> category;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("fieldId", s.fieldId);
        v("name", s.name);
        v("isValid", s.isValid);
        v("isEstimationField", s.isEstimationField);
        v("category", s.category);
    }
    ORVANE_FIELD_MODEL(AvailableFields)
};

struct CurrentFields {
    std::optional<qint64> id;
    std::optional<QString> fieldId;
    std::optional<QString> name;
    std::optional<bool> isValid;
    std::optional<bool> isEstimationField;
    std::optional<QString> category;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("id", s.id);
        v("fieldId", s.fieldId);
        v("name", s.name);
        v("isValid", s.isValid);
        v("isEstimationField", s.isEstimationField);
        v("category", s.category);
    }
    ORVANE_FIELD_MODEL(CurrentFields)
};

// The fields shown on cards; "currentFields" is kept as decoded.
struct CardLayoutConfig {
    std::optional<qint64> rapidViewId;
    std::optional<bool> canEdit;
    std::optional<RawList> currentFields;
    std::optional<QList<AvailableFields>> availableFields;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("rapidViewId", s.rapidViewId);
        v("canEdit", s.canEdit);
        v("currentFields", s.currentFields);
        v("availableFields", s.availableFields);
    }
    ORVANE_FIELD_MODEL(CardLayoutConfig)
};

struct DetailViewFieldConfig {
    std::optional<qint64> rapidViewId;
    std::optional<bool> canEdit;
    std::optional<QList<CurrentFields>> currentFields;
    std::optional<QList<AvailableFields>> availableFields;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("rapidViewId", s.rapidViewId);
        v("canEdit", s.canEdit);
        v("currentFields", s.currentFields);
        v("availableFields", s.availableFields);
    }
    ORVANE_FIELD_MODEL(DetailViewFieldConfig)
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

    template <class Self, class V>
    static void fields(Self &s, V &&v)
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
    ORVANE_FIELD_MODEL(WeekDays)
};

struct Regions {
    std::optional<QString> key;
    std::optional<QString> displayName;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("key", s.key);
        v("displayName", s.displayName);
    }
    ORVANE_FIELD_MODEL(Regions)
};

struct TimeZones {
    std::optional<QString> timeZoneId;
    std::optional<QString> displayName;
    std::optional<QString> gMTOffset; // Jira's spelling, read and written as is
    std::optional<QString> city;
    std::optional<QString> regionKey;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("timeZoneId", s.timeZoneId);
        v("displayName", s.displayName);
        v("gMTOffset", s.gMTOffset);
        v("city", s.city);
        v("regionKey", s.regionKey);
    }
    ORVANE_FIELD_MODEL(TimeZones)
};

struct TimeZoneEditModel {
    std::optional<QString> currentTimeZoneId;
    std::optional<QList<Regions>> regions;
    std::optional<QList<TimeZones>> timeZones;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("currentTimeZoneId", s.currentTimeZoneId);
        v("regions", s.regions);
        v("timeZones", s.timeZones);
    }
    ORVANE_FIELD_MODEL(TimeZoneEditModel)
};

struct WorkingDaysConfig {
    std::optional<qint64> rapidViewId;
    std::optional<bool> canEdit;
    std::optional<WeekDays> weekDays;
    std::optional<RawList> nonWorkingDays;
    std::optional<TimeZoneEditModel> timeZoneEditModel;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("rapidViewId", s.rapidViewId);
        v("canEdit", s.canEdit);
        v("weekDays", s.weekDays);
        v("nonWorkingDays", s.nonWorkingDays);
        v("timeZoneEditModel", s.timeZoneEditModel);
    }
    ORVANE_FIELD_MODEL(WorkingDaysConfig)
};

// --- administrators, filter, swimlanes, quick filters -------------------

struct UserKeys {
    std::optional<QString> key;
    std::optional<QString> displayName;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("key", s.key);
        v("displayName", s.displayName);
    }
    ORVANE_FIELD_MODEL(UserKeys)
};

struct BoardAdmins {
    std::optional<QList<UserKeys>> userKeys;
    std::optional<RawList> groupKeys;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("userKeys", s.userKeys);
        v("groupKeys", s.groupKeys);
    }
    ORVANE_FIELD_MODEL(BoardAdmins)
};

struct Owner {
    std::optional<QString> userName;
    std::optional<QString> displayName;
    std::optional<QString> renderedLink;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("userName", s.userName);
        v("displayName", s.displayName);
        v("renderedLink", s.renderedLink);
    }
    ORVANE_FIELD_MODEL(Owner)
};

struct Values {
    std::optional<QString> type;
    std::optional<QString> name;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("type", s.type);
        v("name", s.name);
    }
    ORVANE_FIELD_MODEL(Values)
};

struct PermissionEntries {
    std::optional<QList<Values>> values;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("values", s.values);
    }
    ORVANE_FIELD_MODEL(PermissionEntries)
};

struct Projects {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> key;
    std::optional<bool> isValidEditProjectConfigAction;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("id", s.id);
        v("name", s.name);
        v("key", s.key);
        v("isValidEditProjectConfigAction", s.isValidEditProjectConfigAction);
    }
    ORVANE_FIELD_MODEL(Projects)
};

struct QueryProjects {
    std::optional<QList<Projects>> projects;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("projects", s.projects);
    }
    ORVANE_FIELD_MODEL(QueryProjects)
};

struct FilterConfig {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> query;
    std::optional<Owner> owner;
    std::optional<bool> canEdit;
    std::optional<bool> isOrderedByRank;
    std::optional<QList<PermissionEntries>> permissionEntries;
    std::optional<QueryProjects> queryProjects;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("id", s.id);
        v("name", s.name);
        v("query", s.query);
        v("owner", s.owner);
        v("canEdit", s.canEdit);
        v("isOrderedByRank", s.isOrderedByRank);
        v("permissionEntries", s.permissionEntries);
        v("queryProjects", s.queryProjects);
    }
    ORVANE_FIELD_MODEL(FilterConfig)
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

struct SwimlanesConfig {
    std::optional<qint64> rapidViewId;
    std::optional<QString> swimlaneStrategy;
    std::optional<bool> canEdit;
    std::optional<QList<Swimlanes>> swimlanes;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("rapidViewId", s.rapidViewId);
        v("swimlaneStrategy", s.swimlaneStrategy);
        v("canEdit", s.canEdit);
        v("swimlanes", s.swimlanes);
    }
    ORVANE_FIELD_MODEL(SwimlanesConfig)
};

struct QuickFilters {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> query;
    std::optional<QString> description;
    std::optional<bool> canEdit;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("id", s.id);
        v("name", s.name);
        v("query", s.query);
        v("description", s.description);
        v("canEdit", s.canEdit);
    }
    ORVANE_FIELD_MODEL(QuickFilters)
};

struct QuickFilterConfig {
    std::optional<qint64> rapidViewId;
    std::optional<bool> canEdit;
    std::optional<QList<QuickFilters>> quickFilters;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("rapidViewId", s.rapidViewId);
        v("canEdit", s.canEdit);
        v("quickFilters", s.quickFilters);
    }
    ORVANE_FIELD_MODEL(QuickFilterConfig)
};

struct Subqueries {
    std::optional<QString> query;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("query", s.query);
    }
    ORVANE_FIELD_MODEL(Subqueries)
};

struct SubqueryConfig {
    std::optional<qint64> rapidViewId;
    std::optional<bool> canEdit;
    std::optional<QList<Subqueries>> subqueries;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("rapidViewId", s.rapidViewId);
        v("canEdit", s.canEdit);
        v("subqueries", s.subqueries);
    }
    ORVANE_FIELD_MODEL(SubqueryConfig)
};

struct CardColorConfig {
    std::optional<qint64> rapidViewId;
    std::optional<bool> canEdit;
    std::optional<QString> cardColorStrategy;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("rapidViewId", s.rapidViewId);
        v("canEdit", s.canEdit);
        v("cardColorStrategy", s.cardColorStrategy);
    }
    ORVANE_FIELD_MODEL(CardColorConfig)
};

// JQL autocomplete data; Jira sends all three as texts, not arrays.
struct JQLAutoComplete {
    std::optional<QString> jqlFields;
    std::optional<QString> jqlFunctionNames;
    std::optional<QString> jqlReservedWords;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("jqlFields", s.jqlFields);
        v("jqlFunctionNames", s.jqlFunctionNames);
        v("jqlReservedWords", s.jqlReservedWords);
    }
    ORVANE_FIELD_MODEL(JQLAutoComplete)
};

// --- site-wide agile settings --------------------------------------------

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

struct SprintConfig {
    std::optional<QString> sprintFieldId;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("sprintFieldId", s.sprintFieldId);
    }
    ORVANE_FIELD_MODEL(SprintConfig)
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
        v("epicConfig", s.epicConfig);
        v("sprintConfig", s.sprintConfig);
        v("dateFormat", s.dateFormat);
        v("userTimeZoneLabel", s.userTimeZoneLabel);
        v("numberGroupingSeparator", s.numberGroupingSeparator);
        v("numberDecimalSeparator", s.numberDecimalSeparator);
        v("timeTrackingConfig", s.timeTrackingConfig);
        v("dateTimePickerFormat", s.dateTimePickerFormat);
        v("quickCreateDefaultIssueTypeId", s.quickCreateDefaultIssueTypeId);
        v("userConfig", s.userConfig);
        v("isSampleDataAvailable", s.isSampleDataAvailable);
        v("kanPlanLabEnabled", s.kanPlanLabEnabled);
    }
    ORVANE_FIELD_MODEL(GlobalConfig)
};

struct OldDoneIssuesCutoffOptions {
    std::optional<QString> value;
    std::optional<QString> label;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("value", s.value);
        v("label", s.label);
    }
    ORVANE_FIELD_MODEL(OldDoneIssuesCutoffOptions)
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

    template <class Self, class V>
    static void fields(Self &s, V &&v)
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
    ORVANE_FIELD_MODEL(BacklogEditModeResponse)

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
