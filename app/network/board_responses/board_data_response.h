#pragma once

// The board's data (xboard work data): columns, swimlanes, the cards, ranking,
// sprint and change-tag information. The whole decoded body is kept in
// `rawJson`, from which the board reads the sprint list and the Data Center
// entity data.
//
// The board card `Issue` here is not the issue model of the platform API.

#include "app/network/board_responses/field_io.h"

namespace orvane::models::board_data {

struct Columns {
    std::optional<qint64> id;
    std::optional<QString> name;
    QList<QString> statusIds; // empty when missing or null
    std::optional<double> statisticsFieldValue;

    ORVANE_FIELD_TABLE(Columns, s, v)
    {
        v("id", s.id);
        v("name", s.name);
        v("statusIds", s.statusIds);
        v("statisticsFieldValue", s.statisticsFieldValue);
    }
};

struct ColumnsData {
    std::optional<qint64> rapidViewId;
    std::optional<QList<Columns>> columns;

    ORVANE_FIELD_TABLE(ColumnsData, s, v)
    {
        v("rapidViewId", s.rapidViewId);
        v("columns", s.columns, Write::IfSet);
    }
};

// A swimlane with its cards: the configuration bodies' swimlanes carry the
// default mark instead of the issue ids.
struct Swimlanes {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> query;
    std::optional<QString> description;
    QList<qint64> issueIds; // empty when missing or null
    std::optional<bool> maxIssuesExceeded;
    std::optional<bool> defaultSwimlane;

    ORVANE_FIELD_TABLE(Swimlanes, s, v)
    {
        v("id", s.id);
        v("name", s.name);
        v("query", s.query);
        v("description", s.description);
        v("epic", Check<QString>{});
        v("issueIds", s.issueIds);
        v("maxIssuesExceeded", s.maxIssuesExceeded);
        v("defaultSwimlane", s.defaultSwimlane);
    }
};

struct CustomSwimlanesData {
    std::optional<QList<Swimlanes>> swimlanes;

    ORVANE_FIELD_TABLE(CustomSwimlanesData, s, v)
    {
        v("swimlanes", s.swimlanes, Write::IfSet);
    }
};

struct SwimlanesData {
    std::optional<qint64> rapidViewId;
    std::optional<QString> swimlaneStrategy;
    std::optional<CustomSwimlanesData> customSwimlanesData;

    ORVANE_FIELD_TABLE(SwimlanesData, s, v)
    {
        v("rapidViewId", s.rapidViewId);
        v("swimlaneStrategy", s.swimlaneStrategy);
        v("customSwimlanesData", s.customSwimlanesData, Write::IfSet);
    }
};

// The epic lozenge of a card; all thirteen keys are always written.
struct EpicField {
    std::optional<QString> id;
    std::optional<QString> label;
    std::optional<bool> editable;
    std::optional<QString> renderer;
    std::optional<qint64> issueId;
    std::optional<QString> summary;
    std::optional<QString> epicKey;
    std::optional<QString> epicColor;
    std::optional<QString> color;
    std::optional<QString> text;
    std::optional<QString> issueTypeId;
    std::optional<QString> issueTypeIconUrl;
    std::optional<bool> canRemoveEpic;

    ORVANE_FIELD_TABLE(EpicField, s, v)
    {
        v("id", s.id);
        v("label", s.label);
        v("editable", s.editable);
        v("renderer", s.renderer);
        v("issueId", s.issueId);
        v("summary", s.summary);
        v("epicKey", s.epicKey);
        v("epicColor", s.epicColor);
        v("color", s.color);
        v("text", s.text);
        v("issueTypeId", s.issueTypeId);
        v("issueTypeIconUrl", s.issueTypeIconUrl);
        v("canRemoveEpic", s.canRemoveEpic);
    }
};

// One extra field of a card; "html" and "text" are read but not written.
struct ExtraFields {
    std::optional<QString> id;
    std::optional<QString> label;
    std::optional<bool> editable;
    std::optional<QString> renderer;
    std::optional<QString> html;
    std::optional<QString> text;

    ORVANE_FIELD_TABLE(ExtraFields, s, v)
    {
        v("id", s.id);
        v("label", s.label);
        v("editable", s.editable);
        v("renderer", s.renderer);
        v("html", s.html, Write::Never);
        v("text", s.text, Write::Never);
    }
};

struct TimeInColumn {
    std::optional<qint64> enteredStatus;
    std::optional<qint64> durationPreviously;

    ORVANE_FIELD_TABLE(TimeInColumn, s, v)
    {
        v("enteredStatus", s.enteredStatus);
        v("durationPreviously", s.durationPreviously);
    }
};

struct StatFieldValue {
    std::optional<double> value;
    std::optional<QString> text;

    ORVANE_FIELD_TABLE(StatFieldValue, s, v)
    {
        v("value", s.value);
        v("text", s.text);
    }
};

struct ColumnStatistic {
    std::optional<QString> statFieldId;
    std::optional<StatFieldValue> statFieldValue;

