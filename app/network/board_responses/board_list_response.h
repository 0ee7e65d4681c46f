#pragma once

// The list of all boards (rapidviews/viewsData) and the agile menu whose first
// section holds the recent boards.
//
// Board-list writers write every scalar, absent ones as null, and leave absent
// nested objects and lists out.

#include "app/network/board_responses/field_io.h"
#include "app/network/board_responses/time_tracking_config.h"

namespace orvane::models::board_list {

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

// This body's administrators carry no "groupKeys".
struct BoardAdmins {
    std::optional<QList<UserKeys>> userKeys;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("userKeys", s.userKeys, Write::IfSet);
    }
    ORVANE_FIELD_MODEL(BoardAdmins)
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
        v("values", s.values, Write::IfSet);
    }
    ORVANE_FIELD_MODEL(PermissionEntries)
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

struct Filter {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> query;
    std::optional<Owner> owner;
    std::optional<bool> canEdit;
    std::optional<bool> isOrderedByRank;
    std::optional<QList<PermissionEntries>> permissionEntries;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("id", s.id);
        v("name", s.name);
        v("query", s.query);
        v("owner", s.owner, Write::IfSet);
        v("canEdit", s.canEdit);
        v("isOrderedByRank", s.isOrderedByRank);
        v("permissionEntries", s.permissionEntries, Write::IfSet);
    }
    ORVANE_FIELD_MODEL(Filter)
};

// One board of the list.
struct Views {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<bool> canEdit;
    std::optional<bool> sprintSupportEnabled;
    std::optional<Filter> filter;
    std::optional<BoardAdmins> boardAdmins;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("id", s.id);
        v("name", s.name);
        v("canEdit", s.canEdit);
        v("sprintSupportEnabled", s.sprintSupportEnabled);
        v("filter", s.filter, Write::IfSet);
        v("boardAdmins", s.boardAdmins, Write::IfSet);
    }
    ORVANE_FIELD_MODEL(Views)
};

struct ListOfBoardsResponse {
    std::optional<QList<Views>> views;
    std::optional<GlobalConfig> globalConfig;
    std::optional<qint64> total;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("views", s.views, Write::IfSet);
        v("globalConfig", s.globalConfig, Write::IfSet);
        v("total", s.total);
    }
    ORVANE_FIELD_MODEL(ListOfBoardsResponse)
};

// --- the agile menu --------------------------------------------------------

// One menu entry. `id` is always present: the text form of the entry's "id"
// (the text "null" when missing or null) with every "rapidb_lnk_" removed, so
// a board link's id is the board id as text.
struct Items {
    std::optional<QString> label;
    QString id;

    static Items fromJson(const json::Node &node);
    friend bool operator==(const Items &, const Items &) = default;
};

struct Sections {
    std::optional<QList<Items>> items;

    static Sections fromJson(const json::Node &node);
    friend bool operator==(const Sections &, const Sections &) = default;
};

struct FavoritBoardsResponse {
    std::optional<QList<Sections>> sections;

    static FavoritBoardsResponse fromJson(const json::Node &node);
    friend bool operator==(const FavoritBoardsResponse &, const FavoritBoardsResponse &) = default;
};

} // namespace orvane::models::board_list
