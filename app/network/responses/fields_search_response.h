#pragma once

// The JQL autocomplete data: the fields and functions JQL offers.

#include "app/core/json/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::fields_search_response {

// A field usable in JQL. "orderable", "searchable" and "auto" are texts ("true").
struct VisibleFieldNames {
    std::optional<QString> value;
    std::optional<QString> displayName;
    std::optional<QString> orderable;
    std::optional<QString> searchable;
    std::optional<QString> cfid;
    QList<QString> operators; // required
    QList<QString> types;     // required
    std::optional<QString> autoSuggest; // "auto"

    static VisibleFieldNames fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    // Picker rows ask every item for these; a field has neither.
    std::optional<QString> iconUrl() const { return std::nullopt; }
    std::optional<QString> avatarUrls() const { return std::nullopt; }
    bool operator==(const VisibleFieldNames &) const = default;
};

struct VisibleFunctionNames {
    std::optional<QString> value;
    std::optional<QString> displayName;
    std::optional<QString> isList;
    QList<QString> types; // required

    static VisibleFunctionNames fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const VisibleFunctionNames &) const = default;
};

struct FieldsSearchResponse {
    QList<VisibleFieldNames> visibleFieldNames; // empty when missing or null
    std::optional<QList<VisibleFunctionNames>> visibleFunctionNames;
    QList<QString> jqlReservedWords; // required

    static FieldsSearchResponse fromJson(const json::Node &node);
    // "visibleFieldNames", "visibleFunctionNames" (only when present), "jqlReservedWords".
    json::JsonValue toJson() const;
    bool operator==(const FieldsSearchResponse &) const = default;
};

} // namespace orvane::responses::fields_search_response
