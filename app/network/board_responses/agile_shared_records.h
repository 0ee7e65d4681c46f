#pragma once

// The records that several agile bodies share: the site-wide agile settings
// (epic, sprint and user settings), the administrators, the saved filter with
// its owner and shares, the swimlanes and the statistic layout.
//
// The bodies differ only in how they write an absent nested object: the board
// configuration writes it as null, the board list and the view configuration
// leave it out. The records holding nested objects take that rule as a
// parameter; each body names its own form (`board_config::GlobalConfig`,
// `board_list::GlobalConfig`, …).

#include "app/network/board_responses/field_io.h"
#include "app/network/board_responses/time_tracking_config.h"

namespace orvane::models::agile {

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

    ORVANE_FIELD_TABLE(EpicConfig, s, v)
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
};

struct SprintConfig {
    std::optional<QString> sprintFieldId;

    ORVANE_FIELD_TABLE(SprintConfig, s, v)
    {
        v("sprintFieldId", s.sprintFieldId);
    }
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

    ORVANE_FIELD_TABLE(UserConfig, s, v)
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
};

// The site-wide agile settings; `Nested` is how an absent nested object is
// written.
template <Write Nested>
struct GlobalConfigOf {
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

    ORVANE_FIELD_TABLE_TEMPLATE(GlobalConfigOf, s, v)
    {
        v("parallelSprints", s.parallelSprints);
        v("daysInColumn", s.daysInColumn);
        v("epicConfig", s.epicConfig, Nested);
        v("sprintConfig", s.sprintConfig, Nested);
        v("dateFormat", s.dateFormat);
        v("userTimeZoneLabel", s.userTimeZoneLabel);
        v("numberGroupingSeparator", s.numberGroupingSeparator);
        v("numberDecimalSeparator", s.numberDecimalSeparator);
        v("timeTrackingConfig", s.timeTrackingConfig, Nested);
        v("dateTimePickerFormat", s.dateTimePickerFormat);
        v("quickCreateDefaultIssueTypeId", s.quickCreateDefaultIssueTypeId);
        v("userConfig", s.userConfig, Nested);
        v("isSampleDataAvailable", s.isSampleDataAvailable);
        v("kanPlanLabEnabled", s.kanPlanLabEnabled);
    }
};

// A key with its display name: a board administrator, a time-zone region.
struct KeyAndDisplayName {
    std::optional<QString> key;
    std::optional<QString> displayName;

    ORVANE_FIELD_TABLE(KeyAndDisplayName, s, v)
    {
        v("key", s.key);
        v("displayName", s.displayName);
    }
};

// The owner of a board's saved filter.
struct Owner {
    std::optional<QString> userName;
    std::optional<QString> displayName;
    std::optional<QString> renderedLink;

    ORVANE_FIELD_TABLE(Owner, s, v)
    {
        v("userName", s.userName);
        v("displayName", s.displayName);
        v("renderedLink", s.renderedLink);
    }
};

// One share of a saved filter.
struct Values {
    std::optional<QString> type;
    std::optional<QString> name;

    ORVANE_FIELD_TABLE(Values, s, v)
    {
        v("type", s.type);
        v("name", s.name);
    }
};

template <Write Nested>
struct PermissionEntriesOf {
    std::optional<QList<Values>> values;

    ORVANE_FIELD_TABLE_TEMPLATE(PermissionEntriesOf, s, v)
    {
        v("values", s.values, Nested);
    }
};

// A board's saved filter.
template <Write Nested>
struct SavedFilterOf {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> query;
    std::optional<Owner> owner;
    std::optional<bool> canEdit;
    std::optional<bool> isOrderedByRank;
    std::optional<QList<PermissionEntriesOf<Nested>>> permissionEntries;

    ORVANE_FIELD_TABLE_TEMPLATE(SavedFilterOf, s, v)
    {
        v("id", s.id);
        v("name", s.name);
        v("query", s.query);
        v("owner", s.owner, Nested);
        v("canEdit", s.canEdit);
        v("isOrderedByRank", s.isOrderedByRank);
        v("permissionEntries", s.permissionEntries, Nested);
    }
};

// A swimlane as the configuration bodies describe it (the board data's
// swimlanes carry their issues instead of the default mark).
struct Swimlanes {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> query;
    std::optional<QString> description;
    std::optional<bool> isDefault;

    ORVANE_FIELD_TABLE(Swimlanes, s, v)
    {
        v("id", s.id);
        v("name", s.name);
        v("query", s.query);
        v("description", s.description);
        v("isDefault", s.isDefault);
    }
};

// The layout of an estimation or tracking statistic.
struct Statistic {
    std::optional<QString> typeId;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<bool> isValid;
    std::optional<bool> isEnabled;
    std::optional<QString> renderer;

    ORVANE_FIELD_TABLE(Statistic, s, v)
    {
        v("typeId", s.typeId);
        v("id", s.id);
        v("name", s.name);
        v("isValid", s.isValid);
        v("isEnabled", s.isEnabled);
        v("renderer", s.renderer);
    }
};

} // namespace orvane::models::agile
