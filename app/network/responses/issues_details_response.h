#pragma once

// The issue of the details view, field by field, and the field-order list of
// the details view. `InstanceField` also holds one entry of the site's list of
// all fields (the sort orders of the issue lists).

#include "app/core/json/json.h"

#include <QList>
#include <QVariantMap>
#include <QString>

#include <optional>

namespace orvane::responses::issues_details_response {

struct InstanceFieldSchema {
    std::optional<QString> type;
    std::optional<QString> items;  // element type of an array
    std::optional<QString> custom; // the custom-field type key
    std::optional<qint64> customId;
    std::optional<QString> system; // the system field name

    // An absent (missing or null) node gives an empty schema.
    static InstanceFieldSchema fromJson(const json::Node &node);
    bool operator==(const InstanceFieldSchema &) const = default;
};

// One field. Fields compare by id.
struct InstanceField {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<bool> custom;
    std::optional<bool> orderable;
    std::optional<bool> searchable;
    std::optional<bool> navigable;
    std::optional<QList<QString>> clauseNames;
    InstanceFieldSchema schema;
    std::optional<json::JsonValue> value;         // as received
    std::optional<json::JsonValue> renderedValue; // as received
    std::optional<qint64> order;                  // position in the configured order
    bool chosen = false;                          // the field a list is sorted by
    bool asc = false;                             // ascending sort

    // One entry of the all-fields list.
    static InstanceField fromJson(const json::Node &node);
    // Replaces the members given; a member cannot be cleared with it.
    InstanceField copyWith(std::optional<bool> newAsc = std::nullopt, std::optional<bool> newChosen = std::nullopt,
                           std::optional<qint64> newOrder = std::nullopt,
                           std::optional<json::JsonValue> newValue = std::nullopt) const;
    bool operator==(const InstanceField &other) const { return id == other.id; }
};

// The kind of a field, which decides how the details show it.
enum class IssueFieldType {
    string,
    number,
    array,
    datetime,
    resolution,
    option_with_child,
    any,
    sd_approvals,
    sd_servicelevelagreement,
    option,
    date,
    user,
    progress,
    votes,
    issuetype,
    project,
    watches,
    timetracking,
    version,
    comments_page,
    account,
    team,
    priority,
    related_articles,
    slas,
    security,
    issues_in_epic,
    custom_string,
    customer_request,
    status,
};

// The kind from the field's schema: a listed custom-field type key first, then
// the lower-cased schema type; anything else is `string`. Never fails.
IssueFieldType getIssueFieldType(const InstanceField &field);
// "IssueFieldType." and the value's name.
QString toString(IssueFieldType type);

// The issue-details body, requested with names, schema and rendered fields.
struct IssuesDetailsResponse {
    std::optional<QString> id;
    std::optional<QString> key;
    // One per member of "fields", in the body's order.
    QList<InstanceField> instanceFields;
    // The raw objects, looked up by field id by the forms and field rules.
    std::optional<json::JsonValue> fields;
    std::optional<json::JsonValue> schema;
    std::optional<json::JsonValue> names;
    std::optional<json::JsonValue> renderedFields;
    std::optional<json::JsonValue> properties;

    static IssuesDetailsResponse fromJson(const json::Node &node);
    // The body again, as the forms and QML read it: id, key and the raw objects.
    QVariantMap toVariantMap() const;
    bool operator==(const IssuesDetailsResponse &) const = default;
};

// The order in which the details view shows an issue's fields: field ids.
struct IssueDetailsSorting {
    QList<QString> data; // empty when missing or null

    static IssueDetailsSorting fromJson(const json::Node &node);
    bool operator==(const IssueDetailsSorting &) const = default;
};

} // namespace orvane::responses::issues_details_response