    ORVANE_FIELD_TABLE(ColumnStatistic, s, v)
    {
        v("statFieldId", s.statFieldId);
        v("statFieldValue", s.statFieldValue, Write::IfSet);
    }
};

// One board card.
struct Issue {
    std::optional<qint64> id;
    std::optional<QString> key;
    std::optional<bool> hidden;
    std::optional<QString> typeId;
    std::optional<QString> summary;
    std::optional<QString> priorityId;
    std::optional<QString> epic; // the key of the card's epic
    std::optional<QString> epicId;
    std::optional<QString> text; // the epic's name, from "epicField" "text"
    std::optional<EpicField> epicField;
    std::optional<bool> done;
    std::optional<QString> color; // "#" and six hexadecimal digits
    std::optional<QString> assignee;
    std::optional<QString> assigneeName;
    std::optional<QString> avatarUrl;
    std::optional<bool> hasCustomUserAvatar;
    std::optional<ColumnStatistic> columnStatistic;
    std::optional<bool> estimateStatisticRequired;
    std::optional<bool> flagged;
    std::optional<QString> statusId;
    std::optional<QString> parentKey;
    std::optional<TimeInColumn> timeInColumn;
    std::optional<qint64> projectId;
    std::optional<QList<ExtraFields>> extraFields;
    std::optional<QString> typeUrl;
    std::optional<QString> priorityUrl;

    // Strict, except that an "epicField" that does not read as an epic field
    // leaves `epicField` absent instead of failing the card.
    static Issue fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    friend bool operator==(const Issue &, const Issue &) = default;
};

struct Projects {
    std::optional<qint64> id;

    ORVANE_FIELD_TABLE(Projects, s, v)
    {
        v("id", s.id);
    }
};

struct IssuesData {
    std::optional<qint64> rapidViewId;
    std::optional<QList<Issue>> issues; // null entries of the array are skipped
    std::optional<QList<Projects>> projects;
    std::optional<bool> canRelease;
    std::optional<bool> hasBulkChangePermission;
    std::optional<bool> issueArchivingEnabled;

    static IssuesData fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    friend bool operator==(const IssuesData &, const IssuesData &) = default;
};

struct CanRankPerProject {
    std::optional<qint64> projectId;
    std::optional<QString> projectKey;
    std::optional<bool> canRank;

    ORVANE_FIELD_TABLE(CanRankPerProject, s, v)
    {
        v("projectId", s.projectId);
        v("projectKey", s.projectKey);
        v("canRank", s.canRank);
    }
};

struct OrderData {
    std::optional<qint64> rapidViewId;
    std::optional<bool> rankable;
    std::optional<qint64> rankCustomFieldId;
    std::optional<QList<CanRankPerProject>> canRankPerProject;

    ORVANE_FIELD_TABLE(OrderData, s, v)
    {
        v("rapidViewId", s.rapidViewId);
        v("rankable", s.rankable);
        v("rankCustomFieldId", s.rankCustomFieldId);
        v("canRankPerProject", s.canRankPerProject, Write::IfSet);
    }
};

// The sprint list itself is read from the kept body ("sprintsData" "sprints").
struct SprintsData {
    std::optional<qint64> rapidViewId;
    std::optional<bool> canManageSprints;

    ORVANE_FIELD_TABLE(SprintsData, s, v)
    {
        v("rapidViewId", s.rapidViewId);
        v("canManageSprints", s.canManageSprints);
    }
};

struct EtagData {
    std::optional<qint64> rapidViewId;
    std::optional<qint64> issueCount;
    std::optional<qint64> lastUpdated;
    std::optional<QString> quickFilters;
    std::optional<QString> sprints;
    std::optional<QString> etag;
    std::optional<bool> emptyFilterBoard;

    ORVANE_FIELD_TABLE(EtagData, s, v)
    {
        v("rapidViewId", s.rapidViewId);
        v("issueCount", s.issueCount);
        v("lastUpdated", s.lastUpdated);
        v("quickFilters", s.quickFilters);
        v("sprints", s.sprints);
        v("etag", s.etag);
        v("emptyFilterBoard", s.emptyFilterBoard);
    }
};

struct EpicData {
    std::optional<qint64> epicsCount;

    ORVANE_FIELD_TABLE(EpicData, s, v)
    {
        v("epicsCount", s.epicsCount);
    }
};

struct AllBoardDataResponse {
    RawObject rawJson; // the whole decoded body; not written back
    std::optional<ColumnsData> columnsData;
    std::optional<SwimlanesData> swimlanesData;
    std::optional<IssuesData> issuesData;
    std::optional<OrderData> orderData;
    std::optional<SprintsData> sprintsData;
    std::optional<EtagData> etagData;
    std::optional<EpicData> epicData;
    std::optional<bool> emptyFilterBoard;
    std::optional<QString> cardColorStrategy;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("rapidViewId", Check<qint64>{});
        v("columnsData", s.columnsData, Write::IfSet);
        v("swimlanesData", s.swimlanesData, Write::IfSet);
        v("issuesData", s.issuesData, Write::IfSet);
        v("orderData", s.orderData, Write::IfSet);
        v("sprintsData", s.sprintsData, Write::IfSet);
        v("etagData", s.etagData, Write::IfSet);
        v("epicData", s.epicData, Write::IfSet);
        v("emptyFilterBoard", s.emptyFilterBoard);
        v("cardColorStrategy", s.cardColorStrategy);
    }

    static AllBoardDataResponse fromJson(const json::Node &node);
    json::JsonValue toJson() const { return field_io::writeFields(*this); }
    friend bool operator==(const AllBoardDataResponse &, const AllBoardDataResponse &) = default;
};

} // namespace orvane::models::board_data
