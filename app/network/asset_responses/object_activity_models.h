#pragma once

// The activity timeline of an Assets object: one page (ObjectActivity), one
// activity (Activities) holding a comment or a history entry, the comment's
// rich-text body and the person behind either.

#include "app/core/json/json.h"
#include "app/network/asset_responses/attribute_entrie_model.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace orvane::asset_management::object_activity {

// The same record as the Assets attribute user, with the same writer.
using Actor = attribute_entrie_model::User;

// A comment's document (Atlassian Document Format); the block nodes stay raw.
struct Body {
    std::optional<qint64> version;
    std::optional<QString> type;
    std::optional<QList<json::JsonValue>> content; // each a JSON object

    static Body fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const Body &) const = default;
};

struct CommentActivity {
    std::optional<QString> workspaceId;
    std::optional<QString> globalId;
    std::optional<QString> created;
    std::optional<QString> updated;
    std::optional<QString> id;
    std::optional<Actor> actor;
    std::optional<qint64> role;
    std::optional<Body> body;
    std::optional<QString> objectId;
    std::optional<bool> canEdit;
    std::optional<bool> canDelete;

    static CommentActivity fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const CommentActivity &) const = default;
};

// One change of an object.
struct HistoryActivity {
    std::optional<Actor> actor;
    std::optional<QString> id;
    std::optional<QString> affectedAttribute;
    std::optional<QString> oldValue;
    std::optional<QString> newValue;
    std::optional<qint64> type;
    std::optional<QString> created;
    std::optional<QString> objectId;

    static HistoryActivity fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const HistoryActivity &) const = default;
};

struct Activities {
    using Activity = std::variant<CommentActivity, HistoryActivity>;

    std::optional<QString> activityType; // "comment" or "history"
    // A comment for "comment", a history entry for "history"; absent for any
    // other type (its "activity" member is not read).
    std::optional<Activity> activity;

    const CommentActivity *comment() const { return activity ? std::get_if<CommentActivity>(&*activity) : nullptr; }
    const HistoryActivity *history() const { return activity ? std::get_if<HistoryActivity>(&*activity) : nullptr; }

    static Activities fromJson(const json::Node &node);
    // "activity" first when present, then "activityType".
    json::JsonValue toJson() const;

    bool operator==(const Activities &) const = default;
};

// One page of an object's activity.
struct ObjectActivity {
    std::optional<qint64> startAt;
    std::optional<qint64> maxResults;
    std::optional<qint64> total; // paging stops when this many are loaded
    std::optional<QList<Activities>> values;
    std::optional<bool> last;
    std::optional<bool> isLast;

    static ObjectActivity fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const ObjectActivity &) const = default;
};

} // namespace orvane::asset_management::object_activity
