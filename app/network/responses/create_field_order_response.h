#pragma once

// The quick-create / quick-edit dialog body: the form's fields in the site's
// order, with their tabs.

#include "app/core/json/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::create_field_order_response {

struct TabResponse {
    std::optional<QString> label;
    std::optional<qint64> position;

    static TabResponse fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const TabResponse &) const = default;
};

// One field of the dialog.
struct Fields {
    std::optional<QString> id;
    std::optional<QString> label;
    std::optional<bool> required;
    std::optional<QString> editHtml;
    std::optional<TabResponse> tab;

    static Fields fromJson(const json::Node &node);
    // "id", "label", "required", "editHtml", and "tab" only when present.
    json::JsonValue toJson() const;
    bool operator==(const Fields &) const = default;
};

struct SortedFields {
    std::optional<QString> id;
    std::optional<QString> label;

    static SortedFields fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const SortedFields &) const = default;
};

struct SortedTabs {
    std::optional<QString> label;
    std::optional<QList<SortedFields>> fields;

    static SortedTabs fromJson(const json::Node &node);
    // "label", and "fields" only when present.
    json::JsonValue toJson() const;
    bool operator==(const SortedTabs &) const = default;
};

struct ScreenFieldOrderResponse {
    std::optional<QList<Fields>> fields;
    std::optional<QList<SortedTabs>> sortedTabs;
    std::optional<QString> formToken;
    std::optional<QString> atlToken; // "atl_token"

    static ScreenFieldOrderResponse fromJson(const json::Node &node);
    // "fields" and "sortedTabs" only when present; "formToken" and "atl_token" always.
    json::JsonValue toJson() const;
    bool operator==(const ScreenFieldOrderResponse &) const = default;
};

} // namespace orvane::responses::create_field_order_response
